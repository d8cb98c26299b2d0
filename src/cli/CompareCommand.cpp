/*
 * Estimates one call over several ports' tariffs and reports them side by side. Options are
 * registered on a CommandCall, parsed, then checked in turn: counts, report options, jobs, data
 * folder, and whether the output would overwrite an input. The call file and every tariffs file
 * are read before any estimate runs, so an unreadable input stops with a usage error. The
 * EstimateMatrix results become a PortComparison, which is rendered and delivered. Per-port errors
 * and problems are told on standard error, and only errors make the exit a run failure.
 */
#include "CompareCommand.h"

#include "CliFiles.h"
#include "MatrixInputs.h"
#include "ReportOptions.h"

#include "settings/SettingsModel.h"
#include "wizard/PortComparison.h"

namespace tarvex::cli {
namespace {

const char* const usage =
    "Usage: tarvex-cli compare --call FILE (--tariffs FILE.trf)... [--data-dir DIR] [--jobs N]\n"
    "                          [--json | --format txt|csv|html] [--out FILE]\n"
    "FILE: a vessel profile .vdt or a call description .json.\n";

} // namespace

int CompareCommand::run(const QStringList& arguments, CliContext& context)
{
    // Options must be added to this call before parse(), because the parser only knows what was
    // registered on it.
    CommandCall command(QStringLiteral("tarvex-cli compare"), QString::fromUtf8(usage), context);
    const QCommandLineOption callOption =
        command.option(QStringLiteral("call"), QStringLiteral("The call."), QStringLiteral("FILE"));
    const QCommandLineOption tariffsOption = command.option(
        QStringLiteral("tariffs"), QStringLiteral("A port's tariffs."), QStringLiteral("FILE.trf"));
    const QCommandLineOption dataOption =
        command.option(QStringLiteral("data-dir"), QStringLiteral("The data folder."), QStringLiteral("DIR"));
    const QCommandLineOption jobsOption =
        command.option(QStringLiteral("jobs"), QStringLiteral("Estimates at once."), QStringLiteral("N"));
    // ReportOptions is given the call before parse() and read only after the argument counts are
    // checked.
    ReportOptions output(command);
    if (const auto done = command.parse(arguments))
        return *done;
    const QCommandLineParser& parser = command.parser();
    if (!command.checkPositionals(0, 0, {}))
        return ExitUsage;
    // Both a missing and a repeated --call end here, since values() lists every occurrence.
    if (parser.values(callOption).size() != 1)
        return command.fail(QStringLiteral("give one --call FILE"));
    if (parser.values(tariffsOption).isEmpty())
        return command.fail(QStringLiteral("give at least one --tariffs FILE.trf"));
    if (!output.read())
        return ExitUsage;
    const int jobs = command.readJobs(jobsOption, true);
    if (jobs < 0)
        return ExitUsage;
    const std::optional<QString> dataFolder = command.readDataFolder(dataOption, true);
    if (!dataFolder)
        return ExitUsage;
    const QStringList tariffsPaths = parser.values(tariffsOption);
    // The call file joins the tariffs paths, so --out naming any of them, for example one of the
    // .trf files, is refused before work starts.
    if (output.writesFile()) {
        const QString problem = CommandCall::outputProblem(output.outPath(), QStringList(tariffsPaths)
                                                                                 << parser.value(callOption));
        if (!problem.isEmpty())
            return command.fail(problem);
    }
    // A call file may yield several calls, but a comparison takes exactly one.
    const QList<wizard::MatrixCall> calls = wizard::MatrixCall::fromFile(parser.value(callOption));
    if (calls.size() != 1)
        return command.fail(parser.value(callOption) + QStringLiteral(": one call expected"));
    if (!calls.first().unreadable.isEmpty())
        return command.fail(parser.value(callOption) + QStringLiteral(": ") + calls.first().unreadable);
    std::vector<tariffs::TariffsFileImage> images;
    for (const QString& path : tariffsPaths) {
        // readTariffs prints its own reason, so only the exit code is returned here.
        auto image = CliFiles::readTariffs(path, command.prefix(), context.err);
        if (!image)
            return ExitUsage;
        images.push_back(std::move(*image));
    }

    // Settings come from the data folder alone; this command has no --set to change them.
    settings::SettingsModel settings;
    settings.create(*dataFolder);
    wizard::EstimateMatrix matrix(calls, images,
                                  MatrixInputs::options(settings, context.regional, *dataFolder, jobs));
    const wizard::PortComparison comparison =
        wizard::PortComparison::from(calls.first(), tariffsPaths, matrix.run());
    // The report is rendered before the port messages are told, so it is still delivered when some
    // ports failed.
    const QString report = output.render(comparison);
    bool failed = false;
    for (const wizard::PortComparison::Port& port : comparison.ports) {
        // An error marks the run failed, while problems are only reported and leave the exit code
        // alone.
        if (!port.error.isEmpty()) {
            command.tell({port.tariffs + QStringLiteral(": ") + port.error});
            failed = true;
        }
        for (const QString& problem : port.problems)
            command.tell({port.tariffs + QStringLiteral(": ") + problem});
    }
    // A failed delivery is a run failure even when every port was estimated.
    if (!command.deliver(output.outPath(), report))
        return ExitRunFailed;
    return failed ? ExitRunFailed : ExitOk;
}

} // namespace tarvex::cli
