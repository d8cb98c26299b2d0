#include "app/AppWindows.h"
#include "app/DialogPrompt.h"
#include "app/StartParameters.h"
#include "app/TFmMain.h"
#include "app/TRunOnceParam.h"
#include "app/TarvexApplication.h"
#include "common/AtomicFileWriter.h"
#include "common/DataFolder.h"
#include "common/ProgramNames.h"
#include "common/ScratchFolder.h"

#include <QDir>

#include <cstdio>
#include <exception>

namespace {

// How long a second start waits for the running copy to take its parameters.
constexpr int kHandOverTimeoutMs = 5000;

} // namespace

int main(int argc, char** argv)
{
    tarvex::gui::TarvexApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const QString workingFolder = QDir::currentPath();

    // A second start hands its parameters to the running copy and ends before showing anything.
    tarvex::gui::TRunOnceParam runParam(tarvex::ProgramNames::organisation());
    if (runParam.start() == tarvex::gui::TRunOnceParam::Role::Second) {
        QString error;
        if (runParam.handOver({workingFolder, arguments}, kHandOverTimeoutMs, &error))
            return 0;
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    if (!runParam.listenError().isEmpty())
        std::fprintf(stderr, "Later starts cannot hand files to this one: %s\n",
                     qPrintable(runParam.listenError()));

    tarvex::gui::DialogPrompt prompt;
    app.crashReporter().setPrompt(&prompt);
    const auto start = tarvex::app::StartParameters::parse(arguments.mid(1), workingFolder);
    tarvex::DataFolder::setCommandLineFolder(start.dataFolder);
    // What runs that were killed left: their scratch copies and the temporary files of their saves.
    tarvex::ScratchFolder::removeStale();
    tarvex::AtomicFileWriter::removeStaleTemporaries(tarvex::DataFolder::path());

    int result = 0;
    try {
        tarvex::gui::AppWindows windows(prompt, tarvex::DataFolder::path(), start.files);
        windows.create();
        windows.FmMain()->show();
        // After the first activation has taken this start's own file: files handed over meanwhile wait.
        runParam.setOnOtherInstance([&windows](const tarvex::app::HandOverMessage& message) {
            const auto handed =
                tarvex::app::StartParameters::parse(message.arguments.mid(1), message.workingFolder);
            windows.FmMain()->RunParamOtherInstance(handed.files);
        });
        result = QApplication::exec();
        runParam.setOnOtherInstance({});
    } catch (const std::exception& e) {
        // An error while the windows are created leaves no program to go on with: report it and end.
        app.crashReporter().report(QString::fromLocal8Bit(e.what()), QStringLiteral("start-up"), true);
        result = 1;
    }
    app.crashReporter().setPrompt(nullptr);
    return result;
}
