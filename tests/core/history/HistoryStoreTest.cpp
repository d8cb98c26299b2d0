/*
 * Runs one set of HistoryStore tests on SQLite and, when a server is configured, on PostgreSQL.
 * The tests cover recording and loading proformas, filtering and ordering the list, final D/A
 * lines, migrating a version 1 store, refusing newer versions, and surviving killed or concurrent
 * writers. The crash and concurrency cases start the history_writer helper as separate processes
 * pointed at the same store through uri. rawExec reaches the database past the store to seed old
 * schemas, change the version or drop tables. Each test starts on empty tables: a new SQLite file
 * in its own temporary folder, or PostgreSQL tables dropped in SetUp.
 */
#include "HistoryFixture.h"

#include "TestText.h"
#include "history/HistorySchema.h"
#include "history/HistoryStore.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <set>

using namespace tarvex::history;
using tarvex::Result;
using Driver = HistoryConnection::Driver;

namespace {

using tarvex::testtext::s;

// Issue times are whole hours in UTC in April 2026, noon unless given, so date filters are checked
// by the UTC day; at(10, 23) is still 10 April.
QDateTime at(int day, int hour = 12)
{
    return QDateTime(QDate(2026, 4, day), QTime(hour, 0), QTimeZone::utc());
}

// The same store tests on an SQLite file in a temporary folder and, when a server is given
// (tests/core/history/with-postgres.sh), on PostgreSQL, each test on empty tables.
class HistoryStoreTest : public ::testing::TestWithParam<Driver>
{
protected:
    void SetUp() override
    {
        // The SQLite file does not exist yet and is created by the store on open. uri is the file
        // path handed to writer processes.
        if (GetParam() == Driver::Sqlite) {
            connection = HistoryConnection::sqlite(folder.filePath(s("history.sqlite")));
            uri = connection.sqliteFile;
            return;
        }
        const auto postgres = test::testPostgres();
        if (!postgres)
            GTEST_SKIP()
                << "no PostgreSQL server given (TARVEX_TEST_PG); run tests/core/history/with-postgres.sh";
        connection = *postgres;
        uri = qEnvironmentVariable("TARVEX_TEST_PG");
        // The server's database outlives each test, so tables from earlier runs are removed before
        // the test opens its store.
        dropTables();
    }

