#pragma once

#include "EstimateAccuracy.h"
#include "FinalLine.h"
#include "HistoryConnection.h"
#include "IssuedProforma.h"

#include "common/Result.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QSqlDatabase;

namespace tarvex::history {

// What the list shows of an issued proforma (no tariffs copy, no estimate).
struct IssuedSummary
{
    qint64 id = 0;
    QDateTime issuedAt;
    QString operatorName;
    QString agency;
    QString vessel;
    QString callPeriod;
    QString profileName;
    qint64 grandTotalCents = 0;
    QString currency;
    std::optional<proforma::SecondCurrency> secondCurrency;
    // The grand total in the second currency at its locked rate, as the lists show it: "15617.43 USD at
    // 1.0875"; empty without one.
    QString secondTotalText() const;
    IssueMethod method = IssueMethod::Cli;
    IssuedProforma::State state = IssuedProforma::State::Open;
};

// The list's filter; an empty field does not filter.
struct HistoryFilter
{
    enum class Order { NewestFirst, OldestFirst, Vessel, Operator, GrandTotal };

    QString vessel;            // contains, letter case ignored
    QString operatorName;      // equal, letter case ignored
    std::optional<QDate> from; // issued on or after this day (UTC)
    std::optional<QDate> to;   // issued on or before this day (UTC)
    QString text; // contained in the vessel, operator, agency, profile, call period or proforma text
    Order order = Order::NewestFirst;
    int limit = 0; // 0: all
};

// The record of issued proformas and their final D/As, in an SQLite file or a PostgreSQL database through
// Qt SQL. Every operation returns its outcome: a failure carries the reason (the driver's own text
// included), NotFound for an unknown id, Refused for a closed final D/A.
// The schema carries its version and is brought forward on open. Every write is one transaction:
// a crash or a kill on the way leaves the store as it was. Every query is parameterised.
//
// One store object uses one connection of its own; it is not for use from several threads at once.
// Several processes may write one store at once: SQLite waits for the other writer (up to 10 s),
// PostgreSQL isolates the transactions.
class HistoryStore final
{
public:
    static constexpr int SchemaVersion = 4;

    HistoryStore();
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    // Opens the store and brings its schema to SchemaVersion; an SQLite file is created when missing. A
    // store of a later version than this program knows is refused.
    Result<void> open(const HistoryConnection& connection);
    void close();
    bool isOpen() const;
    // Whether this user may record in the open store: a write is tried in a transaction that is rolled
    // back. Refused with the store's name and the driver's reason.
    Result<void> checkWritable();
    // The store for messages: its file, or "user@host:port/database"; never a password.
    const QString& name() const { return m_name; }
    // The schema version found on open, before any migration (0 for a new store).
    int versionAtOpen() const { return m_versionAtOpen; }

    // Records an issued proforma; sets `issued.id`. The record is written whole or not at all.
    Result<void> record(IssuedProforma& issued);
    Result<void> list(const HistoryFilter& filter, std::vector<IssuedSummary>* rows) const;
    // Loads one issued proforma whole; an unknown id is an error ("No issued proforma 12").
    Result<void> load(qint64 id, IssuedProforma* issued) const;

    // The final D/A lines of an issued proforma: the stored ones, or, before any was saved, the proforma's
    // fee lines without final amounts.
    Result<void> finalLines(qint64 id, std::vector<FinalLine>* lines) const;
    // Changes the final D/A lines in one write transaction: the lines as stored (or the proforma's, before
    // any was saved) are read, `change` edits them and they are written back, with no other writer in
    // between, so two changes at once both count. `change` returns false with a reason to write nothing
    // (the reason is the result's error). Refused once the final D/A is closed. `written`, when given,
    // receives the lines as written.
    using FinalChange = std::function<bool(std::vector<FinalLine>& lines, QString* error)>;
    Result<void> updateFinal(qint64 id, const FinalChange& change, std::vector<FinalLine>* written = nullptr);
    // Replaces the final D/A lines; refused once the final D/A is closed.
    Result<void> saveFinal(qint64 id, const std::vector<FinalLine>& lines);
    // Closes the final D/A: its lines can no longer change.
    Result<void> closeFinal(qint64 id);
    // The closed final D/As the filter keeps, ready for AccuracyReport::compute, and what it left out; read
    // from the call digests, never the stored estimates.
    Result<void> accuracy(const AccuracyFilter& filter, AccuracyInput* input) const;

    // Test seam: called inside every write transaction, after the first statement and before the commit.
    using TransactionHook = std::function<void()>;
    void setTransactionHook(TransactionHook hook) { m_hook = std::move(hook); }

private:
    // The principals and their agreed rules live in the same store, in its transactions.
    friend class PrincipalStore;

    QSqlDatabase database() const;
    Result<void> bringForward();
    QString beginStatement() const;
    Result<void> begin();
    Result<void> commit();
    void rollback();
    Result<void> fail(const QString& what, const QString& driverText);
    void runHook() const;
    // Inside a write transaction: the final D/A's state, the row locked until the commit; fails (after a
    // rollback) for an unknown id or a closed final D/A.
    Result<void> lockOpenFinal(qint64 id);

    QString m_connectionName;
    QString m_name;
    HistoryConnection::Driver m_driver = HistoryConnection::Driver::Sqlite;
    int m_versionAtOpen = 0;
    TransactionHook m_hook;
};

} // namespace tarvex::history
