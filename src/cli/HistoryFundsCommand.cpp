#include "HistoryFundsCommand.h"

#include "HistoryCommandParser.h"

#include "history/FundRequest.h"
#include "principals/PrincipalSettings.h"
#include "proforma/ExportFormat.h"
#include "proforma/ExportSettings.h"
#include "proforma/ProformaExporter.h"
#include "settings/SettingsModel.h"

#include <QSettings>

namespace tarvex::cli {
namespace {

const char* const usage =
    "Usage: tarvex-cli history funds ID [--format txt|pdf|html] --out FILE [--history-db STORE] [--data-dir DIR]\n"
    "The principal, the vessel and call, the proforma total, the pre-funding and the amount to remit, the\n"
    "agency's bank details and the due date (settings below \"Principals\").\n";

} // namespace

int HistoryFundsCommand::run(const QStringList& arguments, CliContext& context)
{
    HistoryCommandParser command(name(), usage, context);
    const QCommandLineOption formatOption =
        command.option(QStringLiteral("format"), QStringLiteral("Document format."), QStringLiteral("FORMAT"));
    const QCommandLineOption outOption =
        command.option(QStringLiteral("out"), QStringLiteral("File to write."), QStringLiteral("FILE"));
    bool helped = false;
    if (!command.parse(arguments, 1, &helped))
        return helped ? ExitOk : ExitUsage;
    const qint64 id = command.id();
    if (id == 0)
        return ExitUsage;
    const QCommandLineParser& parser = command.parser();
    proforma::ExportFormat format = proforma::ExportFormat::Txt;
    if (parser.isSet(formatOption)) {
        format = proforma::exportFormatFromName(parser.value(formatOption));
        if (format != proforma::ExportFormat::Txt && format != proforma::ExportFormat::Pdf &&
            format != proforma::ExportFormat::Html)
            return command.fail(QStringLiteral("unknown format ") + parser.value(formatOption) +
                                QStringLiteral(" (txt, pdf or html)"));
    }
    if (!parser.isSet(outOption))
        return command.fail(QStringLiteral("--out FILE is required"));
    if (!command.checkOutput(parser.value(outOption)))
        return ExitUsage;

    history::HistoryStore store;
    if (!command.openStore(store))
        return ExitUsage;
    history::IssuedProforma issued;
    if (const history::HistoryResult loaded = store.load(id, &issued); !loaded)
        return command.refuse(loaded.error);

    QSettings stored;
    const principals::PrincipalSettings principalSettings(stored);
    const proforma::Proforma sheet = history::FundRequest::compose(issued, principalSettings);
    settings::SettingsModel settings;
    settings.create(command.dataFolder());
    const proforma::ExportResult result = proforma::ProformaExporter::writeFile(
        format, sheet, proforma::ExportSettings::proformaOptions(settings, stored), parser.value(outOption));
    return result.ok ? ExitOk : command.runFailed(result.error);
}

} // namespace tarvex::cli
