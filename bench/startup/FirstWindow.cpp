// The program's start up to its first window, alone: the same steps as main() (without the hand-over to a
// running copy), ending as soon as the main window has been painted once. StartupBench runs it in a fresh
// process per iteration, so the time includes loading the program and its libraries.
#include "app/AppWindows.h"
#include "app/DialogPrompt.h"
#include "app/TFmMain.h"
#include "app/TarvexApplication.h"
#include "common/DataFolder.h"

#include <QEvent>
#include <QTimer>

namespace {

// Ends the event loop at the first paint of the watched window.
class FirstPaint final : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char** argv)
{
    tarvex::gui::TarvexApplication app(argc, argv);
    tarvex::gui::DialogPrompt prompt;
    tarvex::gui::AppWindows windows(prompt, tarvex::DataFolder::path(), {});
    windows.create();
    FirstPaint watcher;
    windows.FmMain()->installEventFilter(&watcher);
    windows.FmMain()->show();
    // A platform that never paints still ends.
    QTimer::singleShot(10000, qApp, &QCoreApplication::quit);
    return QApplication::exec();
}
