/*
 * Runs the history variance command. It reads an issued proforma's ID with the format, output and
 * threshold options, loads that proforma and its final lines from the history store, and computes
 * a variance report against the threshold. The report goes to standard output or to a file. Every
 * option is checked before the store is opened, so a usage error never reaches the store, and PDF
 * is refused unless --out names a file.
 */
#include "HistoryVarianceCommand.h"

#include "HistoryCommandParser.h"

#include "history/VarianceExporter.h"

namespace tarvex::cli {
namespace {

const char* const usage =
    "Usage: tarvex-cli history variance ID [--format txt|html|csv|pdf] [--out FILE] [--threshold PERCENT]\n"
    "                                   [--history-db STORE] [--data-dir DIR]\n"
    "Lines that differ by more than the threshold (by default the setting, 10 %) are marked.\n";

} // namespace

int HistoryVarianceCommand::run(const QStringList& arguments, CliContext& context)
{
    HistoryCommandParser command(name(), usage, context);
    const QCommandLineOption formatOption = command.formatOption();
    const QCommandLineOption outOption = command.outOption();
    const QCommandLineOption thresholdOption =
        command.option(QStringLiteral("threshold"), QStringLiteral("Percent."), QStringLiteral("PERCENT"));
    qint64 id = 0;
    // A set result is the exit code to return at once (help shown or a usage error); an empty one
    // means the ID was read into id.
    if (const auto done = command.parseIssued(arguments, &id))
        return *done;
    const QCommandLineParser& parser = command.parser();
    history::VarianceExporter::Format format = history::VarianceExporter::Format::Txt;
    // Txt stays when --format is absent. A known name overwrites format, and an unknown one ends
    // with a usage error naming the four choices.
    if (parser.isSet(formatOption) &&
        !history::VarianceExporter::formatFromName(parser.value(formatOption), &format))
        return command.fail(QStringLiteral("unknown format ") + parser.value(formatOption) +
                            QStringLiteral(" (txt, html, csv or pdf)"));
    // PDF is refused without --out, so only the text formats ever reach the standard output branch
    // below.
    if (format == history::VarianceExporter::Format::Pdf && !parser.isSet(outOption))
        return command.fail(QStringLiteral("--format pdf needs --out FILE"));
    double threshold = 0;
    // readThreshold reports its own error, so only the usage exit code is returned here.
    if (!command.readThreshold(thresholdOption, &threshold))
        return ExitUsage;
    if (parser.isSet(outOption) && !command.checkOutput(parser.value(outOption)))
        return ExitUsage;

    history::HistoryStore store;
    history::IssuedProforma issued;
    if (const auto done = command.loadIssued(store, id, &issued))
        return *done;
    std::vector<history::FinalLine> lines;
    // The final lines are read only after the proforma itself loaded, and a store error becomes a
    // refusal.
    if (const Result<void> read = store.finalLines(id, &lines); !read)
        return command.refuse(read.message());
    const history::VarianceReport report = history::VarianceReport::compute(issued, lines, threshold);
    if (!parser.isSet(outOption)) {
        const Result<QByteArray> bytes = history::VarianceExporter::bytes(format, report);
        // If the exporter fails, an empty string is printed and the command still exits with
        // ExitOk.
        context.out << QString::fromUtf8(bytes.ok() ? *bytes : QByteArray());
        return ExitOk;
    }
    if (const Result<void> written =
            history::VarianceExporter::writeFile(format, report, parser.value(outOption));
        !written)
        return command.runFailed(written.message());
    return ExitOk;
}

} // namespace tarvex::cli
