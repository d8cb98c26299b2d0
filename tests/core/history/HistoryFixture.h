#pragma once

#include "history/HistoryConnection.h"
#include "history/IssuedProforma.h"

#include <QString>

namespace tarvex::history::test {

// A small issued proforma: two sections with three fees, its sheet lines and a tariffs copy of its own.
IssuedProforma sampleIssued(const QString& vessel, const QString& operatorName, const QDateTime& issuedAt);

// The PostgreSQL server given to the tests by TARVEX_TEST_PG ("postgresql://USER@localhost:PORT/DB?host=
// /socket/folder"); nothing when the tests run without one.
std::optional<HistoryConnection> testPostgres();

} // namespace tarvex::history::test
