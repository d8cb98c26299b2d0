/*
 * Tests the estimate-accuracy report. HistoryStore::accuracy reads closed final D/As into an
 * AccuracyInput, and AccuracyReport::compute turns that into summary, group and most-missed
 * figures with a 10 % threshold. AccuracyExporter renders the result as JSON or text. Every TEST_P
 * runs against SQLite in a temporary folder, and against PostgreSQL with its tables dropped first
 * when a server is configured. Most tests record the same seven calls through call() and check the
 * figures traced in the table above the fixture.
 */
#include "HistoryFixture.h"

#include "TestText.h"
#include "history/AccuracyExporter.h"
#include "history/EstimateAccuracy.h"
#include "history/HistoryStore.h"
#include "history/VarianceReport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <array>

using namespace tarvex::history;
using tarvex::Result;
using Driver = HistoryConnection::Driver;
using Grouping = AccuracyReport::Grouping;

namespace {

using tarvex::testtext::s;

// Every call is in 2026 at 09:30 UTC, so only month and day vary, and the month keys and date
// filters do not depend on the machine's time zone.
QDateTime on(int month, int day)
{
    return QDateTime(QDate(2026, month, day), QTime(9, 30), QTimeZone::utc());
}

// Absolute tolerance for percentages. The expected figures are written to ten decimals, well
// inside it.
constexpr double near = 1e-9;

// The history of the accuracy tests. Every proforma is the fixture's: grand total 14310.00, slot 0 with
// PA10 8125.00 and PA19 185.00 (8310.00), slot 1 with Q10 6000.00.
//
//  call  issued      vessel       type          operator  tariffs     final D/A final 1     2026-04-06 Aegean
//  Star  Tanker        ana       Default     as quoted                       14310.00 2     2026-04-20 Baltic
//  Dawn  Bulk carrier  ana       Default     PA10 8500.00 (+375)              14685.00 3     2026-05-04
//  Aegean Star  Tanker        bob       Default     Q10 7431.00 (+1431)              15741.00 4 2026-05-18
//  Caspian      Bulk carrier  bob       Winter      PA10 7000.00 (-1125), PA19 left
//                                                                     blank: counted at 185.00 13185.00
//  5     2026-06-01  Danube       Tanker        ana       Default     as quoted + added XX1 2862.00 17172.00
//  -     2026-04-10  Open Sea     Tanker        ana       Default     entered, not closed: left out
//  -     2026-04-12  Empty Bay    Tanker        ana       Default     closed, nothing entered: left out
//
// Variance of the calls, |final - quoted| / 14310.00: 0 %, 375/14310 = 2.6205450734 %, 1431/14310 = 10 %
// exactly (within a 10 % threshold: at most), 1125/14310 = 7.8616352201 %, 2862/14310 = 20 %.
// All five: quoted 71550.00, final 75093.00; mean (0 + 2.6205450734 + 10 + 7.8616352201 + 20) / 5 =
// 8.0964360587 %; median of 0, 2.62, 7.86, 10, 20 = 7.8616352201 %; within 10 %: four of five, 80 %.
class EstimateAccuracyTest : public ::testing::TestWithParam<Driver>
{
protected:
    // SQLite gets a new file in this test's temporary folder. The PostgreSQL database is shared
    // between tests, so its tables are dropped to start from an empty history. Without a
    // configured server the Postgres instances are skipped, not failed.
    void SetUp() override
    {
        if (GetParam() == Driver::Sqlite) {
            connection = HistoryConnection::sqlite(folder.filePath(s("history.sqlite")));
        } else {
            const auto postgres = tarvex::history::test::testPostgres();
            if (!postgres)
                GTEST_SKIP()
                    << "no PostgreSQL server given (TARVEX_TEST_PG); run tests/core/history/with-postgres.sh";
            connection = *postgres;
            dropTables();
        }
        const Result<void> opened = store.open(connection);
        ASSERT_TRUE(opened.ok()) << opened.message().toStdString();
    }

