/*
 * Decides which history store a command uses and opens it. An explicit --history-db text is
 * parsed; otherwise the connection comes from the settings and the data folder. open then opens
 * that store and, for Write access, also checks that it can be written.
 */
#include "HistoryStoreOption.h"

#include <QCommandLineParser>
#include <QSettings>

namespace tarvex::cli {

QCommandLineOption HistoryStoreOption::option()
{
    return QCommandLineOption(
        QStringLiteral("history-db"),
        QStringLiteral("The history: an SQLite file or postgresql://USER@HOST:PORT/DB."),
        QStringLiteral("STORE"));
}

bool HistoryStoreOption::connection(const QCommandLineParser& parser, const QString& dataFolder,
                                    history::HistoryConnection* connection, QString* error)
{
    const QString named = parser.value(option());
    // A --history-db given with an empty value counts as not given and falls back to the settings.
    if (!named.isEmpty())
        return history::HistoryConnection::parse(named, connection, error);
    const QSettings settings;
    *connection = history::HistoryConnection::fromSettings(settings, dataFolder);
    return true;
}

bool HistoryStoreOption::open(const QCommandLineParser& parser, const QString& dataFolder,
                              history::HistoryStore& store, QString* error, Access access)
{
    history::HistoryConnection named;
    if (!connection(parser, dataFolder, &named, error))
        return false;
    Result<void> opened = store.open(named);
    // The writable check runs only after a successful open; the message of whichever step fails is
    // passed on through error.
    if (opened && access == Access::Write)
        opened = store.checkWritable();
    if (!opened)
        *error = opened.message();
    return opened.ok();
}

} // namespace tarvex::cli
