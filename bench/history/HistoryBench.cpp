// The history's two costs that users feel: recording one issued proforma (one transaction, flushed to disk)
// and listing 10 000 issued proformas. On an SQLite file always; on PostgreSQL when TARVEX_TEST_PG names a
// server (tests/core/history/with-postgres.sh runs this program with one).

#include "HistoryFixture.h"

#include "history/HistoryRows.h"
#include "history/HistoryStore.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimeZone>

#include <benchmark/benchmark.h>

#include <optional>

namespace {

using namespace tarvex::history;

// Rows the listing benchmark expects: fill copies the first record for i = 2 to 10 000, which with
// the first gives 10 000, and listAll marks the run failed on any other count.
constexpr int kListed = 10000;

// A record of the size of a real one: a proforma of about 90 lines.
IssuedProforma benchIssued(int n)
{
    // Each call takes the fixture's sample with vessel "Vessel n" and the current UTC time, so
    // consecutive records in recordOne differ by vessel name.
    IssuedProforma issued = test::sampleIssued(QStringLiteral("Vessel %1").arg(n), QStringLiteral("ana"),
                                               QDateTime::currentDateTimeUtc());
    // Ninety lines of about 47 characters each add some 4 200 characters to the issued text; this
    // building runs inside the timed loop of recordOne.
    for (int i = 0; i < 90; ++i)
        issued.issuedText += QStringLiteral("  Tariff %1 for the operation   = 1234.56 Euro\n").arg(i);
    return issued;
}

// An empty result counts as no server configured, and both benchmarks skip on it; the SQLite file
// lives in the caller's temporary folder and goes with it.
std::optional<HistoryConnection> connectionFor(bool postgres, const QTemporaryDir& folder)
{
    if (!postgres)
        return HistoryConnection::sqlite(folder.filePath(QStringLiteral("history.sqlite")));
    return test::testPostgres();
}

// A fresh store: an SQLite file of its own, or the server's tables emptied.
bool freshStore(const HistoryConnection& connection, HistoryStore& store)
{
    // Only PostgreSQL needs emptying, since each SQLite file is new in its own temporary folder.
    // The inner block destroys the handle before removeDatabase, so no copy of the connection is
    // still in use when it is removed.
    if (connection.driver == HistoryConnection::Driver::Postgres) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench"));
            db.setHostName(connection.host);
            db.setPort(connection.port);
            db.setDatabaseName(connection.database);
            db.setUserName(connection.user);
            if (!db.open())
                return false;
            QSqlQuery query(db);
            // Keeps the server quiet about tables that DROP IF EXISTS does not find; CASCADE also
            // drops dependent objects, so the store's open afterwards meets none of an earlier
            // run's schema.
            query.exec(QStringLiteral("SET client_min_messages = warning"));
            query.exec(QStringLiteral("DROP TABLE IF EXISTS call_digest, principal_rule, principal, "
                                      "final_line, issued_proforma, tariffs_copy, schema_version CASCADE"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    }
    return store.open(connection).ok();
}

void recordOne(benchmark::State& state, bool postgres)
{
    QTemporaryDir folder;
    const auto connection = connectionFor(postgres, folder);
    HistoryStore store;
    if (!connection || !freshStore(*connection, store)) {
        state.SkipWithError("no PostgreSQL server (TARVEX_TEST_PG)");
        return;
    }
    int n = 0;
    // A failing record marks the benchmark skipped, but the loop still runs to its end.
    for (auto _ : state) {
        IssuedProforma issued = benchIssued(++n);
        if (!store.record(issued).ok())
            state.SkipWithError("record failed");
    }
}

// Copies the first record until there are kListed, in one transaction past the store (filling the store
// record by record would measure the disk's flushes 10 000 times).
bool fill(const HistoryConnection& connection)
{
    bool ok = false;
    {
        // A connection of its own named "fill", apart from the store's; the SQLite driver ignores
        // host, port and user, so setting them for both drivers changes nothing there.
        QSqlDatabase db = QSqlDatabase::addDatabase(connection.driver == HistoryConnection::Driver::Sqlite
                                                        ? QStringLiteral("QSQLITE")
                                                        : QStringLiteral("QPSQL"),
                                                    QStringLiteral("fill"));
        db.setDatabaseName(connection.driver == HistoryConnection::Driver::Sqlite ? connection.sqliteFile
                                                                                  : connection.database);
        db.setHostName(connection.host);
        db.setPort(connection.port);
        db.setUserName(connection.user);
        if (db.open() && db.transaction()) {
            QSqlQuery query(db);
            // Each insert copies every column of row 1, the record listAll stores first, changing
            // only issued_at and vessel; this relies on the fresh store giving that record id 1.
            query.prepare(QStringLiteral(
                "INSERT INTO issued_proforma (issued_at, operator_name, agency, vessel, call_period, "
                "profile_name, "
                "profile_path, tariffs_path, tariffs_sha256, estimate_json, issued_text, grand_total_cents, "
                "currency, method, state) SELECT ?, operator_name, agency, ?, call_period, profile_name, "
                "profile_path, tariffs_path, tariffs_sha256, estimate_json, issued_text, grand_total_cents, "
                "currency, "
                "method, state FROM issued_proforma WHERE id = 1"));
            // Timestamps step one hour per copy: i = 2 gives the start plus 2 hours, i = 10 000
            // the start plus 10 000 hours, about 417 days.
            const QDateTime start(QDate(2020, 1, 1), QTime(0, 0), QTimeZone::utc());
            ok = true;
            // Stops at the first failed insert; the commit still runs, and ok ends false if either
            // an insert or the commit failed.
            for (int i = 2; i <= kListed && ok; ++i) {
                query.addBindValue(HistoryRows::instantText(start.addSecs(qint64(i) * 3600)));
                query.addBindValue(QStringLiteral("Vessel %1").arg(i));
                ok = query.exec();
            }
            ok = db.commit() && ok;
        }
    }
    // Runs after db has gone out of scope, so the named connection can be removed.
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    return ok;
}

void listAll(benchmark::State& state, bool postgres)
{
    QTemporaryDir folder;
    const auto connection = connectionFor(postgres, folder);
    HistoryStore store;
    if (!connection || !freshStore(*connection, store)) {
        state.SkipWithError("no PostgreSQL server (TARVEX_TEST_PG)");
        return;
    }
    // The single record made through the store is the template fill copies; both reach the same
    // database through the connection made above.
    IssuedProforma first = benchIssued(1);
    if (!store.record(first).ok() || !fill(*connection)) {
        state.SkipWithError("filling the store failed");
        return;
    }
    std::vector<IssuedSummary> rows;
    for (auto _ : state) {
        // The size check requires exactly kListed rows, so a list that returned fewer or more
        // marks the run skipped.
        if (!store.list({}, &rows).ok() || rows.size() != std::size_t(kListed))
            state.SkipWithError("list failed");
        benchmark::DoNotOptimize(rows.data());
    }
    // Items are rows returned, 10 000 per iteration, so the rate reads as rows listed per second.
    state.SetItemsProcessed(state.iterations() * kListed);
}

// Each benchmark runs on SQLite and on PostgreSQL; the PostgreSQL cases skip with an error when no
// server is configured.
BENCHMARK_CAPTURE(recordOne, sqlite, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(recordOne, postgres, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(listAll, sqlite, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(listAll, postgres, true)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt's SQL driver plugins are loaded through the application object, so it exists before any
    // benchmark opens a database.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
