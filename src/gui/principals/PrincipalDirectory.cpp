/*
 * Hands out one HistoryStore, opened on first use. store() returns it while it is open; otherwise
 * it opens it with the connection given to setConnection or, failing that, one built from the
 * current settings and data folder. names and find go through store() and a PrincipalStore over
 * it, and put any failure into the optional error text.
 */
#include "PrincipalDirectory.h"

#include "history/PrincipalStore.h"

#include <QSettings>

namespace tarvex::gui {

void PrincipalDirectory::setConnection(const history::HistoryConnection& connection)
{
    m_connection = connection;
    // Closing makes the next store() call reopen with the new connection.
    m_store.close();
}

history::HistoryStore* PrincipalDirectory::store(QString* error)
{
    if (m_store.isOpen())
        return &m_store;
    const history::HistoryConnection connection =
        m_connection ? *m_connection : history::HistoryConnection::fromSettings(QSettings(), m_dataFolder);
    const Result<void> opened = m_store.open(connection);
    if (!opened) {
        if (error)
            *error = QStringLiteral("The principals (") + connection.describe() +
                     QStringLiteral(") cannot be read: ") + opened.message();
        return nullptr;
    }
    return &m_store;
}

QStringList PrincipalDirectory::names(QString* error)
{
    QString why;
    history::HistoryStore* open = store(&why);
    QStringList list;
    std::vector<principals::Principal> all;
    if (open) {
        // A listing failure replaces the error text; the list then comes back empty.
        if (const Result<void> listed = history::PrincipalStore(*open).list(&all); !listed)
            why = listed.message();
    }
    for (const principals::Principal& p : all)
        list.append(p.name);
    if (error)
        *error = why;
    return list;
}

std::optional<principals::Principal> PrincipalDirectory::find(const QString& name, QString* error)
{
    QString why;
    std::optional<principals::Principal> found;
    if (history::HistoryStore* open = store(&why)) {
        if (const Result<void> read = history::PrincipalStore(*open).find(name, &found); !read)
            why = read.message();
    }
    // On success the error is set empty, which clears any earlier message the caller held.
    if (error)
        *error = why;
    return found;
}

} // namespace tarvex::gui
