#include "AppWindows.h"
#include "DialogPrompt.h"
#include "TFmMain.h"
#include "TarvexApplication.h"

#include <QDir>
#include <QStandardPaths>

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
    {
        tarvex::gui::AppWindows windows(prompt, dataFolder(), QApplication::arguments().mid(1));
        windows.create();
        windows.FmMain()->show();
        result = QApplication::exec();
    }
    app.crashReporter().setPrompt(nullptr);
    return result;
}