    // Runs statements straight on the store's database, past the store.
    void rawExec(const QStringList& statements)
    {
        {
            // A separate connection name keeps these statements off the store's own connection.
            // The inner block destroys db and query before removeDatabase, since Qt warns when a
            // connection still in use is removed.
            QSqlDatabase db =
                QSqlDatabase::addDatabase(GetParam() == Driver::Sqlite ? s("QSQLITE") : s("QPSQL"), s("raw"));
            if (GetParam() == Driver::Sqlite) {
                db.setDatabaseName(connection.sqliteFile);
            } else {
                db.setHostName(connection.host);
                db.setPort(connection.port);
                db.setDatabaseName(connection.database);
                // No password is set, so the server must admit this user without one, as over a
                // local socket.
                db.setUserName(connection.user);
            }
            ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
            QSqlQuery query(db);
            for (const QString& statement : statements)
                ASSERT_TRUE(query.exec(statement))
                    << statement.toStdString() << ": " << query.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase(s("raw"));
    }

    void dropTables()
    {
        // The notice level hides the messages PostgreSQL emits for tables that do not exist, and
        // CASCADE also removes objects depending on these tables.
        rawExec({s("SET client_min_messages = warning"),
                 s("DROP TABLE IF EXISTS call_digest, principal_rule, principal, final_line, "
                   "issued_proforma, tariffs_copy, schema_version CASCADE")});
    }

    void openStore(HistoryStore& store)
    {
        const Result<void> opened = store.open(connection);
        ASSERT_TRUE(opened.ok()) << opened.message().toStdString();
    }

    qint64 recordOne(HistoryStore& store, const QString& vessel, const QString& op, const QDateTime& when)
    {
        // record fills in issued.id, which is returned. A failed record only marks the test
        // failed, so the caller carries on with whatever id is left.
        IssuedProforma issued = test::sampleIssued(vessel, op, when);
        const Result<void> recorded = store.record(issued);
        EXPECT_TRUE(recorded.ok()) << recorded.message().toStdString();
        return issued.id;
    }

    std::vector<IssuedSummary> listAll(HistoryStore& store)
    {
        std::vector<IssuedSummary> rows;
        // An empty filter lists every record, newest first.
        const Result<void> listed = store.list({}, &rows);
        EXPECT_TRUE(listed.ok()) << listed.message().toStdString();
        return rows;
    }

    // The history_writer helper is expected beside the test binary.
    QString writerPath() const { return QCoreApplication::applicationDirPath() + s("/history_writer"); }

    QTemporaryDir folder;
    HistoryConnection connection;
    QString uri;
};

TEST_P(HistoryStoreTest, RecordsAndLoadsEveryField)
{
    HistoryStore store;
    openStore(store);
    // 0 is the version reported for a store that did not exist before this open.
    EXPECT_EQ(store.versionAtOpen(), 0);
    IssuedProforma issued = test::sampleIssued(s("Aegean Star"), s("ana"), at(6));
    // Only this proforma has a second currency, so the second proforma below checks that its
    // absence also round-trips.
    issued.secondCurrency = tarvex::proforma::SecondCurrency(s("USD"), *tarvex::Rate::read(s("1.0823")));
    // The added milliseconds check that issue times keep sub-second precision.
    issued.issuedAt = issued.issuedAt.addMSecs(345);
    ASSERT_TRUE(store.record(issued).ok());
    ASSERT_GT(issued.id, 0);

    // A second proforma from the same tariffs: their copy is kept once and read back by both.
    IssuedProforma again = test::sampleIssued(s("Aegean Star"), s("ana"), at(7));
    ASSERT_TRUE(store.record(again).ok());

    IssuedProforma loaded;
    const Result<void> result = store.load(issued.id, &loaded);
    ASSERT_TRUE(result.ok()) << result.message().toStdString();
    EXPECT_EQ(loaded.id, issued.id);
    EXPECT_EQ(loaded.issuedAt, issued.issuedAt);
    // Times come back in UTC, not in local time.
    EXPECT_EQ(loaded.issuedAt.timeSpec(), Qt::UTC);
    EXPECT_EQ(loaded.operatorName, s("ana"));
    EXPECT_EQ(loaded.agency, issued.agency);
    EXPECT_EQ(loaded.vessel, s("Aegean Star"));
    EXPECT_EQ(loaded.callPeriod, issued.callPeriod);
    EXPECT_EQ(loaded.profileName, issued.profileName);
    EXPECT_EQ(loaded.profilePath, issued.profilePath);
    EXPECT_EQ(loaded.tariffsPath, issued.tariffsPath);
    EXPECT_EQ(loaded.tariffsCopy, issued.tariffsCopy); // bytes with a NUL among them
    // The hash is derived from the stored bytes, so it equals sha256Hex of the copy.
    EXPECT_EQ(loaded.tariffsSha256, sha256Hex(issued.tariffsCopy));
    EXPECT_EQ(loaded.estimate, issued.estimate);
    EXPECT_EQ(loaded.issuedText, issued.issuedText);
    EXPECT_EQ(loaded.grandTotalCents, 1431000);
    EXPECT_EQ(loaded.currency, s("Euro"));
    EXPECT_EQ(loaded.method, IssueMethod::Export);
    EXPECT_EQ(loaded.state, IssuedProforma::State::Open);
    ASSERT_TRUE(loaded.secondCurrency);
    EXPECT_EQ(*loaded.secondCurrency,
              (tarvex::proforma::SecondCurrency(s("USD"), *tarvex::Rate::read(s("1.0823")))));
    EXPECT_EQ(loaded.sheet().texts(), issued.sheet().texts());

    IssuedProforma second;
    ASSERT_TRUE(store.load(again.id, &second).ok());
    EXPECT_EQ(second.tariffsCopy, issued.tariffsCopy);
    EXPECT_FALSE(second.secondCurrency);

    // The id lies past both records, so nothing is found, and the kind lets callers tell a missing
    // record from other failures.
    const Result<void> missing = store.load(issued.id + 100, &loaded);
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.message(), QStringLiteral("No issued proforma %1").arg(issued.id + 100));
    EXPECT_EQ(missing.kind(), tarvex::FailureKind::NotFound);

