/*
 * Runs "history show" to print or write one issued proforma as it was stored. The format, the
 * output files, --basis and a clash between --out and --tariffs-copy are all refused before the
 * store is opened. After that, the tariffs copy is written if asked for. Then one output follows:
 * the stored estimate as JSON, the issued text, or another format exported from the proforma's
 * sheet.
 */
#include "HistoryShowCommand.h"

#include "HistoryCommandParser.h"

#include "common/AtomicFileWriter.h"
#include "proforma/ExportFormat.h"
#include "wizard/FeeBasisReport.h"

#include <QJsonDocument>

namespace tarvex::cli {
namespace {

const char* const usage =
    "Usage: tarvex-cli history show ID [--format FORMAT --out FILE | --json] [--tariffs-copy FILE]\n"
    "                               [--history-db STORE] [--data-dir DIR]\n"
    "FORMAT: txt (the default, exactly as issued), pdf, html, doc or rtf.\n"
    "--json prints the estimate as issued; --tariffs-copy writes the tariffs file it was computed from.\n"
    "--basis (with --json) keeps the basis of each fee line in the estimate printed.\n";

} // namespace

int HistoryShowCommand::run(const QStringList& arguments, CliContext& context)
{
    HistoryCommandParser command(name(), usage, context);
    const QCommandLineOption formatOption = command.formatOption();
    const QCommandLineOption outOption = command.outOption();
    const QCommandLineOption jsonOption =
        command.option(QStringLiteral("json"), QStringLiteral("Print the estimate."));
    const QCommandLineOption tariffsOption = command.option(
        QStringLiteral("tariffs-copy"), QStringLiteral("Write the tariffs copy."), QStringLiteral("FILE"));
    const QCommandLineOption basisOption = command.option(
        QStringLiteral("basis"), QStringLiteral("Print the basis of each fee line with --json."));
    qint64 id = 0;
    if (const auto done = command.parseIssued(arguments, &id))
        return *done;
    const QCommandLineParser& parser = command.parser();
    proforma::ExportFormat format = proforma::ExportFormat::Txt;
    if (parser.isSet(formatOption)) {
        format = proforma::exportFormatFromName(parser.value(formatOption));
        // Only None and Clipboard are refused here, so any other format the name maps to goes on
        // to writeDocument.
        if (format == proforma::ExportFormat::None || format == proforma::ExportFormat::Clipboard)
            return command.fail(QStringLiteral("unknown format ") + parser.value(formatOption) +
                                QStringLiteral(" (txt, pdf, html, doc or rtf)"));
        if (parser.isSet(jsonOption))
            return command.fail(QStringLiteral("give either --json or --format"));
        // Txt without --out still prints to standard output; every other format needs a file.
        if (format != proforma::ExportFormat::Txt && !parser.isSet(outOption))
            return command.fail(QStringLiteral("--format needs --out FILE"));
    }
    for (const QCommandLineOption& output : {outOption, tariffsOption}) {
        if (parser.isSet(output) && !command.checkOutput(parser.value(output)))
            return ExitUsage;
    }
    if (parser.isSet(basisOption) && !parser.isSet(jsonOption))
        return command.fail(QStringLiteral("--basis goes with --json"));
    // The two paths are compared as text, so two spellings of the same file pass this check.
    if (parser.isSet(outOption) && parser.value(outOption) == parser.value(tariffsOption))
        return command.fail(QStringLiteral("--out and --tariffs-copy name the same file"));

    history::HistoryStore store;
    history::IssuedProforma issued;
    if (const auto done = command.loadIssued(store, id, &issued))
        return *done;

    QString error;
    // The tariffs copy is written before the main output, so it stays in place if that output then
    // fails.
    if (parser.isSet(tariffsOption) &&
        !AtomicFileWriter::write(parser.value(tariffsOption), issued.tariffsCopy, &error))
        return command.runFailed(error);
    if (parser.isSet(jsonOption)) {
        QJsonObject estimate = issued.estimate;
        // The bases are removed from a copy of the estimate; issued.estimate itself is left
        // unchanged.
        if (!parser.isSet(basisOption))
            wizard::FeeBasisReport::removeFrom(estimate);
        const QByteArray json = QJsonDocument(estimate).toJson(QJsonDocument::Indented);
        return command.deliver(parser.value(outOption), QString::fromUtf8(json)) ? ExitOk : ExitRunFailed;
    }
    // When only --tariffs-copy is given, nothing is printed, because the copy is the whole output.
    if (!parser.isSet(outOption)) {
        if (!parser.isSet(tariffsOption)) {
            context.out << issued.issuedText;
            context.out.flush();
        }
        return ExitOk;
    }
    // The text exactly as issued; the other documents through today's export settings.
    if (format == proforma::ExportFormat::Txt)
        return command.deliver(parser.value(outOption), issued.issuedText) ? ExitOk : ExitRunFailed;
    // Pdf, html, doc and rtf are built from the issued proforma's sheet, so they need not match
    // the stored text byte for byte the way the Txt output above does.
    const Result<QString> result = command.writeDocument(format, issued.sheet(), parser.value(outOption));
    return result.ok() ? ExitOk : command.runFailed(result.message());
}

} // namespace tarvex::cli
