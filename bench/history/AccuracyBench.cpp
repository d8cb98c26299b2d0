// The estimate accuracy over 10 000 closed final D/As, read from the store and computed, grouped by month
// (what the History window's "Accuracy" page and `tarvex-cli history accuracy --by month` cost) and by
// vessel type. On an SQLite
// file always; on PostgreSQL when TARVEX_TEST_PG names a server (tests/core/history/with-postgres.sh runs
// this program with one).

#include "HistoryFixture.h"

#include "history/CallDigest.h"
#include "history/EstimateAccuracy.h"
#include "history/HistoryRows.h"
#include "history/HistoryStore.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimeZone>

#include <benchmark/benchmark.h>

#include <optional>

namespace {

using namespace tarvex::history;
using tarvex::Result;

// The number of closed records: the first one, recorded through the store, plus kClosed − 1 copies
// made by fill.
constexpr int kClosed = 10000;

// A record of the size of a real one: an estimate of about 60 variables and 90 proforma lines, 12 final
// lines in 6 sections.
IssuedProforma benchIssued()
{
    IssuedProforma issued = test::sampleIssued(QStringLiteral("Vessel 1"), QStringLiteral("ana"),
                                               QDateTime(QDate(2020, 1, 1), QTime(0, 0), QTimeZone::utc()));
    QJsonObject variables;
    for (int i = 0; i < 60; ++i)
        variables.insert(QStringLiteral("efVariable%1").arg(i), QStringLiteral("%1.25").arg(i * 37));
    QJsonArray lines = issued.estimate.value(QStringLiteral("proforma")).toArray();
    for (int i = 0; i < 90; ++i) {
        lines.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("I")},
                                 {QStringLiteral("text"),
                                  QStringLiteral("  T%1  Tariff %1 for the operation   = 1234.56").arg(i)}});
        issued.issuedText += QStringLiteral("  Tariff %1 for the operation   = 1234.56 Euro\n").arg(i);
    }
    issued.estimate.insert(QStringLiteral("variables"), variables);
    issued.estimate.insert(QStringLiteral("proforma"), lines);
    issued.estimate.insert(QStringLiteral("vesselType"), QStringLiteral("B.Carrier <mer>"));
    return issued;
}

std::vector<FinalLine> benchFinal()
{
    std::vector<FinalLine> lines;
    // i / 2 puts two lines in each of sections 0 to 5. The second amount exceeds the first by 100
    // × i, so i = 11 gives 155000 and 156100.
    for (int i = 0; i < 12; ++i)
        lines.push_back(FinalLine{QStringLiteral("C%1").arg(i),
                                  i / 2,
                                  QStringLiteral("Fee %1").arg(i),
                                  qint64(100000 + i * 5000),
                                  qint64(100000 + i * 5100),
                                  {},
                                  false});
    return lines;
}

// An SQLite file in the benchmark's temporary folder, or the server from test::testPostgres; an
// empty result there makes the PostgreSQL runs skip.
std::optional<HistoryConnection> connectionFor(bool postgres, const QTemporaryDir& folder)
{
    if (!postgres)
        return HistoryConnection::sqlite(folder.filePath(QStringLiteral("history.sqlite")));
    return test::testPostgres();
}

// A named Qt connection separate from the store's own, for statements the store offers no call
// for; the SQLite file path goes where a server database name would.
QSqlDatabase rawDatabase(const HistoryConnection& connection, const QString& name)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(connection.driver == HistoryConnection::Driver::Sqlite
                                                    ? QStringLiteral("QSQLITE")
                                                    : QStringLiteral("QPSQL"),
                                                name);
    db.setDatabaseName(connection.driver == HistoryConnection::Driver::Sqlite ? connection.sqliteFile
                                                                              : connection.database);
    db.setHostName(connection.host);
    db.setPort(connection.port);
    db.setUserName(connection.user);
    return db;
}