    // Reopened, the store is not migrated again.
    HistoryStore reopened;
    openStore(reopened);
    // A second open finds the schema already current and reports that version, so nothing is
    // migrated twice.
    EXPECT_EQ(reopened.versionAtOpen(), HistoryStore::SchemaVersion);
    EXPECT_EQ(listAll(reopened).size(), 2u);
}

TEST_P(HistoryStoreTest, ListsFilteredAndSorted)
{
    HistoryStore store;
    openStore(store);
    // The four records differ in vessel, operator, day and hour. Ids follow recording order, so
    // newest first is d, c, b, a.
    const qint64 a = recordOne(store, s("Aegean Star"), s("ana"), at(6));
    const qint64 b = recordOne(store, s("Danube Pioneer"), s("Bogdan"), at(8));
    const qint64 c = recordOne(store, s("Tomis Horizon"), s("ana"), at(10, 23));
    const qint64 d = recordOne(store, s("100% Star_1"), s("bogdan"), at(12));

    struct Case
    {
        const char* what;
        HistoryFilter filter;
        std::vector<qint64> ids;
    };
    HistoryFilter byVessel;
    // "STAR" matches "Aegean Star" and "100% Star_1" regardless of case.
    byVessel.vessel = s("STAR");
    HistoryFilter byOperator;
    byOperator.operatorName = s("BOGDAN");
    HistoryFilter byDates; // both days included, by the UTC day
    // 8 April noon and 10 April 23:00 fall inside the range; 6 and 12 April do not.
    byDates.from = QDate(2026, 4, 8);
    byDates.to = QDate(2026, 4, 10);
    HistoryFilter byText;
    byText.text = s("pioneer");
    HistoryFilter wildcards; // "%" and "_" are characters, not patterns
    // Only "100% Star_1" contains these characters literally; read as a pattern, "%" and "_" would
    // match more.
    wildcards.text = s("0% star_");
    HistoryFilter underscore;
    // Read literally, "r_" occurs only in "Star_1". If "_" were a wildcard, "Tomis Horizon" would
    // also match through "ri".
    underscore.vessel = s("r_");
    HistoryFilter inSheet; // the proforma's text is searched too
    // Every issuedText holds "Port dues", so all four records match.
    inSheet.text = s("port dues");
    HistoryFilter oldest;
    oldest.order = HistoryFilter::Order::OldestFirst;
    HistoryFilter vessels;
    // Vessel order puts "100% Star_1" first, because digits sort before letters.
    vessels.order = HistoryFilter::Order::Vessel;
    HistoryFilter limited;
    // The limit keeps the first rows of the ordered list, which are the two newest.
    limited.limit = 2;
    HistoryFilter combined;
    combined.operatorName = s("ana");
    // ana recorded a on 6 April and c on 10 April, so only c is on or after 7 April.
    combined.from = QDate(2026, 4, 7);
    const Case cases[] = {
        {"all, newest first", {}, {d, c, b, a}},
        {"vessel contains", byVessel, {d, a}},
        {"operator, any case", byOperator, {d, b}},
        {"date range", byDates, {c, b}},
        {"text", byText, {b}},
        {"wildcards literal", wildcards, {d}},
        {"underscore literal", underscore, {d}},
        {"sheet text", inSheet, {d, c, b, a}},
        {"oldest first", oldest, {a, b, c, d}},
        {"by vessel", vessels, {d, a, b, c}},
        {"limit", limited, {d, c}},
        {"combined", combined, {c}},
    };
    for (const Case& test : cases) {
        std::vector<IssuedSummary> rows;
        ASSERT_TRUE(store.list(test.filter, &rows).ok()) << test.what;
        std::vector<qint64> ids;
        for (const IssuedSummary& row : rows)
            ids.push_back(row.id);
        EXPECT_EQ(ids, test.ids) << test.what;
    }
    const std::vector<IssuedSummary> rows = listAll(store);
    // With newest first, the last row is the oldest record, a.
    EXPECT_EQ(rows.back().vessel, s("Aegean Star"));
    EXPECT_EQ(rows.back().grandTotalCents, 1431000);
    EXPECT_EQ(rows.back().issuedAt, at(6));
}

// Letter case is ignored for every alphabet, in whichever store: "Ärö Star" is found by "ärö".
TEST_P(HistoryStoreTest, FiltersIgnoreTheCaseOfEveryAlphabet)
{
    HistoryStore store;
    openStore(store);
    // Vessels and operators use letters outside ASCII. The third record gives the filters
    // something not to match.
    const qint64 a = recordOne(store, s("Ärö Star"), s("Ștefan"), at(6));
    const qint64 b = recordOne(store, s("ÇAĞLAYAN Ünal"), s("ÉLODIE"), at(8));
    recordOne(store, s("Aegean Star"), s("ana"), at(10));
    struct Case
    {
        const char* what;
        HistoryFilter filter;
        std::vector<qint64> ids;
    };
    HistoryFilter vessel;
    vessel.vessel = s("ärö");
    HistoryFilter vesselUpper;
    vesselUpper.vessel = s("çağlayan ünal");
    HistoryFilter operatorName;
    operatorName.operatorName = s("șTEFAN");
    HistoryFilter operatorLower;
    operatorLower.operatorName = s("élodie");
    HistoryFilter text;
    text.text = s("ÄRÖ");
    HistoryFilter limited;
    // Only "ÇAĞLAYAN Ünal" holds ü, so b is found. Had the limit been applied before the filter,
    // the newer Aegean Star row would have been taken and then dropped, leaving nothing.
    limited.text = s("ü");
    limited.limit = 1;
    const Case cases[] = {
        {"vessel", vessel, {a}},
        {"vessel in capitals", vesselUpper, {b}},
        {"operator", operatorName, {a}},
        {"operator in small letters", operatorLower, {b}},
        {"text", text, {a}},
        {"limit after the filter", limited, {b}},
    };
    for (const Case& test : cases) {
        std::vector<IssuedSummary> rows;
        ASSERT_TRUE(store.list(test.filter, &rows).ok()) << test.what;
        std::vector<qint64> ids;
        for (const IssuedSummary& row : rows)
            ids.push_back(row.id);
        EXPECT_EQ(ids, test.ids) << test.what;
    }
}

TEST_P(HistoryStoreTest, FinalDaSavedAndClosed)
{
    HistoryStore store;
    openStore(store);
    const qint64 id = recordOne(store, s("Aegean Star"), s("ana"), at(6));

    std::vector<FinalLine> lines;
    ASSERT_TRUE(store.finalLines(id, &lines).ok());
    ASSERT_EQ(lines.size(), 3u); // before any is saved: the proforma's fees
    // PA10's 8125.00 becomes 812500 cents, its name comes from the applied list and its remark
    // from the fee. No final amount is set yet.
    EXPECT_EQ(lines[0], (FinalLine{s("PA10"), 0, s("Port dues"), 812500, std::nullopt, s("AC"), false}));
    // Q10 comes third and lies in slot 1.
    EXPECT_EQ(lines[2].section, 1);

    lines[0].finalCents = 850000;
    lines[0].remark = s("invoice 77");
    // A hand-added line in OtherSection, with an empty remark, that has no counterpart among the
    // proforma's fees.
    lines.push_back(
        FinalLine{s("XX1"), FinalLine::OtherSection, s("Courier"), std::nullopt, 12050, {}, true});
    ASSERT_TRUE(store.saveFinal(id, lines).ok());
    std::vector<FinalLine> saved;
    ASSERT_TRUE(store.finalLines(id, &saved).ok());
    EXPECT_EQ(saved, lines);

    // Saving again replaces the lines.
    lines.pop_back();
    ASSERT_TRUE(store.saveFinal(id, lines).ok());
    ASSERT_TRUE(store.finalLines(id, &saved).ok());
    EXPECT_EQ(saved, lines);

    // Closing freezes the lines: later saves are refused with kind Refused, the saved lines stay
    // as they were, and the proforma's state reads Closed.
    ASSERT_TRUE(store.closeFinal(id).ok());
    const Result<void> refused = store.saveFinal(id, {});
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.message(),
              QStringLiteral("The final D/A of issued proforma %1 is closed and cannot change").arg(id));
    EXPECT_EQ(refused.kind(), tarvex::FailureKind::Refused);
    ASSERT_TRUE(store.finalLines(id, &saved).ok());
    EXPECT_EQ(saved, lines);
    IssuedProforma loaded;
    ASSERT_TRUE(store.load(id, &loaded).ok());
    EXPECT_EQ(loaded.state, IssuedProforma::State::Closed);

