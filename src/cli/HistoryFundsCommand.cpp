/*
 * Writes the request for funds of one issued proforma. The id, the format and --out are checked
 * first, then the proforma is loaded with read access. FundRequest::compose builds a proforma
 * sheet from it and from the principal settings held in QSettings, and writeDocument exports that
 * sheet to the output file.
 */
#include "HistoryFundsCommand.h"

#include "HistoryCommandParser.h"

#include "history/FundRequest.h"
#include "principals/PrincipalSettings.h"
#include "proforma/ExportFormat.h"

#include <QSettings>

namespace tarvex::cli {
namespace {

const char* const usage =
    "Usage: tarvex-cli history funds ID [--format txt|pdf|html] --out FILE [--history-db STORE] [--data-dir "
    "DIR]\n"
    "The principal, the vessel and call, the proforma total, the pre-funding and the amount to remit, the\n"
    "agency's bank details and the due date (settings below \"Principals\").\n";

} // namespace

int HistoryFundsCommand::run(const QStringList& arguments, CliContext& context)
{
    HistoryCommandParser command(name(), usage, context);
    const QCommandLineOption formatOption = command.formatOption();
    const QCommandLineOption outOption = command.outOption();
    qint64 id = 0;
    if (const auto done = command.parseIssued(arguments, &id))
        return *done;
    const QCommandLineParser& parser = command.parser();
    proforma::ExportFormat format = proforma::ExportFormat::Txt;
    if (parser.isSet(formatOption)) {
        format = proforma::exportFormatFromName(parser.value(formatOption));
        // Only txt, pdf and html are accepted here; any other name is a usage error, even one
        // exportFormatFromName maps to a format. Without --format the request is written as text.
        if (format != proforma::ExportFormat::Txt && format != proforma::ExportFormat::Pdf &&
            format != proforma::ExportFormat::Html)
            return command.fail(QStringLiteral("unknown format ") + parser.value(formatOption) +
                                QStringLiteral(" (txt, pdf or html)"));
    }
    if (!parser.isSet(outOption))
        return command.fail(QStringLiteral("--out FILE is required"));
    // checkOutput has already printed its reason, so only the exit code is returned, and this
    // happens before the store is opened.
    if (!command.checkOutput(parser.value(outOption)))
        return ExitUsage;

    history::HistoryStore store;
    history::IssuedProforma issued;
    if (const auto done = command.loadIssued(store, id, &issued))
        return *done;

    // A default-constructed QSettings reads the application's stored settings, where the bank
    // details and the due date are kept.
    QSettings stored;
    const principals::PrincipalSettings principalSettings(stored);
    const proforma::Proforma sheet = history::FundRequest::compose(issued, principalSettings);
    const Result<QString> result = command.writeDocument(format, sheet, parser.value(outOption));
    return result.ok() ? ExitOk : command.runFailed(result.message());
}

} // namespace tarvex::cli
