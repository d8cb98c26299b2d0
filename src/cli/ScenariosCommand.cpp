#include "ScenariosCommand.h"

#include "CommandCall.h"
#include "TugsTable.h"

#include "calc/TextGrid.h"
#include "common/AtomicFileWriter.h"
#include "common/InputFile.h"
#include "common/InputLimits.h"
#include "common/ScratchFolder.h"
#include "storage/DatafileRecordFile.h"
#include "wizard/TugsScenarios.h"

#include <QCommandLineParser>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>

namespace tarvex::cli {
namespace {

const char* const usage = "Usage: tarvex-cli scenarios import TUGS.tsv --out FILE.tdt\n";

} // namespace

int ScenariosCommand::run(const QStringList& arguments, CliContext& context)
{
    if (asksForHelp(arguments)) {
        context.out << usage;
        return ExitOk;
    }
    if (arguments.value(1) != QLatin1String("import")) {
        context.err << usage;
        return ExitUsage;
    }
    QCommandLineParser parser;
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("scenario file to write"),
                                 QStringLiteral("FILE.tdt"));
    parser.addOption(out);
    // QCommandLineParser takes the first argument as the program's name.
    const QStringList rest = QStringList{QStringLiteral("tarvex-cli scenarios import")} + arguments.mid(2);
    if (!parser.parse(rest) || parser.positionalArguments().size() != 1 || !parser.isSet(out)) {
        if (!parser.errorText().isEmpty())
            context.err << "tarvex-cli scenarios: " << parser.errorText() << '\n';
        context.err << usage;
        return ExitUsage;
    }
    const QString source = parser.positionalArguments().first();
    const QString target = parser.value(out);
    const CommandCall command(QStringLiteral("tarvex-cli scenarios import"), QString::fromUtf8(usage),
                              context);
    // Refused before any work: an output that is the input, or one the user may not write.
    if (const QString problem = CommandCall::outputProblem(target, {source}); !problem.isEmpty())
        return command.refuse(problem);
    QString error;
    const auto tsv = InputFile::read(source, InputLimits::TableBytes, QStringLiteral("a tugs table"), &error);
    if (!tsv)
        return command.refuse(error);
    const std::optional<calc::TextGrid> grid = TugsTable::read(*tsv, error);
    if (!grid)
        return command.refuse(source + QStringLiteral(": ") + error);

    // A fresh file, built aside: no record of a former file at the target is kept, and the target changes
    // only when the new file replaces it whole.
    QTemporaryDir scratch(ScratchFolder::pattern());
    const QString fresh = scratch.filePath(QStringLiteral("import.tdt"));
    storage::DatafileRecordFile file;
    if (!scratch.isValid() || !wizard::TugsScenarios::writeScenarioFile(file, fresh, *grid))
        return command.runFailed(QStringLiteral("cannot build the new file in ") + scratch.path());
    const auto bytes =
        InputFile::read(fresh, InputLimits::DatafileBytes, QStringLiteral("a tugs scenario"), &error);
    if (!bytes || !AtomicFileWriter::write(target, *bytes, &error))
        return command.runFailed(error);
    return ExitOk;
}

} // namespace tarvex::cli
