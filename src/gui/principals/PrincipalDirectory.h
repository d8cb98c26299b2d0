#pragma once

#include "history/HistoryConnection.h"
#include "history/HistoryStore.h"
#include "principals/Principal.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tarvex::gui {

// The principals as the windows reach them: the history's store (the settings' connection, or one set by
// tests), opened at the first use and kept open.
class PrincipalDirectory final
{
public:
    explicit PrincipalDirectory(QString dataFolder) : m_dataFolder(std::move(dataFolder)) {}
    PrincipalDirectory(const PrincipalDirectory&) = delete;
    PrincipalDirectory& operator=(const PrincipalDirectory&) = delete;

    void setConnection(const history::HistoryConnection& connection);
    // The open store; nothing, with `error`, when it cannot be opened.
    history::HistoryStore* store(QString* error);

    // The principals' names by name; empty (with `error` set) when the store cannot be read.
    QStringList names(QString* error = nullptr);
    // The principal of that name, letter case ignored; nothing when there is none or the store fails.
    std::optional<principals::Principal> find(const QString& name, QString* error = nullptr);

private:
    QString m_dataFolder;
    std::optional<history::HistoryConnection> m_connection;
    history::HistoryStore m_store;
};

} // namespace tarvex::gui