    // Both save and close report an unknown id with the same NotFound message as load.
    EXPECT_EQ(store.saveFinal(id + 9, lines).message(), QStringLiteral("No issued proforma %1").arg(id + 9));
    EXPECT_EQ(store.closeFinal(id + 9).message(), QStringLiteral("No issued proforma %1").arg(id + 9));
    EXPECT_EQ(store.closeFinal(id + 9).kind(), tarvex::FailureKind::NotFound);
}

// A store of version 1, written by its own statements as the first release created it.
TEST_P(HistoryStoreTest, MigratesAVersionOneStore)
{
    // Column types differ by driver: BLOB and AUTOINCREMENT for SQLite, BYTEA and BIGSERIAL for
    // PostgreSQL.
    const bool sqlite = GetParam() == Driver::Sqlite;
    // Only schema_version, tariffs_copy and issued_proforma are created, with no state or second
    // currency columns, and the method is stored as the word 'print'.
    rawExec({
        s("CREATE TABLE schema_version (version INTEGER NOT NULL)"),
        s("INSERT INTO schema_version (version) VALUES (1)"),
        sqlite ? s("CREATE TABLE tariffs_copy (sha256 TEXT PRIMARY KEY, bytes BLOB NOT NULL)")
               : s("CREATE TABLE tariffs_copy (sha256 TEXT PRIMARY KEY, bytes BYTEA NOT NULL)"),
        s("CREATE TABLE issued_proforma (id ") +
            (sqlite ? s("INTEGER PRIMARY KEY AUTOINCREMENT") : s("BIGSERIAL PRIMARY KEY")) +
            s(", issued_at TEXT NOT NULL, operator_name TEXT NOT NULL, agency TEXT NOT NULL, vessel TEXT NOT "
              "NULL, "
              "call_period TEXT NOT NULL, profile_name TEXT NOT NULL, profile_path TEXT NOT NULL, "
              "tariffs_path TEXT NOT NULL, tariffs_sha256 TEXT NOT NULL REFERENCES tariffs_copy (sha256), "
              "estimate_json TEXT NOT NULL, issued_text TEXT NOT NULL, grand_total_cents BIGINT NOT NULL, "
              "currency TEXT NOT NULL, method TEXT NOT NULL)"),
        s("CREATE INDEX issued_proforma_issued_at ON issued_proforma (issued_at)"),
        s("CREATE INDEX issued_proforma_vessel ON issued_proforma (vessel)"),
        s("INSERT INTO tariffs_copy (sha256, bytes) VALUES ('ab12', 'old tariffs')"),
        s("INSERT INTO issued_proforma (issued_at, operator_name, agency, vessel, call_period, profile_name, "
          "profile_path, tariffs_path, tariffs_sha256, estimate_json, issued_text, grand_total_cents, "
          "currency, "
          "method) VALUES ('2025-11-03T09:15:00.000Z', 'ana', 'Constantza office', 'Old Timer', "
          "'01.11.2025 - 04.11.2025', 'Old Timer', '/data/Old Timer.vdt', '/data/Default.trf', 'ab12', "
          "'{\"slots\":[{\"slot\":0,\"fees\":[{\"code\":\"PA10\",\"fee\":\"100.00\"}]}]}', 'old text\n', "
          "10000, 'Euro', 'print')"),
    });

    HistoryStore store;
    openStore(store);
    // versionAtOpen reports the version found before migrating, here 1.
    EXPECT_EQ(store.versionAtOpen(), 1);
    const std::vector<IssuedSummary> rows = listAll(store);
    ASSERT_EQ(rows.size(), 1u);
    IssuedProforma old;
    ASSERT_TRUE(store.load(rows[0].id, &old).ok());
    EXPECT_EQ(old.vessel, s("Old Timer"));
    EXPECT_EQ(old.issuedText, s("old text\n"));
    EXPECT_EQ(old.tariffsCopy, QByteArray("old tariffs"));
    // The stored word 'print' maps to IssueMethod::Print.
    EXPECT_EQ(old.method, IssueMethod::Print);
    EXPECT_EQ(old.state, IssuedProforma::State::Open); // what version 2 added, at its start values
    EXPECT_FALSE(old.secondCurrency);

    // What version 2 brought works on the old record.
    std::vector<FinalLine> lines;
    ASSERT_TRUE(store.finalLines(old.id, &lines).ok());
    // The single PA10 fee in the old estimate JSON becomes the single final line.
    ASSERT_EQ(lines.size(), 1u);
    lines[0].finalCents = 12000;
    ASSERT_TRUE(store.saveFinal(old.id, lines).ok());
    ASSERT_TRUE(store.closeFinal(old.id).ok());
    // The new id is above the old row's, so id assignment continues past rows written before the
    // migration.
    EXPECT_GT(recordOne(store, s("New"), s("ana"), at(6)), old.id);
}