    void dropTables()
    {
        {
            // A connection of its own name, so the store's connection is not disturbed. The inner
            // block ends db and query before removeDatabase, which Qt expects of a connection
            // being removed.
            QSqlDatabase db = QSqlDatabase::addDatabase(s("QPSQL"), s("raw"));
            db.setHostName(connection.host);
            db.setPort(connection.port);
            db.setDatabaseName(connection.database);
            db.setUserName(connection.user);
            ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
            QSqlQuery query(db);
            // Keeps the notices of DROP ... IF EXISTS out of the output; its result is not
            // checked.
            query.exec(s("SET client_min_messages = warning"));
            // CASCADE also drops dependent objects, so the order of the listed tables does not
            // matter.
            ASSERT_TRUE(query.exec(s("DROP TABLE IF EXISTS call_digest, principal_rule, principal, "
                                     "final_line, issued_proforma, tariffs_copy, "
                                     "schema_version CASCADE")))
                << query.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase(s("raw"));
    }

    // Records a call; `finals` are the final amounts of PA10, PA19 and Q10 in cents (nothing: left blank),
    // `added` an added line's final amount.
    qint64 call(const QDateTime& when, const char* vessel, const char* type, const char* op,
                const char* tariffs, std::array<std::optional<qint64>, 3> finals,
                std::optional<qint64> added = {}, bool close = true, const char* principal = nullptr)
    {
        // The sample proforma's lines come back as PA10, PA19 and Q10, and finals are matched to
        // them by position.
        IssuedProforma issued = tarvex::history::test::sampleIssued(s(vessel), s(op), when);
        issued.estimate.insert(s("vesselType"), s(type));
        if (principal)
            issued.estimate.insert(s("principal"),
                                   QJsonObject{{s("name"), s(principal)}, {s("prefunding"), s("100")}});
        // The tariffs filter later finds "/data/Winter.trf" from "winter.trf", so its match
        // ignores letter case.
        issued.tariffsPath = s("/data/") + s(tariffs) + s(".trf");
        EXPECT_TRUE(store.record(issued).ok());
        std::vector<FinalLine> lines;
        EXPECT_TRUE(store.finalLines(issued.id, &lines).ok());
        // Bounded by both sizes, so a shorter line list is never indexed past its end.
        for (std::size_t i = 0; i < lines.size() && i < finals.size(); ++i)
            lines[i].finalCents = finals[i];
        // The added line has no proforma amount and lies in the Other section, which the report
        // counts as quoted 0.
        if (added)
            lines.push_back(
                FinalLine{s("XX1"), FinalLine::OtherSection, s("Courier"), std::nullopt, *added, {}, true});
        // With nothing entered, saveFinal is skipped. Closing then leaves a final D/A without
        // amounts, which the report counts in closedUnentered rather than as a call.
        if (finals[0] || finals[1] || finals[2] || added) {
            EXPECT_TRUE(store.saveFinal(issued.id, lines).ok());
        }
        // A call left open appears only in openFinals.
        if (close) {
            EXPECT_TRUE(store.closeFinal(issued.id).ok());
        }
        return issued.id;
    }

    // Records the seven calls of the table above in date order: five closed with amounts, one open
    // and one closed empty. The " <mer>" ending of the types does not appear in the group keys.
    void recordTheFive()
    {
        call(on(4, 6), "Aegean Star", "Tanker <mer>", "ana", "Default", {812500, 18500, 600000});
        call(on(4, 10), "Open Sea", "Tanker <mer>", "ana", "Default", {900000, 18500, 600000}, {}, false);
        call(on(4, 12), "Empty Bay", "Tanker <mer>", "ana", "Default", {});
        call(on(4, 20), "Baltic Dawn", "Bulk carrier <mer>", "ana", "Default", {850000, 18500, 600000});
        call(on(5, 4), "Aegean Star", "Tanker <mer>", "bob", "Default", {812500, 18500, 743100});
        // PA19 is left blank: it counts at its proforma 185.00 on the final side and adds 1 to
        // linesWithoutFinal.
        call(on(5, 18), "Caspian", "Bulk carrier <mer>", "bob", "Winter", {700000, std::nullopt, 600000});
        call(on(6, 1), "Danube", "Tanker <mer>", "ana", "Default", {812500, 18500, 600000}, 286200);
    }

    // Runs statements past the store on a connection of its own.
    void rawExec(const QStringList& statements)
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(
                GetParam() == Driver::Sqlite ? s("QSQLITE") : s("QPSQL"), s("rawExec"));
            // SQLite takes the file name as its database name; the host, port and user fields only
            // matter to PostgreSQL.
            db.setDatabaseName(GetParam() == Driver::Sqlite ? connection.sqliteFile : connection.database);
            db.setHostName(connection.host);
            db.setPort(connection.port);
            db.setUserName(connection.user);
            ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
            QSqlQuery query(db);
            // A failing ASSERT returns from rawExec only, so the calling test continues and its
            // own checks may fail as well.
            for (const QString& statement : statements)
                ASSERT_TRUE(query.exec(statement)) << query.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase(s("rawExec"));
    }

