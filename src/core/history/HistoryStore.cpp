/*
 * Keeps one named Qt SQL connection to the history and runs every read and write through it. open
 * chooses the SQLite or PostgreSQL driver, connects and brings the schema forward. Each write
 * (record, updateFinal, saveFinal, closeFinal) starts a transaction with begin, runs the
 * statements of HistoryRows and CallDigests, and ends with commit, or with rollback through fail
 * on any error. Reads (list, load, finalLines, accuracy) run outside any transaction and need only
 * an open store. The connection name is the shared state: close removes it, and each method looks
 * the database up from it anew.
 */
#include "HistoryStore.h"

#include "AccuracyRows.h"
#include "CallDigest.h"
#include "HistoryRows.h"
#include "HistorySchema.h"
#include "common/Clock.h"

#include "common/Money.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

namespace tarvex::history {
namespace {

using Driver = HistoryConnection::Driver;

QString newConnectionName()
{
    // Qt keeps connections in a process-wide table by name; the atomic counter gives each store
    // its own name, so two stores never share or remove each other's connection.
    static std::atomic<int> counter{0};
    return QStringLiteral("tarvex-history-") + QString::number(++counter);
}

Result<void> driverMissing(const QString& driverName)
{
    // The message lists the drivers Qt did find, so the user sees what is installed.
    return Result<void>::failure(QStringLiteral("The Qt SQL driver ") + driverName +
                                 QStringLiteral(" is not installed (available: ") +
                                 QSqlDatabase::drivers().join(QStringLiteral(", ")) + QLatin1Char(')'));
}

} // namespace

HistoryStore::HistoryStore() = default;

HistoryStore::~HistoryStore()
{
    // Closing here removes the named connection from Qt's table when the store goes away.
    close();
}

QSqlDatabase HistoryStore::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

bool HistoryStore::isOpen() const
{
    return !m_connectionName.isEmpty() && database().isOpen();
}

void HistoryStore::close()
{
    if (m_connectionName.isEmpty())
        return;
    {
        // The handle lives only inside this block, so it is gone before removeDatabase, which
        // expects no handle to the connection to remain.
        QSqlDatabase db = database();
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    // With the name cleared, isOpen is false and a second close does nothing.
    m_connectionName.clear();
}

Result<void> HistoryStore::open(const HistoryConnection& connection)
{
    // Any earlier connection is closed first, so opening again replaces it.
    close();
    const QString driverName =
        connection.driver == Driver::Sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL");
    if (!QSqlDatabase::isDriverAvailable(driverName))
        return driverMissing(driverName);
    if (connection.driver == Driver::Sqlite &&
        (connection.sqliteFile.isEmpty() || QFileInfo(connection.sqliteFile).isDir()))
        return Result<void>::failure(QStringLiteral("No history file named"));
    QString password;
    QString error;
    // The password is read before a connection is added, so an unreadable password file leaves the
    // store closed with no connection to clean up.
    if (connection.driver == Driver::Postgres && !connection.password(&password, &error))
        return Result<void>::failure(error);

    m_driver = connection.driver;
    m_name = connection.describe();
    m_connectionName = newConnectionName();
    QSqlDatabase db = QSqlDatabase::addDatabase(driverName, m_connectionName);
    if (connection.driver == Driver::Sqlite) {
        db.setDatabaseName(connection.sqliteFile);
        // Another writer holds the file for the length of one record: wait for it rather than fail.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    } else {
        db.setHostName(connection.host);
        db.setPort(connection.port);
        db.setDatabaseName(connection.database);
        db.setUserName(connection.user);
        if (!password.isEmpty())
            db.setPassword(password);
    }
    if (!db.open()) {
        const QString why = db.lastError().text();
        // The local handle is dropped before close so that removeDatabase finds no handle in use.
        db = QSqlDatabase();
        close();
        return Result<void>::failure(QStringLiteral("Cannot open the history ") + connection.describe() +
                                     QStringLiteral(": ") + why);
    }
    if (connection.driver == Driver::Sqlite) {
        QSqlQuery pragma(db);
        // SQLite enforces REFERENCES and ON DELETE CASCADE only while foreign_keys is on, and that
        // setting belongs to the connection, so it is set on every open.
        pragma.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    }

    // The handle is dropped for the same reason: bringForward may close the store on failure.
    db = QSqlDatabase();
    if (Result<void> migrated = bringForward(); !migrated) {
        close();
        return migrated;
    }
    return {};
}

Result<void> HistoryStore::bringForward()
{
    QSqlDatabase db = database();
    QString error;
    // A store of the current version is only read, so a user who may only read it can still list it.
    m_versionAtOpen = HistorySchema::version(db, &error);
    if (m_versionAtOpen < 0)
        return Result<void>::failure(error);
    // A store already at Latest returns without a transaction or any write.
    if (m_versionAtOpen == HistorySchema::Latest)
        return {};
    if (Result<void> started = begin(); !started)
        return started;
    if (m_driver == Driver::Postgres) {
        // Two programs opening a new shared store at once must not both create its tables.
        QSqlQuery lock(db);
        // The advisory lock lasts until this transaction ends, and every program uses the same
        // key, so a second opener waits here and then finds the store already migrated.
        if (!lock.exec(QStringLiteral("SELECT pg_advisory_xact_lock(7319001)")))
            return fail(QStringLiteral("Cannot lock the history"), lock.lastError().text());
    }
    // Read again inside the transaction: another program may have brought it forward meanwhile.
    const int version = HistorySchema::version(db, &error);
    // Whether the version read or a migration failed, the transaction is rolled back, so a
    // half-migrated schema is never committed.
    if (version < 0 || !HistorySchema::migrate(db, m_driver, version, &error)) {
        rollback();
        return Result<void>::failure(error);
    }
    return commit();
}

QString HistoryStore::beginStatement() const
{
    // IMMEDIATE takes SQLite's write lock at once, so two writers queue instead of failing midway.
    return m_driver == Driver::Sqlite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
}

Result<void> HistoryStore::checkWritable()
{
    const auto refused = [this](const QString& why) {
        return Result<void>::failure(QStringLiteral("The history ") + m_name +
                                     QStringLiteral(" cannot be written: ") + why);
    };
    if (!isOpen())
        return Result<void>::failure(QStringLiteral("The history is not open"));
    QSqlQuery query(database());
    // The probe runs inside a transaction that is always rolled back, so nothing it does is kept.
    if (!query.exec(beginStatement()))
        return refused(query.lastError().text());
    bool ok = false;
    if (m_driver == Driver::Sqlite) {
        // A change that SQLite writes to the file (its lock, journal and page), never committed.
        ok = query.exec(QStringLiteral("UPDATE schema_version SET version = version"));
    } else {
        // On PostgreSQL the server is asked instead: the right to insert into issued_proforma, all
        // three rights on final_line, and a session that is not read-only must all hold.
        ok = query.exec(QStringLiteral("SELECT has_table_privilege('issued_proforma', 'INSERT') AND "
                                       "has_table_privilege('final_line', 'INSERT, UPDATE, DELETE') AND "
                                       "current_setting('transaction_read_only') = 'off'")) &&
             query.next();
        // A false answer means the store can be read but not written; a failed query falls through
        // to the driver's error below.
        if (ok && !query.value(0).toBool()) {
            query.finish();
            rollback();
            return refused(QStringLiteral("this user may only read it"));
        }
    }
    const QString why = query.lastError().text();
    query.finish();
    rollback();
    return ok ? Result<void>{} : refused(why);
}

Result<void> HistoryStore::begin()
{
    if (!isOpen())
        return Result<void>::failure(QStringLiteral("The history is not open"));
    QSqlQuery query(database());
    if (!query.exec(beginStatement()))
        return Result<void>::failure(QStringLiteral("Cannot start a transaction in the history ") + m_name +
                                     QStringLiteral(": ") + query.lastError().text());
    return {};
}

Result<void> HistoryStore::commit()
{
    QSqlQuery query(database());
    // A failed COMMIT is followed by ROLLBACK, so the connection is not left inside a transaction
    // when the next begin runs.
    if (!query.exec(QStringLiteral("COMMIT"))) {
        const QString why = query.lastError().text();
        rollback();
        return Result<void>::failure(QStringLiteral("Cannot write the history ") + m_name +
                                     QStringLiteral(": ") + why);
    }
    return {};
}

void HistoryStore::rollback()
{
    QSqlQuery query(database());
    // The result of ROLLBACK is not checked; callers report the first error instead.
    query.exec(QStringLiteral("ROLLBACK"));
}

Result<void> HistoryStore::fail(const QString& what, const QString& driverText)
{
    // Used for errors after begin: rolls back, then joins the two texts, as in "Cannot record the
    // proforma: " followed by the driver's text.
    rollback();
    return Result<void>::failure(what + QStringLiteral(": ") + driverText);
}

void HistoryStore::runHook() const
{
    // The hook runs while a write transaction is open: after the tariffs copy is written in
    // record, and after the lines are read in updateFinal.
    if (m_hook)
        m_hook();
}

Result<void> HistoryStore::record(IssuedProforma& issued)
{
    // An unset time gets the clock's current instant. Any time is then converted to UTC, so it is
    // stored in the sortable form of instantText.
    if (!issued.issuedAt.isValid())
        issued.issuedAt = Clock::nowUtc();
    issued.issuedAt = issued.issuedAt.toUTC();
    // The hash is computed here from the bytes, so the stored key always matches the stored copy.
    issued.tariffsSha256 = sha256Hex(issued.tariffsCopy);
    if (Result<void> started = begin(); !started)
        return started;
    QSqlDatabase db = database();
    QSqlQuery query(db);
    // Each tariffs file's bytes are kept once, however many proformas were computed from them.
    query.prepare(QStringLiteral("INSERT INTO tariffs_copy (sha256, bytes) VALUES (?, ?) "
                                 "ON CONFLICT (sha256) DO NOTHING"));
    query.addBindValue(issued.tariffsSha256);
    query.addBindValue(issued.tariffsCopy);
    if (!query.exec())
        return fail(QStringLiteral("Cannot record the proforma"), query.lastError().text());
    runHook();
    qint64 id = 0;
    QString error;
    // The proforma row and its call digest are written in the same transaction; if either fails,
    // nothing of the record remains.
    if (!HistoryRows::insertIssued(db, m_driver, issued, &id, &error) ||
        !CallDigests::insert(db, id, CallDigest::ofIssued(issued), &error))
        return fail(QStringLiteral("Cannot record the proforma"), error);
    if (Result<void> done = commit(); !done)
        return done;
    // The id is set only after the commit succeeds, so after a failure `issued` keeps its former
    // id.
    issued.id = id;
    return {};
}

Result<void> HistoryStore::list(const HistoryFilter& filter, std::vector<IssuedSummary>* rows) const
{
    // Cleared first, so a failure or a closed store returns no rows left over from an earlier
    // call.
    rows->clear();
    if (!isOpen())
        return Result<void>::failure(QStringLiteral("The history is not open"));
    QSqlQuery query(database());
    if (!HistoryRows::selectList(query, filter, rows))
        return Result<void>::failure(QStringLiteral("Cannot list the history: ") + query.lastError().text());
    return {};
}

Result<void> HistoryStore::load(qint64 id, IssuedProforma* issued) const
{
    if (!isOpen())
        return Result<void>::failure(QStringLiteral("The history is not open"));
    QSqlQuery query(database());
    QString error;
    if (!HistoryRows::selectIssued(query, id, issued, &error))
        return Result<void>::failure(error, error == HistoryRows::unknown(id) ? FailureKind::NotFound
                                                                              : FailureKind::Failed);
    return {};
}

Result<void> HistoryStore::finalLines(qint64 id, std::vector<FinalLine>* lines) const
{
    IssuedProforma issued;
    // load both confirms the id, so an unknown id gives NotFound, and supplies the estimate for
    // the fallback below.
    if (Result<void> loaded = load(id, &issued); !loaded)
        return loaded;
    QSqlQuery query(database());
    if (!HistoryRows::selectFinalLines(query, id, lines))
        return Result<void>::failure(QStringLiteral("Cannot read the final D/A: ") +
                                     query.lastError().text());
    // A proforma with no saved final lines gets lines built from its estimate; nothing is written.
    if (lines->empty())
        *lines = FinalLines::fromEstimate(issued.estimate);
    return {};
}

// Must run inside a transaction started by begin. It rolls back on every failure, so callers only
// return its result.
Result<void> HistoryStore::lockOpenFinal(qint64 id)
{
    QSqlQuery query(database());
    QString state;
    // FOR UPDATE makes a second writer of the same final D/A wait on PostgreSQL; SQLite's BEGIN IMMEDIATE
    // already holds the whole file.
    if (!HistoryRows::selectState(query, id, &state, m_driver == Driver::Postgres)) {
        const QString why = query.lastError().text();
        rollback();
        // An empty driver error means the SELECT ran but found no row, which is an unknown id.
        if (why.isEmpty())
            return Result<void>::failure(HistoryRows::unknown(id), FailureKind::NotFound);
        return Result<void>::failure(QStringLiteral("Cannot read the history: ") + why);
    }
    if (state == QLatin1String("closed")) {
        rollback();
        return Result<void>::failure(
            QStringLiteral("The final D/A of issued proforma %1 is closed and cannot change").arg(id),
            FailureKind::Refused);
    }
    return {};
}

Result<void> HistoryStore::updateFinal(qint64 id, const FinalChange& change, std::vector<FinalLine>* written)
{
    if (Result<void> started = begin(); !started)
        return started;
    if (Result<void> open = lockOpenFinal(id); !open)
        return open;
    QSqlDatabase db = database();
    QSqlQuery query(db);
    std::vector<FinalLine> lines;
    if (!HistoryRows::selectFinalLines(query, id, &lines))
        return fail(QStringLiteral("Cannot read the final D/A"), query.lastError().text());
    // This is the same fallback as in finalLines, so the first change of a final D/A starts from
    // the estimate's lines.
    if (lines.empty()) {
        IssuedProforma issued;
        QString error;
        if (!HistoryRows::selectIssued(query, id, &issued, &error)) {
            rollback();
            return Result<void>::failure(error);
        }
        lines = FinalLines::fromEstimate(issued.estimate);
    }
    runHook();
    QString refusal;
    // `change` edits the lines in place; a refusal rolls back, so nothing is written and its text
    // is returned as Refused.
    if (!change(lines, &refusal)) {
        rollback();
        return Result<void>::failure(refusal, FailureKind::Refused);
    }
    // The lines are replaced as a whole: every row is deleted and the new list inserted with
    // positions from 0, so removed lines disappear and the order follows the vector.
    query.prepare(QStringLiteral("DELETE FROM final_line WHERE proforma_id = ?"));
    query.addBindValue(id);
    if (!query.exec())
        return fail(QStringLiteral("Cannot save the final D/A"), query.lastError().text());
    if (!HistoryRows::insertFinalLines(query, id, lines))
        return fail(QStringLiteral("Cannot save the final D/A"), query.lastError().text());
    if (Result<void> done = commit(); !done)
        return done;
    // `written` may be null; it receives the lines only after a successful commit.
    if (written)
        *written = std::move(lines);
    return {};
}

Result<void> HistoryStore::saveFinal(qint64 id, const std::vector<FinalLine>& lines)
{
    // Replaces every stored line with `lines`, and through lockOpenFinal is still refused once the
    // final D/A is closed.
    return updateFinal(id, [&lines](std::vector<FinalLine>& stored, QString*) {
        stored = lines;
        return true;
    });
}

Result<void> HistoryStore::closeFinal(qint64 id)
{
    if (Result<void> started = begin(); !started)
        return started;
    QSqlQuery query(database());
    // Closing an already closed proforma still matches its row, so it succeeds again.
    query.prepare(QStringLiteral("UPDATE issued_proforma SET state = 'closed' WHERE id = ?"));
    query.addBindValue(id);
    if (!query.exec())
        return fail(QStringLiteral("Cannot close the final D/A"), query.lastError().text());
    // No affected row means there is no proforma with that id.
    if (query.numRowsAffected() != 1) {
        rollback();
        return Result<void>::failure(HistoryRows::unknown(id), FailureKind::NotFound);
    }
    // The digest's closed flag changes in the same transaction as the proforma's state, so the two
    // cannot disagree after a commit.
    if (QString error; !CallDigests::close(database(), id, &error))
        return fail(QStringLiteral("Cannot close the final D/A"), error);
    return commit();
}

Result<void> HistoryStore::accuracy(const AccuracyFilter& filter, AccuracyInput* input) const
{
    *input = {};
    if (!isOpen())
        return Result<void>::failure(QStringLiteral("The history is not open"));
    QString error;
    if (!AccuracyRows::select(database(), filter, input, &error))
        return Result<void>::failure(QStringLiteral("Cannot read the history: ") + error);
    return {};
}

QString IssuedSummary::secondTotalText() const
{
    if (!secondCurrency)
        return {};
    // The grand total is converted at the rate locked at issue; when times gives no amount, the
    // text starts at the currency code, followed by "at" and the rate.
    const std::optional<Money> converted = Money(grandTotalCents).times(secondCurrency->rate());
    return (converted ? converted->text() + QLatin1Char(' ') : QString()) + secondCurrency->code() +
           QStringLiteral(" at ") + secondCurrency->rateText();
}

} // namespace tarvex::history