// A fresh store: an SQLite file of its own, or the server's tables emptied.
bool freshStore(const HistoryConnection& connection, HistoryStore& store, QString* error)
{
    // On PostgreSQL the tables of an earlier run are dropped, with CASCADE covering those that
    // depend on them, so the store opens on an empty server. An SQLite file is already new in its
    // temporary folder.
    if (connection.driver == HistoryConnection::Driver::Postgres) {
        {
            QSqlDatabase db = rawDatabase(connection, QStringLiteral("bench"));
            if (!db.open()) {
                *error = db.lastError().text();
                return false;
            }
            QSqlQuery query(db);
            // Quiets the notices that DROP TABLE IF EXISTS gives for absent tables.
            query.exec(QStringLiteral("SET client_min_messages = warning"));
            query.exec(QStringLiteral("DROP TABLE IF EXISTS call_digest, principal_rule, principal, "
                                      "final_line, issued_proforma, tariffs_copy, "
                                      "schema_version CASCADE"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    }
    const Result<void> opened = store.open(connection);
    *error = opened.message();
    return opened.ok();
}

// Copies the first record and its final lines until there are kClosed, an hour apart and with finals that
// vary, in one transaction past the store.
bool fill(const HistoryConnection& connection)
{
    // Every statement runs on one raw connection in one transaction. The INSERT … SELECT copies
    // record id 1, so the first record must hold that id.
    bool ok = false;
    {
        QSqlDatabase db = rawDatabase(connection, QStringLiteral("fill"));
        if (db.open() && db.transaction()) {
            QSqlQuery query(db);
            query.prepare(QStringLiteral(
                "INSERT INTO issued_proforma (issued_at, operator_name, agency, vessel, call_period, "
                "profile_name, "
                "profile_path, tariffs_path, tariffs_sha256, estimate_json, issued_text, grand_total_cents, "
                "currency, method, state) SELECT ?, operator_name, agency, ?, call_period, profile_name, "
                "profile_path, tariffs_path, tariffs_sha256, estimate_json, issued_text, grand_total_cents, "
                "currency, "
                "method, state FROM issued_proforma WHERE id = 1"));
            const QDateTime start(QDate(2020, 1, 1), QTime(0, 0), QTimeZone::utc());
            ok = true;
            // Record i is issued i hours after the start, so i = 2 gives 02:00 on the first day;
            // each copy also gets its own vessel name.
            for (int i = 2; i <= kClosed && ok; ++i) {
                query.addBindValue(HistoryRows::instantText(start.addSecs(qint64(i) * 3600)));
                query.addBindValue(QStringLiteral("Vessel %1").arg(i));
                ok = query.exec();
            }
            // Every copy gets the first record's final lines, with the final amount moved by (id %
            // 7) × 1000 − 3000 cents. Id 7 gives −3000 and id 13 gives +3000, so the variance
            // differs between records.
            ok =
                ok &&
                query.exec(QStringLiteral(
                    "INSERT INTO final_line (proforma_id, position, code, section, description, "
                    "proforma_cents, final_cents, remark, added) SELECT p.id, l.position, l.code, l.section, "
                    "l.description, l.proforma_cents, l.final_cents + (p.id % 7) * 1000 - 3000, l.remark, "
                    "l.added FROM issued_proforma p CROSS JOIN final_line l WHERE p.id > 1 AND "
                    "l.proforma_id = 1"));
            // The copies' digests, as a store brought forward from before them writes them.
            QString error;
            ok = ok && CallDigests::fillMissing(db, &error);
            // commit is evaluated first, so it always runs; the result is true only if it and
            // every step before it succeeded.
            ok = db.commit() && ok;
        }
    }
    // Runs after the block, once db and query are gone.
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    return ok;
}

// Everything before the loop is untimed setup: a fresh store, the first record with its final
// lines closed, then the copies. Each iteration reads every closed record from the store and
// computes the report by the chosen grouping. A read that fails, or returns other than kClosed
// calls, marks the run as failed.
void accuracy(benchmark::State& state, bool postgres, AccuracyReport::Grouping grouping)
{
    QTemporaryDir folder;
    const auto connection = connectionFor(postgres, folder);
    HistoryStore store;
    if (!connection) {
        state.SkipWithError("no PostgreSQL server (TARVEX_TEST_PG)");
        return;
    }
    QString error;
    if (!freshStore(*connection, store, &error)) {
        const std::string why = "cannot open the store: " + error.toStdString();
        state.SkipWithError(why.c_str());
        return;
    }
    IssuedProforma first = benchIssued();
    // The calls short-circuit, so the first failure stops the rest; first.id is read only after
    // record has stored the first record.
    if (!store.record(first).ok() || !store.saveFinal(first.id, benchFinal()).ok() ||
        !store.closeFinal(first.id).ok() || !fill(*connection)) {
        state.SkipWithError("filling the store failed");
        return;
    }
    for (auto _ : state) {
        AccuracyInput input;
        if (!store.accuracy({}, &input).ok() || input.calls.size() != std::size_t(kClosed))
            state.SkipWithError("accuracy failed");
        const AccuracyReport report = AccuracyReport::compute(input, {}, grouping, 10);
        benchmark::DoNotOptimize(report.summary.meanAbsVariancePercent);
    }
    // Items are records, kClosed per iteration, so the rate is records per second.
    state.SetItemsProcessed(state.iterations() * kClosed);
}

using Grouping = AccuracyReport::Grouping;
// Each capture passes the driver choice and the grouping; the PostgreSQL variants skip themselves
// when no server is named.
BENCHMARK_CAPTURE(accuracy, sqlite_by_month, false, Grouping::Month)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(accuracy, postgres_by_month, true, Grouping::Month)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(accuracy, sqlite_by_vessel_type, false, Grouping::VesselType)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(accuracy, postgres_by_vessel_type, true, Grouping::VesselType)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt's SQL drivers need a QCoreApplication before any connection is made.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