    // Reads the filtered input from the store, then computes with threshold 10, the threshold
    // every expected "within" figure assumes.
    AccuracyReport report(const AccuracyFilter& filter = {}, Grouping grouping = Grouping::None)
    {
        AccuracyInput input;
        const Result<void> read = store.accuracy(filter, &input);
        EXPECT_TRUE(read.ok()) << read.message().toStdString();
        return AccuracyReport::compute(input, filter, grouping, 10);
    }

    QTemporaryDir folder;
    HistoryConnection connection;
    HistoryStore store;
};

// Mean and median may be absent, as for a group quoted 0, but within must be present wherever this
// is called. The label names the case in each failure message.
void expectFigures(const AccuracyFigures& f, int calls, qint64 quoted, qint64 final,
                   std::optional<double> mean, std::optional<double> median, double within,
                   const std::string& what)
{
    EXPECT_EQ(f.calls, calls) << what;
    EXPECT_EQ(f.quotedCents, quoted) << what;
    EXPECT_EQ(f.finalCents, final) << what;
    ASSERT_EQ(f.meanAbsVariancePercent.has_value(), mean.has_value()) << what;
    ASSERT_EQ(f.medianAbsVariancePercent.has_value(), median.has_value()) << what;
    if (mean) {
        EXPECT_NEAR(*f.meanAbsVariancePercent, *mean, near) << what;
    }
    if (median) {
        EXPECT_NEAR(*f.medianAbsVariancePercent, *median, near) << what;
    }
    ASSERT_TRUE(f.withinThresholdPercent.has_value()) << what;
    EXPECT_NEAR(*f.withinThresholdPercent, within, near) << what;
}

TEST_P(EstimateAccuracyTest, SummaryOfTheClosedFinals)
{
    recordTheFive();
    const AccuracyReport all = report();
    expectFigures(all.summary, 5, 7155000, 7509300, 8.0964360587, 7.8616352201, 80, "all");
    // missedCents adds the size of each call's miss: 375.00 + 1431.00 + 1125.00 + 2862.00. The
    // first call missed nothing.
    EXPECT_EQ(all.summary.missedCents, 37500 + 143100 + 112500 + 286200);
    // One open final (Open Sea), one closed with nothing entered (Empty Bay), and one line left
    // blank (Caspian's PA19).
    EXPECT_EQ(all.openFinals, 1);
    EXPECT_EQ(all.closedUnentered, 1);
    EXPECT_EQ(all.linesWithoutFinal, 1);
    EXPECT_EQ(all.currencies, QStringList{s("Euro")});

    // Each call's figures are those of its variance report, the lines left without a final amount counted at
    // their proforma amount.
    AccuracyInput input;
    // The store's per-call figures must agree with VarianceReport computed from the stored
    // proforma and lines.
    ASSERT_TRUE(store.accuracy({}, &input).ok());
    ASSERT_EQ(input.calls.size(), 5u);
    for (const AccuracyCall& c : input.calls) {
        IssuedProforma issued;
        std::vector<FinalLine> lines;
        ASSERT_TRUE(store.load(c.id, &issued).ok());
        ASSERT_TRUE(store.finalLines(c.id, &lines).ok());
        const VarianceReport variance = VarianceReport::compute(issued, lines, 10);
        EXPECT_EQ(c.quotedCents, variance.issuedGrandTotalCents);
        // A blank line counts at its proforma amount on the final side, so final = entered finals
        // + pending proforma.
        EXPECT_EQ(c.finalCents, variance.total.finalCents + variance.total.pendingProformaCents);
        EXPECT_EQ(c.linesWithoutFinal, variance.total.pendingLines);
        ASSERT_EQ(c.sections.size(), variance.sections.size());
        for (std::size_t i = 0; i < c.sections.size(); ++i) {
            const VarianceFigures& f = variance.sections[i].figures;
            EXPECT_EQ(c.sections[i].slot, variance.sections[i].section);
            // Per section, pending proforma amounts go into both quoted and final, so a blank line
            // shows no variance.
            EXPECT_EQ(c.sections[i].quotedCents, f.proformaCents + f.pendingProformaCents);
            EXPECT_EQ(c.sections[i].finalCents, f.finalCents + f.pendingProformaCents);
        }
    }

    // The sections that miss most, by money: Other 2862.00 (quoted 0: no percentage), slot 0 375 + 1125 =
    // 1500.00, slot 1 1431.00.
    ASSERT_EQ(all.mostMissed.size(), 3u);
    EXPECT_EQ(all.mostMissed[0].name, s("Other"));
    EXPECT_EQ(all.mostMissed[0].figures.missedCents, 286200);
    EXPECT_FALSE(all.mostMissed[0].figures.meanAbsVariancePercent);
    // Slot 0 adds Baltic Dawn's +375.00 and Caspian's -1125.00 by size, 1500.00, not as the net
    // -750.00.
    EXPECT_EQ(all.mostMissed[1].slot, 0);
    EXPECT_EQ(all.mostMissed[1].figures.missedCents, 150000);
    EXPECT_EQ(all.mostMissed[2].slot, 1);
    EXPECT_EQ(all.mostMissed[2].figures.missedCents, 143100);
}

TEST_P(EstimateAccuracyTest, Filters)
{
    recordTheFive();
    struct Case
    {
        const char* what;
        AccuracyFilter filter;
        int calls;
        qint64 quoted;
        qint64 final;
        double mean;
        double median;
        double within;
        int open;
    };
    AccuracyFilter tanker; // calls 1, 3, 5: 0, 10, 20 %
    // Upper case "TANKER" still matches "Tanker <mer>", so the type filter ignores letter case.
    tanker.vesselType = s("TANKER");
    AccuracyFilter bob; // calls 3, 4: (10 + 7.8616352201) / 2
    // "Bob" finds operator "bob" the same way.
    bob.operatorName = s("Bob");
    AccuracyFilter fromMay; // calls 3, 4, 5: (10 + 7.8616352201 + 20) / 3; median 10
    fromMay.from = QDate(2026, 5, 1);
    AccuracyFilter april; // calls 1, 2 (both April days included), the open one left out
    april.from = QDate(2026, 4, 6);
    april.to = QDate(2026, 4, 20);
    AccuracyFilter winter; // call 4 alone, by the tariffs file's name
    winter.tariffs = s("winter.trf");
    AccuracyFilter aegean; // calls 1, 3
    // "aegean" matches part of "Aegean Star".
    aegean.vessel = s("aegean");
    // Trace of the tanker row: quoted 3 × 14310.00 = 42930.00, and finals 14310.00 + 15741.00 +
    // 17172.00 = 47223.00. Variances of 0, 10 and 20 % give mean and median 10, and two of three
    // are within 10 %. The open Open Sea call is a tanker, hence open 1.
    const Case cases[] = {
        {"vessel type", tanker, 3, 4293000, 4722300, 10, 10, 200.0 / 3, 1},
        {"operator", bob, 2, 2862000, 2892600, 8.9308176101, 8.9308176101, 100, 0},
        {"period", fromMay, 3, 4293000, 4609800, 12.6205450734, 10, 200.0 / 3, 0},
        {"period, both days", april, 2, 2862000, 2899500, 1.3102725367, 1.3102725367, 100, 1},
        {"tariffs file", winter, 1, 1431000, 1318500, 7.8616352201, 7.8616352201, 100, 0},
        {"vessel contains", aegean, 2, 2862000, 3005100, 5, 5, 100, 0},
    };
    for (const Case& c : cases) {
        const AccuracyReport r = report(c.filter);
        expectFigures(r.summary, c.calls, c.quoted, c.final, c.mean, c.median, c.within, c.what);
        EXPECT_EQ(r.openFinals, c.open) << c.what;
    }
}

TEST_P(EstimateAccuracyTest, Groups)
{
    recordTheFive();
    // Section keys come from VarianceReport::sectionName, so the test follows its wording.
    const QString slot0 = VarianceReport::sectionName(0);
    const QString slot1 = VarianceReport::sectionName(1);
    struct Expected
    {
        QString key;
        int calls;
        qint64 quoted;
        qint64 final;
        std::optional<double> mean;
        std::optional<double> median;
        double within;
    };
    struct Case
    {
        Grouping grouping;
        std::vector<Expected> groups;
    };
    // Groups are expected in the order listed. In the section grouping each call adds one pair per
    // section it has, so slots 0 and 1 count five calls and Other, present only for Danube, counts
    // one. Slot 1's mean is its single 23.85 % over five calls, 4.77, and its median is 0 from the
    // four exact calls.
    const Case cases[] = {
        {Grouping::Month,
         {{s("2026-04"), 2, 2862000, 2899500, 1.3102725367, 1.3102725367, 100},
          {s("2026-05"), 2, 2862000, 2892600, 8.9308176101, 8.9308176101, 100},
          {s("2026-06"), 1, 1431000, 1717200, 20, 20, 0}}},
        {Grouping::VesselType,
         {{s("Bulk carrier"), 2, 2862000, 2787000, 5.2410901468, 5.2410901468, 100},
          {s("Tanker"), 3, 4293000, 4722300, 10, 10, 200.0 / 3}}},
        {Grouping::Operator,
         {{s("ana"), 3, 4293000, 4616700, 7.5401816911, 2.6205450734, 200.0 / 3},
          {s("bob"), 2, 2862000, 2892600, 8.9308176101, 8.9308176101, 100}}},
        // Per call and section: slot 0 quoted 8310.00, finals 8310, 8685, 8310, 7185, 8310 (375/8310 =
        // 4.5126353791 %, 1125/8310 = 13.5379061372 %); slot 1 quoted 6000.00, one final 7431.00 (23.85 %);
        // Other quoted 0, no percentage, not within (its final is not 0).
        {Grouping::Section,
         {{slot0, 5, 4155000, 4080000, 3.6101083032, 0, 80},
          {slot1, 5, 3000000, 3143100, 4.77, 0, 80},
          {s("Other"), 1, 0, 286200, std::nullopt, std::nullopt, 0}}},
    };
    for (const Case& c : cases) {
        // Each grouping runs over the whole, unfiltered history.
        const AccuracyReport r = report({}, c.grouping);
        const std::string what = AccuracyReport::groupingName(c.grouping).toStdString();
        ASSERT_EQ(r.groups.size(), c.groups.size()) << what;
        for (std::size_t i = 0; i < c.groups.size(); ++i) {
            const Expected& e = c.groups[i];
            EXPECT_EQ(r.groups[i].key, e.key) << what;
            expectFigures(r.groups[i].figures, e.calls, e.quoted, e.final, e.mean, e.median, e.within,
                          what + " " + e.key.toStdString());
        }
    }
}

// An empty history must leave mean, median and within absent rather than 0, as null in the JSON,
// and give its reason in emptyReason.
TEST_P(EstimateAccuracyTest, EmptyHistoryAndOpenFinalsAreSaid)
{
    AccuracyReport empty = report();
    EXPECT_EQ(empty.summary.calls, 0);
    EXPECT_FALSE(empty.summary.meanAbsVariancePercent);
    EXPECT_FALSE(empty.summary.medianAbsVariancePercent);
    EXPECT_FALSE(empty.summary.withinThresholdPercent);
    EXPECT_EQ(empty.emptyReason(), s("No closed final D/A matches"));
    const QJsonObject json = AccuracyExporter::json(empty);
    EXPECT_EQ(json[s("summary")][s("calls")].toInt(), 0);
    EXPECT_TRUE(json[s("summary")][s("meanAbsVariancePercent")].isNull());
    EXPECT_EQ(json[s("note")].toString(), s("No closed final D/A matches"));

    // Two open finals, one with amounts and one without, and one closed empty call: still no call
    // counts, and the reason adds both counts.
    call(on(4, 10), "Open Sea", "Tanker <mer>", "ana", "Default", {900000, 18500, 600000}, {}, false);
    call(on(4, 11), "Open Too", "Tanker <mer>", "ana", "Default", {}, {}, false);
    call(on(4, 12), "Empty Bay", "Tanker <mer>", "ana", "Default", {});
    const AccuracyReport open = report({}, Grouping::Month);
    EXPECT_EQ(open.summary.calls, 0);
    EXPECT_TRUE(open.groups.empty());
    EXPECT_EQ(
        open.emptyReason(),
        s("No closed final D/A matches; 2 final D/As not closed yet left out; 1 closed without any final "
          "amount left out"));
    // The text export carries the same reason.
    EXPECT_TRUE(AccuracyExporter::text(open).contains(open.emptyReason()));
}

// The vessel type is read from the end of the stored estimate when it is the estimate's last member, and from
// the whole estimate otherwise: a member after it, quotes and braces in the type, no type at all.
TEST_P(EstimateAccuracyTest, VesselTypeOfAnyEstimate)
{
    // Records a closed call with the extra estimate members. Only PA10 gets a final, 8125.00,
    // equal to its quote.
    const auto recordTyped = [this](const QJsonObject& extra, int day) {
        IssuedProforma issued = tarvex::history::test::sampleIssued(s("Typed"), s("ana"), on(7, day));
        for (auto it = extra.begin(); it != extra.end(); ++it)
            issued.estimate.insert(it.key(), it.value());
        ASSERT_TRUE(store.record(issued).ok());
        std::vector<FinalLine> lines;
        ASSERT_TRUE(store.finalLines(issued.id, &lines).ok());
        lines[0].finalCents = 812500;
        ASSERT_TRUE(store.saveFinal(issued.id, lines).ok());
        ASSERT_TRUE(store.closeFinal(issued.id).ok());
    };
    // QJsonObject keeps its keys sorted, so "zeta" follows "vesselType" and the type is not the
    // last member.
    recordTyped({{s("vesselType"), s("Tanker <mer>")}, {s("zeta"), 1}}, 1);
    // Quotes and braces inside the type must come through into the group key, with only the "
    // <mer>" ending removed.
    recordTyped({{s("vesselType"), s("Odd \"type\"} {x} <mer>")}}, 2);
    // A nested object holding its own vesselType after the real one; the nested "Liner" must not
    // be taken.
    recordTyped(
        {{s("vesselType"), s("Tanker <mer>")}, {s("zeta"), QJsonObject{{s("vesselType"), s("Liner")}}}}, 3);
    // No type at all groups under "(none)".
    recordTyped({}, 4);
    const AccuracyReport r = report({}, Grouping::VesselType);
    ASSERT_EQ(r.groups.size(), 3u);
    EXPECT_EQ(r.groups[0].key, s("(none)"));
    EXPECT_EQ(r.groups[1].key, s("Odd \"type\"} {x}"));
    EXPECT_EQ(r.groups[2].key, s("Tanker"));
    EXPECT_EQ(r.groups[2].figures.calls, 2);
}

// Runs each TEST_P once per driver; the generator gives the instances the readable suffixes Sqlite
// and Postgres.
INSTANTIATE_TEST_SUITE_P(Stores, EstimateAccuracyTest, ::testing::Values(Driver::Sqlite, Driver::Postgres),
                         [](const ::testing::TestParamInfo<Driver>& param) {
                             return param.param == Driver::Sqlite ? std::string("Sqlite")
                                                                  : std::string("Postgres");
                         });

// The figures of quoted and final pairs, without a store: the median of an even count, an amount quoted 0.
TEST(AccuracyFigures, MeanMedianAndWithin)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<qint64, qint64>> pairs;
        std::optional<double> mean;
        std::optional<double> median;
        std::optional<double> within;
    };
    // Even count: variances 10, 30, 1 and 0 % give mean 41 / 4 = 10.25 and, sorted 0, 1, 10, 30,
    // median (1 + 10) / 2 = 5.5, with three of four within (75 %). A negative quote counts by its
    // size: 20 / 100 = 20 %. Quoted 0 with final 0 is within but adds no percentage, so mean and
    // median come from the other pair alone.
    const Case cases[] = {
        {"none", {}, std::nullopt, std::nullopt, std::nullopt},
        {"even count: the middle two", {{100, 90}, {100, 130}, {100, 101}, {100, 100}}, 10.25, 5.5, 75},
        {"negative quoted counts by its size", {{-100, -120}}, 20, 20, 0},
        {"quoted 0, final 0: within", {{0, 0}, {100, 150}}, 50, 50, 50},
    };
    for (const Case& c : cases) {
        // Threshold 10 %, as in the store-backed tests.
        const AccuracyFigures f = AccuracyFigures::of(c.pairs, 10);
        EXPECT_EQ(f.meanAbsVariancePercent.has_value(), c.mean.has_value()) << c.what;
        // The mean is compared only when both sides have one; the has_value check above already
        // fails a mismatch.
        if (c.mean && f.meanAbsVariancePercent) {
            EXPECT_NEAR(*f.meanAbsVariancePercent, *c.mean, near) << c.what;
        }
        if (c.median && f.medianAbsVariancePercent) {
            EXPECT_NEAR(*f.medianAbsVariancePercent, *c.median, near) << c.what;
        }
        EXPECT_EQ(f.withinThresholdPercent.has_value(), c.within.has_value()) << c.what;
        if (c.within && f.withinThresholdPercent) {
            EXPECT_NEAR(*f.withinThresholdPercent, *c.within, near) << c.what;
        }
    }
}

} // namespace