TEST_P(HistoryStoreTest, RefusesAStoreOfALaterVersion)
{
    {
        HistoryStore store;
        openStore(store);
    }
    rawExec({s("UPDATE schema_version SET version = 99")});
    HistoryStore store;
    const Result<void> opened = store.open(connection);
    EXPECT_FALSE(opened.ok());
    // The store refuses a schema newer than it knows and stays closed.
    EXPECT_EQ(opened.message(), s("The history is of version 99; this program knows versions up to 4"));
    EXPECT_FALSE(store.isOpen());
}

// A writer killed inside its transaction (SIGKILL, no chance to roll back) leaves the store as it was.
TEST_P(HistoryStoreTest, KilledTransactionLeavesTheStoreAsBefore)
{
    HistoryStore store;
    openStore(store);
    const qint64 before = recordOne(store, s("Before"), s("ana"), at(6));
    // The store is closed so that only the writer holds the database while it is killed.
    store.close();

    QProcess writer;
    // In pause mode the writer prints "inside" once it is within its transaction, then waits.
    writer.start(writerPath(), {uri, s("pause")});
    ASSERT_TRUE(writer.waitForStarted()) << writer.errorString().toStdString();
    QByteArray said;
    // Reads output until "inside" appears or 20 seconds pass without any new output.
    while (!said.contains("inside") && writer.waitForReadyRead(20000))
        said += writer.readAllStandardOutput();
    ASSERT_TRUE(said.contains("inside")) << writer.readAllStandardError().toStdString();
    // On Unix QProcess::kill sends SIGKILL, so the writer gets no chance to roll back.
    writer.kill();
    ASSERT_TRUE(writer.waitForFinished());

    openStore(store);
    const std::vector<IssuedSummary> rows = listAll(store);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].id, before);
    // The killed writer's tariffs copy went with its transaction, and the store takes new records.
    std::vector<IssuedSummary> killed;
    HistoryFilter filter;
    filter.vessel = s("Killed");
    ASSERT_TRUE(store.list(filter, &killed).ok());
    // Nothing written under the vessel "Killed" is listed.
    EXPECT_TRUE(killed.empty());
    // The store still accepts writes, and the next id is above the earlier record's.
    EXPECT_GT(recordOne(store, s("After"), s("ana"), at(7)), before);
    EXPECT_EQ(listAll(store).size(), 2u);
}

