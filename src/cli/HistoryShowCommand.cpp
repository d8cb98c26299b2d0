#include "HistoryShowCommand.h"

#include "HistoryCommandParser.h"

#include "common/AtomicFileWriter.h"
#include "proforma/ExportFormat.h"
#include "proforma/ExportSettings.h"
#include "proforma/ProformaExporter.h"
#include "settings/SettingsModel.h"
#include "wizard/FeeBasisReport.h"

#include <QJsonDocument>
#include <QSettings>

namespace tarvex::cli {
namespace {

const char* const usage =
    "Usage: tarvex-cli history show ID [--format FORMAT --out FILE | --json] [--tariffs-copy FILE]\n"
    "                               [--history-db STORE] [--data-dir DIR]\n"
    "FORMAT: txt (the default, exactly as issued), pdf, html, doc or rtf.\n"
    "--json prints the estimate as issued; --tariffs-copy writes the tariffs file it was computed from.\n"
    "--basis (with --json) keeps the basis of each fee line in the estimate printed.\n";

// The document of `issued` in `format` through today's export settings; the text exactly as issued.
proforma::ExportResult writeDocument(proforma::ExportFormat format, const history::IssuedProforma& issued,
                                     const QString& dataFolder, const QString& path)
{
    if (format == proforma::ExportFormat::Txt) {
        proforma::ExportResult result;
        result.path = path;
        result.ok = AtomicFileWriter::write(path, issued.issuedText.toUtf8(), &result.error);
        return result;
    }
    settings::SettingsModel settings;
    settings.create(dataFolder);
    QSettings stored;
    return proforma::ProformaExporter::writeFile(format, issued.sheet(),
                                                 proforma::ExportSettings::proformaOptions(settings, stored), path);
}

} // namespace

int HistoryShowCommand::run(const QStringList& arguments, CliContext& context)
{
    HistoryCommandParser command(name(), usage, context);
    const QCommandLineOption formatOption =
        command.option(QStringLiteral("format"), QStringLiteral("Document format."), QStringLiteral("FORMAT"));
    const QCommandLineOption outOption =
        command.option(QStringLiteral("out"), QStringLiteral("File to write."), QStringLiteral("FILE"));
    const QCommandLineOption jsonOption = command.option(QStringLiteral("json"), QStringLiteral("Print the estimate."));
    const QCommandLineOption tariffsOption = command.option(
        QStringLiteral("tariffs-copy"), QStringLiteral("Write the tariffs copy."), QStringLiteral("FILE"));
    const QCommandLineOption basisOption =
        command.option(QStringLiteral("basis"), QStringLiteral("Print the basis of each fee line with --json."));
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
        if (format == proforma::ExportFormat::None || format == proforma::ExportFormat::Clipboard)
            return command.fail(QStringLiteral("unknown format ") + parser.value(formatOption) +
                                QStringLiteral(" (txt, pdf, html, doc or rtf)"));
        if (parser.isSet(jsonOption))
            return command.fail(QStringLiteral("give either --json or --format"));
        if (format != proforma::ExportFormat::Txt && !parser.isSet(outOption))
            return command.fail(QStringLiteral("--format needs --out FILE"));
    }
    for (const QCommandLineOption& output : {outOption, tariffsOption}) {
        if (parser.isSet(output) && !command.checkOutput(parser.value(output)))
            return ExitUsage;
    }
    if (parser.isSet(basisOption) && !parser.isSet(jsonOption))
        return command.fail(QStringLiteral("--basis goes with --json"));
    if (parser.isSet(outOption) && parser.value(outOption) == parser.value(tariffsOption))
        return command.fail(QStringLiteral("--out and --tariffs-copy name the same file"));

    history::HistoryStore store;
    if (!command.openStore(store))
        return ExitUsage;
    history::IssuedProforma issued;
    if (const history::HistoryResult loaded = store.load(id, &issued); !loaded)
        return command.refuse(loaded.error);

    QString error;
    if (parser.isSet(tariffsOption) &&
        !AtomicFileWriter::write(parser.value(tariffsOption), issued.tariffsCopy, &error))
        return command.runFailed(error);
    if (parser.isSet(jsonOption)) {
        QJsonObject estimate = issued.estimate;
        if (!parser.isSet(basisOption))
            calc::FeeBasisReport::removeFrom(estimate);
        const QByteArray json = QJsonDocument(estimate).toJson(QJsonDocument::Indented);
        return command.deliver(parser.value(outOption), QString::fromUtf8(json)) ? ExitOk : ExitRunFailed;
    }
    if (!parser.isSet(outOption)) {
        if (!parser.isSet(tariffsOption)) {
            context.out << issued.issuedText;
            context.out.flush();
        }
        return ExitOk;
    }
    const proforma::ExportResult result = writeDocument(format, issued, command.dataFolder(), parser.value(outOption));
    return result.ok ? ExitOk : command.runFailed(result.error);
}

} // namespace tarvex::cli