namespace {

// A store written before the accuracy kept its digests: brought forward, it gives the same figures.
TEST_P(EstimateAccuracyTest, StoreFromBeforeTheDigestsGivesTheSameFigures)
{
    recordTheFive();
    const AccuracyReport before = report({}, Grouping::Month);
    // The store is closed before the raw connection drops call_digest and sets the schema version
    // back to 3.
    store.close();
    rawExec({s("DROP TABLE call_digest"), s("UPDATE schema_version SET version = 3")});
    const Result<void> opened = store.open(connection);
    ASSERT_TRUE(opened.ok()) << opened.message().toStdString();
    // versionAtOpen must report 3, the version found when the store was opened.
    EXPECT_EQ(store.versionAtOpen(), 3);
    const AccuracyReport after = report({}, Grouping::Month);
    // The summary is compared in full; per group only finals, and per most-missed entry only
    // missed money.
    expectFigures(after.summary, before.summary.calls, before.summary.quotedCents, before.summary.finalCents,
                  before.summary.meanAbsVariancePercent, before.summary.medianAbsVariancePercent,
                  *before.summary.withinThresholdPercent, "brought forward");
    EXPECT_EQ(after.openFinals, before.openFinals);
    EXPECT_EQ(after.closedUnentered, before.closedUnentered);
    EXPECT_EQ(after.linesWithoutFinal, before.linesWithoutFinal);
    ASSERT_EQ(after.groups.size(), before.groups.size());
    for (std::size_t i = 0; i < after.groups.size(); ++i) {
        EXPECT_EQ(after.groups[i].key, before.groups[i].key);
        EXPECT_EQ(after.groups[i].figures.finalCents, before.groups[i].figures.finalCents);
    }
    ASSERT_EQ(after.mostMissed.size(), before.mostMissed.size());
    for (std::size_t i = 0; i < after.mostMissed.size(); ++i)
        EXPECT_EQ(after.mostMissed[i].figures.missedCents, before.mostMissed[i].figures.missedCents);
}

// The principal recorded with each issued proforma; the name's letter case does not count.
TEST_P(EstimateAccuracyTest, PrincipalFilter)
{
    // Each proforma quotes 14310.00 (PA10 8125.00, PA19 185.00, Q10 6000.00).
    // Nordic Lines: PA10 final 8500.00: 14685.00, +375.00 = 2.6205450734 %.
    call(on(4, 6), "Aegean Star", "Tanker <mer>", "ana", "Default", {850000, 18500, 600000}, {}, true,
         "Nordic Lines");
    // nordic lines: Q10 final 7431.00: 15741.00, +1431.00 = 10 % (within the threshold, at it).
    call(on(4, 9), "Baltic Dawn", "Tanker <mer>", "ana", "Default", {812500, 18500, 743100}, {}, true,
         "nordic lines");
    // Another principal, and none: left out.
    call(on(4, 12), "Caspian", "Tanker <mer>", "ana", "Default", {900000, 18500, 600000}, {}, true,
         "Baltic Ship");
    // Without a principal argument, call() adds no principal member to the estimate.
    call(on(4, 14), "Danube", "Tanker <mer>", "ana", "Default", {900000, 18500, 600000});
    // Nordic Lines, final D/A still open: counted as open.
    call(on(4, 16), "Elbe", "Tanker <mer>", "ana", "Default", {900000, 18500, 600000}, {}, false,
         "Nordic Lines");

    AccuracyFilter filter;
    // "NORDIC LINES" matches both "Nordic Lines" and "nordic lines". Baltic Ship and the call
    // without a principal stay out, and the open Elbe call counts in openFinals.
    filter.principal = s("NORDIC LINES");
    const AccuracyReport nordic = report(filter);
    // Mean and median of 2.6205450734 and 10: 6.3102725367; both within 10 %.
    expectFigures(nordic.summary, 2, 2862000, 3042600, 6.3102725367, 6.3102725367, 100, "Nordic Lines");
    EXPECT_EQ(nordic.openFinals, 1);

    filter.principal = s("Baltic Ship");
    // 9000.00 for 8125.00: 15185.00, +875.00 = 6.1146051712 %.
    expectFigures(report(filter).summary, 1, 1431000, 1518500, 6.1146051712, 6.1146051712, 100,
                  "Baltic Ship");

    filter.principal = s("Nobody");
    EXPECT_EQ(report(filter).summary.calls, 0);
}

} // namespace