// Two processes recording at once, from a store that does not exist yet (both create it): every record of
// both is kept, each under its own id.
TEST_P(HistoryStoreTest, TwoWritersAtOnceLoseNothing)
{
    constexpr int each = 40;
    QProcess first;
    QProcess second;
    // Both writers start before either is waited on, so they race, even over creating the schema.
    // The SQLite file does not exist yet, and the PostgreSQL tables were dropped in SetUp.
    first.start(writerPath(), {uri, s("record"), QString::number(each), s("first")});
    second.start(writerPath(), {uri, s("record"), QString::number(each), s("second")});
    for (QProcess* writer : {&first, &second}) {
        ASSERT_TRUE(writer->waitForFinished(60000));
        EXPECT_EQ(writer->exitCode(), 0) << writer->readAllStandardError().toStdString();
    }
    HistoryStore store;
    openStore(store);
    const std::vector<IssuedSummary> rows = listAll(store);
    // 80 rows with 80 distinct vessels and 80 distinct ids mean no record was lost, merged or
    // given another's id.
    ASSERT_EQ(rows.size(), std::size_t(2 * each));
    std::set<QString> vessels;
    std::set<qint64> ids;
    for (const IssuedSummary& row : rows) {
        vessels.insert(row.vessel);
        ids.insert(row.id);
    }
    EXPECT_EQ(vessels.size(), std::size_t(2 * each));
    EXPECT_EQ(ids.size(), std::size_t(2 * each));
    // Each writer names its vessels after itself plus a count running from 1 to each.
    EXPECT_TRUE(vessels.count(s("first-1")) && vessels.count(s("second-40")));
}

