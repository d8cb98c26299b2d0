/*
 * Option handling shared by the history actions. It is a CommandCall prefixed "tarvex-cli history
 * ACTION" that always offers the history store option and --data-dir. After parsing it checks the
 * positionals and any given data folder. It also resolves the data folder, output path, threshold
 * and store that each action needs. An action parses first, then runs checks such as checkOutput,
 * and only then calls openStore or loadIssued, so input problems end the call before the store is
 * touched.
 */
#include "HistoryCommandParser.h"

#include "HistoryStoreOption.h"

#include "common/DataFolder.h"
#include "proforma/ExportSettings.h"
#include "settings/SettingsModel.h"

#include <QFileInfo>
#include <QSettings>

namespace tarvex::cli {

HistoryCommandParser::HistoryCommandParser(const QString& action, const char* usage, CliContext& context)
    : CommandCall(QStringLiteral("tarvex-cli history ") + action, QString::fromUtf8(usage), context),
      m_action(action),
      m_dataOption(QStringLiteral("data-dir"), QStringLiteral("The data folder."), QStringLiteral("DIR"))
{
    add(HistoryStoreOption::option());
    add(m_dataOption);
}

void HistoryCommandParser::setCommand(const QString& command, const QString& missingArgument)
{
    // Lets the same action report under another command's name, as "tarvex-cli COMMAND ACTION". It
    // also sets the text shown when a required positional argument is missing.
    setPrefix(QStringLiteral("tarvex-cli ") + command + QLatin1Char(' ') + m_action);
    m_missingArgument = missingArgument;
}

bool HistoryCommandParser::parse(const QStringList& arguments, int positionals, bool* helped, int optional)
{
    // CommandCall::parse returns an exit code when parsing has already ended the call, and only
    // ExitOk means help was shown. An empty result compares unequal to ExitOk, so helped is false
    // whenever parsing goes on.
    const std::optional<int> done = CommandCall::parse(arguments);
    *helped = done == ExitOk;
    if (done)
        return false;
    // Accepts from positionals up to positionals + optional positional arguments; for example, 1
    // and 1 accept one or two.
    if (!checkPositionals(positionals, positionals + optional, m_missingArgument) || !checkGivenOnce())
        return false;
    if (parser().isSet(m_dataOption) && !QFileInfo(parser().value(m_dataOption)).isDir()) {
        fail(QStringLiteral("no folder ") + parser().value(m_dataOption));
        return false;
    }
    return true;
}

qint64 HistoryCommandParser::id()
{
    bool ok = false;
    const QString text = parser().positionalArguments().value(0);
    const qint64 value = text.toLongLong(&ok);
    // The first positional must be a positive 64-bit integer: "42" gives 42, while "0", "-3" or
    // "x" print an error and return 0, which callers take as the failure mark.
    if (!ok || value <= 0) {
        fail(QStringLiteral("not the id of an issued proforma: ") + text);
        return 0;
    }
    return value;
}

std::optional<int> HistoryCommandParser::parseIssued(const QStringList& arguments, qint64* issuedId)
{
    bool helped = false;
    if (!parse(arguments, 1, &helped))
        return helped ? ExitOk : ExitUsage;
    *issuedId = id();
    if (*issuedId == 0)
        return ExitUsage;
    return std::nullopt;
}

QCommandLineOption HistoryCommandParser::formatOption()
{
    return option(QStringLiteral("format"), QStringLiteral("Document format."), QStringLiteral("FORMAT"));
}

QCommandLineOption HistoryCommandParser::outOption()
{
    return option(QStringLiteral("out"), QStringLiteral("File to write."), QStringLiteral("FILE"));
}

std::optional<int> HistoryCommandParser::loadIssued(history::HistoryStore& store, qint64 id,
                                                    history::IssuedProforma* issued,
                                                    HistoryStoreOption::Access access)
{
    // A store that does not open gives the usage code. A failed load goes through refuse and
    // returns whatever refuse returns.
    if (!openStore(store, access))
        return ExitUsage;
    if (const Result<void> loaded = store.load(id, issued); !loaded)
        return refuse(loaded.message());
    return std::nullopt;
}

Result<QString> HistoryCommandParser::writeDocument(proforma::ExportFormat format,
                                                    const proforma::Proforma& sheet,
                                                    const QString& path) const
{
    // Each document reads the data folder's settings afresh, together with the stored QSettings,
    // to build its export options.
    settings::SettingsModel settings;
    settings.create(dataFolder());
    QSettings stored;
    return proforma::ProformaExporter::writeFile(
        format, sheet, proforma::ExportSettings::proformaOptions(settings, stored), path);
}

QString HistoryCommandParser::dataFolder() const
{
    return parser().isSet(m_dataOption) ? QFileInfo(parser().value(m_dataOption)).absoluteFilePath()
                                        : DataFolder::path();
}

bool HistoryCommandParser::readThreshold(const QCommandLineOption& option, double* threshold)
{
    *threshold = history::HistorySettings::varianceThreshold(QSettings());
    if (!parser().isSet(option))
        return true;
    bool ok = false;
    *threshold = parser().value(option).toDouble(&ok);
    if (!ok || *threshold < 0 || *threshold > 1e6) {
        fail(QStringLiteral("expected a percentage of 0 or more, got ") + parser().value(option));
        return false;
    }
    return true;
}

bool HistoryCommandParser::checkOutput(const QString& path, const QStringList& inputs)
{
    QStringList read = inputs;
    history::HistoryConnection connection;
    QString error;
    // When the history connection resolves to SQLite, its file joins the paths the output is
    // checked against. If the connection cannot be resolved, the check goes on with the given
    // inputs only.
    if (HistoryStoreOption::connection(parser(), dataFolder(), &connection, &error) &&
        connection.driver == history::HistoryConnection::Driver::Sqlite)
        read << connection.sqliteFile;
    if (const QString problem = outputProblem(path, read); !problem.isEmpty()) {
        fail(problem);
        return false;
    }
    return true;
}

bool HistoryCommandParser::openStore(history::HistoryStore& store, HistoryStoreOption::Access access)
{
    QString error;
    if (HistoryStoreOption::open(parser(), dataFolder(), store, &error, access))
        return true;
    refuse(error);
    return false;
}

} // namespace tarvex::cli
