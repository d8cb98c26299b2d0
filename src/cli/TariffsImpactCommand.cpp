/*
 * Compares two tariffs files by estimating the same calls against both and reporting how each
 * call's total moves. It first parses and checks every argument: the two files, the report
 * options, the threshold, the out path and the calls inputs. Each tariffs file is then read twice,
 * once as an image for estimating and once as content for the difference. An estimate matrix runs
 * the calls over both images, and its cells together with the difference between the contents
 * build the impact. The impact is rendered and delivered, and any per-call error is printed first.
 */
#include "TariffsImpactCommand.h"

#include "CliFiles.h"
#include "MatrixInputs.h"
#include "ReportOptions.h"
#include "TariffsDiffCommand.h"

#include "settings/SettingsModel.h"
#include "wizard/TariffsImpact.h"

namespace tarvex::cli {
namespace {

const char* const usage =
    "Usage: tarvex-cli tariffs impact OLD.trf NEW.trf (--calls FILE|DIR... | --history [--vessel TEXT]\n"
    "                  [--operator NAME] [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--text TEXT] [--history-db "
    "STORE])\n"
    "                  [--jobs N] [--threshold PERCENT] [--data-dir DIR] [--json | --format txt|csv|html]\n"
    "                  [--out FILE]\n";

} // namespace

int TariffsImpactCommand::run(const QStringList& arguments, CliContext& context)
{
    CommandCall command(QStringLiteral("tarvex-cli tariffs impact"), QString::fromUtf8(usage), context);
    QCommandLineParser& parser = command.parser();
    parser.addPositionalArgument(QStringLiteral("OLD.trf"), QStringLiteral("the former tariffs"));
    parser.addPositionalArgument(QStringLiteral("NEW.trf"), QStringLiteral("the new tariffs"));
    ReportOptions output(command);
    const QCommandLineOption threshold = command.option(
        QStringLiteral("threshold"), QStringLiteral("Percent above which a change is counted (10)."),
        QStringLiteral("PERCENT"));
    MatrixInputs inputs(command, true);
    // A value here means parsing already settled the run, for example on a parse error, and that
    // exit code is returned as it is.
    if (const auto done = command.parse(arguments))
        return *done;
    if (parser.positionalArguments().size() != 2)
        return command.fail(QStringLiteral("give the old and the new tariffs file"));
    if (!output.read())
        return ExitUsage;
    // Without --threshold the percent is 10, as the option's help text states. "12.5" gives 12.5
    // and "0" is accepted, while a negative number or text that is not a number fails with a usage
    // error.
    double percent = 10;
    if (parser.isSet(threshold)) {
        bool ok = false;
        percent = parser.value(threshold).toDouble(&ok);
        if (!ok || percent < 0)
            return command.fail(QStringLiteral("--threshold: a percent of 0 or more expected"));
    }
    const QString oldPath = parser.positionalArguments().at(0);
    const QString newPath = parser.positionalArguments().at(1);
    // The out path is checked against both tariffs files and every --calls value before anything
    // is read or estimated. A bad path therefore costs no estimating time.
    if (output.writesFile()) {
        const QString problem = CommandCall::outputProblem(
            output.outPath(), QStringList{oldPath, newPath} << parser.values(QStringLiteral("calls")));
        if (!problem.isEmpty())
            return command.fail(problem);
    }
    if (!inputs.read())
        return ExitUsage;

    std::vector<tariffs::TariffsFileImage> images;
    // The old file is read first, so images[0] is the old tariffs and images[1] the new. The
    // matrix receives them in that order.
    for (const QString& path : {oldPath, newPath}) {
        auto image = CliFiles::readTariffs(path, command.prefix(), context.err);
        if (!image)
            return ExitUsage;
        images.push_back(std::move(*image));
    }
    // Both contents are read before either is checked, so a problem in each file is reported in
    // one run.
    const auto older = TariffsDiffCommand::readContent(oldPath, command.prefix(), context.err);
    const auto newer = TariffsDiffCommand::readContent(newPath, command.prefix(), context.err);
    if (!older || !newer)
        return ExitUsage;

    // Settings are created from the data folder the inputs resolved, because inputs.options reads
    // its options from them.
    settings::SettingsModel settings;
    settings.create(inputs.dataFolder());
    wizard::EstimateMatrix matrix(inputs.calls(), images, inputs.options(settings));
    const std::vector<wizard::MatrixCell> cells =
        matrix.run(MatrixInputs::progressTo(context.err, command.prefix()));
    const wizard::TariffsImpact impact = wizard::TariffsImpact::from(
        inputs.calls(), cells, tariffs::TariffsDifference::between(*older, *newer), percent);
    const QString report = output.render(impact);
    // Per-call errors go to the user but do not stop the report, which still lists every call.
    for (const wizard::TariffsImpact::Call& call : impact.calls) {
        if (!call.error.isEmpty())
            command.tell({call.name + QStringLiteral(": ") + call.error});
    }
    if (!command.deliver(output.outPath(), report))
        return ExitRunFailed;
    // The report was written, yet a single call that could not be estimated still makes the exit
    // code 1.
    return impact.summary().failed > 0 ? ExitRunFailed : ExitOk;
}

} // namespace tarvex::cli
