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
    const QCommandLineOption formatOption =
        command.option(QStringLiteral("format"), QStringLiteral("Document format."), QStringLiteral("FORMAT"));
    const QCommandLineOption outOption =
        command.option(QStringLiteral("out"), QStringLiteral("File to write."), QStringLiteral("FILE"));
    const QCommandLineOption thresholdOption =
        command.option(QStringLiteral("threshold"), QStringLiteral("Percent."), QStringLiteral("PERCENT"));
    bool helped = false;
    if (!command.parse(arguments, 1, &helped))
        return helped ? ExitOk : ExitUsage;
    const qint64 id = command.id();
    if (id == 0)
        return ExitUsage;
    const QCommandLineParser& parser = command.parser();
    history::VarianceExporter::Format format = history::VarianceExporter::Format::Txt;
    if (parser.isSet(formatOption) &&
        !history::VarianceExporter::formatFromName(parser.value(formatOption), &format))
        return command.fail(QStringLiteral("unknown format ") + parser.value(formatOption) +
                            QStringLiteral(" (txt, html, csv or pdf)"));
    if (format == history::VarianceExporter::Format::Pdf && !parser.isSet(outOption))
        return command.fail(QStringLiteral("--format pdf needs --out FILE"));
    double threshold = 0;
    if (!command.readThreshold(thresholdOption, &threshold))
        return ExitUsage;
    if (parser.isSet(outOption) && !command.checkOutput(parser.value(outOption)))
        return ExitUsage;

    history::HistoryStore store;
    if (!command.openStore(store))
        return ExitUsage;
    history::IssuedProforma issued;
    std::vector<history::FinalLine> lines;
    history::HistoryResult read = store.load(id, &issued);
    if (read)
        read = store.finalLines(id, &lines);
    if (!read)
        return command.refuse(read.error);
    const history::VarianceReport report = history::VarianceReport::compute(issued, lines, threshold);
    QString error;
    if (!parser.isSet(outOption)) {
        context.out << QString::fromUtf8(history::VarianceExporter::bytes(format, report, &error));
        return ExitOk;
    }
    if (!history::VarianceExporter::writeFile(format, report, parser.value(outOption), &error))
        return command.runFailed(error);
    return ExitOk;
}

} // namespace tarvex::cli
