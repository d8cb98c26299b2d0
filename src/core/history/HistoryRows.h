#pragma once

#include "FinalLine.h"
#include "HistoryConnection.h"
#include "HistoryStore.h"
#include "IssuedProforma.h"

#include <vector>

class QSqlDatabase;
class QSqlQuery;

namespace tarvex::history {

// The history's rows to and from the store's values: every statement of the store with its bound
// parameters. False means the statement failed; the query then holds the driver's error.
class HistoryRows final
{
public:
    static bool insertIssued(QSqlDatabase& database, HistoryConnection::Driver driver,
                             const IssuedProforma& issued, qint64* id, QString* error);
    // The vessel, operator and text filters ignore letter case in every alphabet.
    static bool selectList(QSqlQuery& query, const HistoryFilter& filter, std::vector<IssuedSummary>* rows);
    // False, with `error`, for an unknown id too.
    static bool selectIssued(QSqlQuery& query, qint64 id, IssuedProforma* issued, QString* error);
    // False with no driver error for an unknown id. `lock`: the row stays locked until the transaction
    // ends (PostgreSQL's FOR UPDATE).
    static bool selectState(QSqlQuery& query, qint64 id, QString* state, bool lock = false);
    static bool selectFinalLines(QSqlQuery& query, qint64 id, std::vector<FinalLine>* lines);
    static bool insertFinalLines(QSqlQuery& query, qint64 id, const std::vector<FinalLine>& lines);

    // "No issued proforma 12"
    static QString unknown(qint64 id);
    // The stored form of an instant: "2026-12-17T08:30:00.000Z", which sorts as the instants do.
    static QString instantText(const QDateTime& at);
};

} // namespace tarvex::history
