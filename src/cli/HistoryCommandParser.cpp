#include "HistoryCommandParser.h"

#include "CliCommand.h"
#include "HistoryStoreOption.h"

#include "common/AtomicFileWriter.h"
#include "common/DataFolder.h"
#include "common/OutputPath.h"

#include <QFileInfo>

namespace tarvex::cli {

HistoryCommandParser::HistoryCommandParser(const QString& action, const char* usage, CliContext& context)
    : m_action(action),
      m_usage(usage),
      m_context(context),
      m_dataOption(QStringLiteral("data-dir"), QStringLiteral("The data folder."), QStringLiteral("DIR"))
{
    m_parser.addOption(HistoryStoreOption::option());
    m_parser.addOption(m_dataOption);
}

int HistoryCommandParser::fail(const QString& why) const
{
    m_context.err << "tarvex-cli " << m_command << ' ' << m_action << ": " << why << '\n' << m_usage;
    return ExitUsage;
}

int HistoryCommandParser::refuse(const QString& why) const
{
    m_context.err << "tarvex-cli " << m_command << ' ' << m_action << ": " << why << '\n';
    return ExitUsage;
}

bool HistoryCommandParser::parse(const QStringList& arguments, int positionals, bool* helped, int optional)
{
    *helped = false;
    if (asksForHelp(arguments)) {
        m_context.out << m_usage;
        *helped = true;
        return false;
    }
    if (!m_parser.parse(arguments)) {
        fail(m_parser.errorText());
        return false;
    }
    const QStringList positional = m_parser.positionalArguments();
    if (positional.size() > positionals + optional) {
        fail(QStringLiteral("unexpected argument ") + positional.value(positionals + optional));
        return false;
    }
    if (positional.size() < positionals) {
        fail(m_missingArgument);
        return false;
    }
    for (const QString& name : m_parser.optionNames()) {
        if (m_parser.values(name).size() > 1) {
            fail(QStringLiteral("--") + name + QStringLiteral(" given twice"));
            return false;
        }
    }
    if (m_parser.isSet(m_dataOption) && !QFileInfo(m_parser.value(m_dataOption)).isDir()) {
        fail(QStringLiteral("no folder ") + m_parser.value(m_dataOption));
        return false;
    }
    return true;
}

qint64 HistoryCommandParser::id()
{
    bool ok = false;
    const QString text = m_parser.positionalArguments().value(0);
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value <= 0) {
        fail(QStringLiteral("not the id of an issued proforma: ") + text);
        return 0;
    }
    return value;
}

QString HistoryCommandParser::dataFolder() const
{
    return m_parser.isSet(m_dataOption) ? QFileInfo(m_parser.value(m_dataOption)).absoluteFilePath()
                                        : DataFolder::path();
}

bool HistoryCommandParser::checkOutput(const QString& path, const QStringList& inputs)
{
    QStringList read = inputs;
    history::HistoryConnection connection;
    QString error;
    if (HistoryStoreOption::connection(m_parser, dataFolder(), &connection, &error) &&
        connection.driver == history::HistoryConnection::Driver::Sqlite)
        read << connection.sqliteFile;
    const QString overwritten = OutputPath::inputNamedBy(path, read);
    if (!overwritten.isEmpty()) {
        fail(OutputPath::refusal(overwritten));
        return false;
    }
    if (!AtomicFileWriter::checkWritable(path, &error)) {
        fail(error);
        return false;
    }
    return true;
}

bool HistoryCommandParser::openStore(history::HistoryStore& store, HistoryStoreOption::Access access)
{
    QString error;
    if (HistoryStoreOption::open(m_parser, dataFolder(), store, &error, access))
        return true;
    m_context.err << "tarvex-cli " << m_command << ' ' << m_action << ": " << error << '\n';
    return false;
}

} // namespace tarvex::cli
