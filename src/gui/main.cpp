#include "AppWindows.h"
#include "DialogPrompt.h"
#include "TFmMain.h"
#include "TarvexApplication.h"
#include "common/DataFolder.h"

#include <exception>

namespace {

// Takes "--data-dir DIR" (or "--data-dir=DIR") out of the parameters and gives DIR.
QString takeDataDirOption(QStringList& parameters)
{
    QString folder;
    for (qsizetype i = 0; i < parameters.size();) {
        const QString& p = parameters.at(i);
        if (p == QLatin1String("--data-dir") && i + 1 < parameters.size()) {
            folder = parameters.at(i + 1);
            parameters.remove(i, 2);
        } else if (p.startsWith(QLatin1String("--data-dir="))) {
            folder = p.mid(11);
            parameters.remove(i);
        } else {
            ++i;
        }
    }
    return folder;
}

} // namespace

int main(int argc, char** argv)
{
    tarvex::gui::TarvexApplication app(argc, argv);
    tarvex::gui::DialogPrompt prompt;
    app.crashReporter().setPrompt(&prompt);

    QStringList parameters = QApplication::arguments().mid(1);
    tarvex::DataFolder::setCommandLineFolder(takeDataDirOption(parameters));

    int result = 0;
    try {
        tarvex::gui::AppWindows windows(prompt, tarvex::DataFolder::path(), parameters);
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
