#pragma once

#include "HistoryConnection.h"

#include <QString>
#include <QStringList>

class QSqlDatabase;

namespace tarvex::history {

// The history's tables and their forward migrations. Version 1: the issued proformas and the tariffs
// copies they were computed from (each copy once, by its SHA-256). Version 2: the second currency with its
// locked rate, the state of the final D/A, and the final D/A lines. Version 3: the principals and their
// agreed rules. Version 4: the call digests the accuracy reads.
class HistorySchema final
{
public:
    static constexpr int Latest = 4;

    // The statements that take a store from `version` - 1 to `version` in `driver`'s dialect.
    static QStringList migration(int version, HistoryConnection::Driver driver);
    // The version of an open store; 0 when it has no version table yet. -1, with `error`, when it cannot be
    // read.
    static int version(const QSqlDatabase& database, QString* error);
    // Brings an open store to Latest inside the caller's transaction; false, with `error`, when a
    // statement failed or the store is of a later version than Latest.
    static bool migrate(QSqlDatabase& database, HistoryConnection::Driver driver, int from, QString* error);
};

} // namespace tarvex::history