// Two final D/A imports of one proforma at once, each setting another line, pair after pair: both amounts
// are kept every time, and neither fails.
TEST_P(HistoryStoreTest, TwoFinalsAtOnceLoseNoUpdate)
{
    constexpr int pairs = 8;
    HistoryStore store;
    openStore(store);
    int lost = 0;
    QStringList failures;
    for (int pair = 0; pair < pairs; ++pair) {
        // Each pair gets a fresh proforma, so one pair's outcome cannot affect the next.
        const qint64 id = recordOne(store, s("Pair %1").arg(pair), s("ana"), at(6));
        QProcess first;
        QProcess second;
        // One writer sets PA10 to 100 and the other sets Q10 to 200, each given as a code and an
        // amount split by a tab.
        first.start(writerPath(), {uri, s("final"), QString::number(id), s("PA10\t100")});
        second.start(writerPath(), {uri, s("final"), QString::number(id), s("Q10\t200")});
        for (QProcess* writer : {&first, &second}) {
            ASSERT_TRUE(writer->waitForFinished(60000));
            // Failures are gathered rather than asserted, so every pair runs and the report shows
            // all of them.
            if (writer->exitCode() != 0)
                failures << QString::fromUtf8(writer->readAllStandardError());
        }
        std::vector<FinalLine> lines;
        ASSERT_TRUE(store.finalLines(id, &lines).ok());
        ASSERT_EQ(lines.size(), 3u);
        // In the fixture's order PA10 is the first line and Q10 the third. A missing 10000 or
        // 20000 cents means one writer's save overwrote the other's.
        if (lines[0].finalCents != 10000 || lines[2].finalCents != 20000)
            ++lost;
    }
    EXPECT_EQ(lost, 0) << "pairs that lost an update, of " << pairs;
    EXPECT_TRUE(failures.isEmpty()) << failures.join(s("; ")).toStdString();
}

// The name function gives the suffixes Sqlite and Postgres. The Postgres instances skip themselves
// when no server is given.
INSTANTIATE_TEST_SUITE_P(Stores, HistoryStoreTest, ::testing::Values(Driver::Sqlite, Driver::Postgres),
                         [](const ::testing::TestParamInfo<Driver>& param) {
                             return param.param == Driver::Sqlite ? std::string("Sqlite")
                                                                  : std::string("Postgres");
                         });

TEST(HistoryStoreOpen, ReportsTheReason)
{
    QTemporaryDir folder;
    HistoryStore store;
    // The folder "missing" does not exist, so the file cannot be created in it.
    const Result<void> inFolder =
        store.open(HistoryConnection::sqlite(folder.filePath(s("missing/history.sqlite"))));
    EXPECT_FALSE(inFolder.ok());
    EXPECT_TRUE(inFolder.message().startsWith(s("Cannot open the history ")))
        << inFolder.message().toStdString();
    EXPECT_FALSE(store.isOpen());
    IssuedProforma issued;
    // A store whose open failed refuses to record rather than writing anywhere.
    EXPECT_EQ(store.record(issued).message(), s("The history is not open"));

    // A file that is no SQLite database: the driver's reason is passed on.
    const QString garbage = folder.filePath(s("garbage.sqlite"));
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' make a file that SQLite cannot read as a database.
    file.write(QByteArray(4096, 'x'));
    file.close();
    // The same store object is reused after its failed open.
    const Result<void> notDatabase = store.open(HistoryConnection::sqlite(garbage));
    EXPECT_FALSE(notDatabase.ok());
    EXPECT_TRUE(notDatabase.message().contains(s("not a database"))) << notDatabase.message().toStdString();
}

} // namespace
