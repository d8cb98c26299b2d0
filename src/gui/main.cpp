#include "AppWindows.h"
#include "DialogPrompt.h"
#include "TFmMain.h"
#include "TarvexApplication.h"

#include <QDir>
#include <QStandardPaths>

#include <exception>

namespace {

// The folder of the program's data files (recent files list, tariffs, profiles): TARVEX_DATA_DIR when set,
// otherwise the user's data location.
QString dataFolder()
{
    QString folder = QString::fromLocal8Bit(qgetenv("TARVEX_DATA_DIR"));
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
    return folder;
}

} // namespace

int main(int argc, char** argv)
{
    tarvex::gui::TarvexApplication app(argc, argv);
    tarvex::gui::DialogPrompt prompt;
    app.crashReporter().setPrompt(&prompt);

    int result = 0;
    try {
        tarvex::gui::AppWindows windows(prompt, dataFolder(), QApplication::arguments().mid(1));
        windows.create();
        windows.FmMain()->show();
        result = QApplication::exec();
    } catch (const std::exception& e) {
        // An error while the windows are created leaves no program to go on with: report it and end.
        app.crashReporter().report(QString::fromLocal8Bit(e.what()), QStringLiteral("start-up"), true);
        result = 1;
    }
    app.crashReporter().setPrompt(nullptr);
    return result;
}
