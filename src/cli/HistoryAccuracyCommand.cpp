/*
 * Runs `tarvex-cli history accuracy`. It checks every option before touching the history, then
 * asks the store for the input matching the filter. AccuracyReport computes the report with the
 * chosen grouping and threshold, and the result is rendered as indented JSON or through
 * AccuracyExporter in the chosen format. Option errors end with the usage code through
 * HistoryCommandParser::fail. A store that will not read, an export that fails or comes out empty,
 * or an output file that cannot be written ends with ExitRunFailed. The result goes to standard
 * output unless --out names a file.
 */
#include "HistoryAccuracyCommand.h"

#include "HistoryCommandParser.h"

#include "common/AtomicFileWriter.h"
#include "history/AccuracyExporter.h"

#include <QJsonDocument>
#include <QSettings>

namespace tarvex::cli {
namespace {

using history::AccuracyExporter;
using history::AccuracyReport;

const char* const usage =
    "Usage: tarvex-cli history accuracy [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--vessel TEXT]\n"
    "                                   [--vessel-type TYPE] [--operator NAME] [--principal NAME]\n"
    "                                   [--tariffs FILE]\n"
    "                                   [--by month|vessel-type|operator|section]\n"
    "                                   [--json | --format txt|csv|html|pdf] [--out FILE] [--threshold "
    "PERCENT]\n"
    "                                   [--history-db STORE] [--data-dir DIR]\n"
    "Counts the closed final D/As: a call's variance is (final - quoted) / quoted of its totals, quoted "
    "being\n"
    "the proforma's grand total as issued; within the threshold (by default the setting, 10 %) means at "
    "most.\n";

// The whole text must be the date: Qt's ISO reading stops after the day and ignores the rest.
bool readDate(const QString& text, std::optional<QDate>* date)
{
    const QDate day = QDate::fromString(text, Qt::ISODate);
    // Reading the parsed day back and comparing it with the given text refuses any text that is
    // longer or written differently. *date is set only on success.
    if (!day.isValid() || day.toString(Qt::ISODate) != text)
        return false;
    *date = day;
    return true;
}

} // namespace

int HistoryAccuracyCommand::run(const QStringList& arguments, CliContext& context)
{
    HistoryCommandParser command(name(), usage, context);
    QCommandLineParser& parser = command.parser();
    const auto valued = [](const char* name, const char* what, const char* value) {
        return QCommandLineOption(QLatin1String(name), QLatin1String(what), QLatin1String(value));
    };
    const QCommandLineOption fromOption = valued("from", "Issued on or after.", "DATE");
    const QCommandLineOption toOption = valued("to", "Issued on or before.", "DATE");
    const QCommandLineOption vesselOption = valued("vessel", "Vessel contains.", "TEXT");
    const QCommandLineOption typeOption = valued("vessel-type", "Vessel type.", "TYPE");
    const QCommandLineOption operatorOption = valued("operator", "Operator.", "NAME");
    const QCommandLineOption principalOption = valued("principal", "Principal.", "NAME");
    const QCommandLineOption tariffsOption = valued("tariffs", "Tariffs file.", "FILE");
    const QCommandLineOption byOption = valued("by", "Grouping.", "GROUPING");
    const QCommandLineOption formatOption = valued("format", "Document format.", "FORMAT");
    const QCommandLineOption outOption = valued("out", "File to write.", "FILE");
    const QCommandLineOption thresholdOption = valued("threshold", "Percent.", "PERCENT");
    const QCommandLineOption jsonOption(QStringLiteral("json"), QStringLiteral("Print JSON."));
    parser.addOptions({fromOption, toOption, vesselOption, typeOption, operatorOption, principalOption,
                       tariffsOption, byOption, formatOption, outOption, thresholdOption, jsonOption});
    bool helped = false;
    // No positional arguments are accepted. helped separates --help, which exits 0, from a parse
    // error.
    if (!command.parse(arguments, 0, &helped))
        return helped ? ExitOk : ExitUsage;

    history::AccuracyFilter filter;
    filter.vessel = parser.value(vesselOption);
    filter.vesselType = parser.value(typeOption);
    filter.operatorName = parser.value(operatorOption);
    filter.principal = parser.value(principalOption);
    filter.tariffs = parser.value(tariffsOption);
    // Both date options share one check through pairs of option and target field. Only options
    // actually given are read, so an absent bound leaves its field untouched.
    for (const auto& [option, date] :
         {std::pair{&fromOption, &filter.from}, std::pair{&toOption, &filter.to}}) {
        if (parser.isSet(*option) && !readDate(parser.value(*option), date))
            return command.fail(QStringLiteral("expected a date YYYY-MM-DD, got ") + parser.value(*option));
    }
    AccuracyReport::Grouping grouping = AccuracyReport::Grouping::None;
    if (parser.isSet(byOption) && !AccuracyReport::groupingFromName(parser.value(byOption), &grouping))
        return command.fail(QStringLiteral("unknown grouping ") + parser.value(byOption) +
                            QStringLiteral(" (month, vessel-type, operator or section)"));
    // --json chooses the output on its own, so naming --format as well is refused.
    if (parser.isSet(jsonOption) && parser.isSet(formatOption))
        return command.fail(QStringLiteral("--json and --format exclude each other"));
    AccuracyExporter::Format format = AccuracyExporter::Format::Txt;
    if (parser.isSet(formatOption) && !AccuracyExporter::formatFromName(parser.value(formatOption), &format))
        return command.fail(QStringLiteral("unknown format ") + parser.value(formatOption) +
                            QStringLiteral(" (txt, html, csv or pdf)"));
    // A PDF is only written to a file, while txt, csv and html may also go to standard output.
    if (format == AccuracyExporter::Format::Pdf && !parser.isSet(outOption))
        return command.fail(QStringLiteral("--format pdf needs --out FILE"));
    // The default comes from the stored setting. A given value must parse as a number from 0 to
    // 1e6, so "12.5" gives 12.5, while "-1" or "ten" is refused.
    double threshold = history::HistorySettings::varianceThreshold(QSettings());
    if (parser.isSet(thresholdOption)) {
        bool ok = false;
        threshold = parser.value(thresholdOption).toDouble(&ok);
        if (!ok || threshold < 0 || threshold > 1e6)
            return command.fail(QStringLiteral("expected a percentage of 0 or more, got ") +
                                parser.value(thresholdOption));
    }
    // The output path is checked before the store opens, so a bad path ends with the usage code
    // and nothing is read.
    if (parser.isSet(outOption) && !command.checkOutput(parser.value(outOption)))
        return ExitUsage;

    history::HistoryStore store;
    if (!command.openStore(store))
        return ExitUsage;
    history::AccuracyInput input;
    // Once the store has opened, a failure to read it counts as a run failure, not a usage error.
    if (const Result<void> read = store.accuracy(filter, &input); !read) {
        context.err << "tarvex-cli history accuracy: " << read.message() << '\n';
        return ExitRunFailed;
    }
    const AccuracyReport report = AccuracyReport::compute(input, filter, grouping, threshold);
    // JSON is wrapped in a successful Result so that both paths meet the same check below.
    const Result<QByteArray> written =
        parser.isSet(jsonOption)
            ? Result<QByteArray>(
                  QJsonDocument(AccuracyExporter::json(report)).toJson(QJsonDocument::Indented))
            : AccuracyExporter::bytes(format, report);
    // An empty document is handled the same way as a failed export.
    if (!written || written->isEmpty()) {
        context.err << "tarvex-cli history accuracy: " << written.message() << '\n';
        return ExitRunFailed;
    }
    const QByteArray& bytes = *written;
    if (!parser.isSet(outOption)) {
        context.out << QString::fromUtf8(bytes);
        return ExitOk;
    }
    // With --out the bytes go through AtomicFileWriter, and nothing is printed on success.
    if (QString error; !AtomicFileWriter::write(parser.value(outOption), bytes, &error)) {
        context.err << "tarvex-cli history accuracy: " << error << '\n';
        return ExitRunFailed;
    }
    return ExitOk;
}

} // namespace tarvex::cli
