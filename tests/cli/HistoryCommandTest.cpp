#include "CliRun.h"
#include "PdfProbe.h"
#include "SampleData.h"
#include "TestEnvironment.h"
#include "TestText.h"
#include "common/RegionalSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvex;

namespace {

using tarvex::testtext::s;

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The sample call of the Aegean Star estimated from the sample tariffs and recorded in a history file of
// its own; the dates read day-month-year as in the samples.
class HistoryCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists(defaults))
            GTEST_SKIP() << "no default tariffs at " << defaults.toStdString();
        const QString samples = calc::test::sampleFolder();
        ASSERT_FALSE(samples.isEmpty());
        calc::test::writeSampleScenarios(samples, data.path());
        for (const QJsonObject& call : calc::test::sampleCalls(samples)) {
            if (call.value(s("efVesselName")).toString() == s("Aegean Star"))
                test::writeBytes(callFile, QJsonDocument(call).toJson());
        }
        ASSERT_TRUE(QFile::copy(defaults, tariffs));
    }

    test::CliRun estimate(QStringList more = {})
    {
        QStringList arguments{s("estimate"), s("--tariffs"),  tariffs,    s("--call"),
                              callFile,      s("--data-dir"), data.path()};
        return test::runCli(arguments + more);
    }
    test::CliRun history(const QStringList& arguments)
    {
        return test::runCli(QStringList{s("history")} + arguments + QStringList{s("--history-db"), store});
    }
    // Records the call; returns what it printed.
    QString recordCall()
    {
        const test::CliRun run = estimate({s("--record"), s("--history-db"), store});
        EXPECT_EQ(run.code, 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(s("recorded as issued proforma 1"))) << run.err.toStdString();
        return run.out;
    }

    ScopedRegionalSettings regional{test::dayMonthYear()};
    const QString defaults = s(TARVEX_DEFAULT_TARIFFS);
    QTemporaryDir data;
    QTemporaryDir work;
    const QString tariffs = work.filePath(s("Default.trf"));
    const QString callFile = work.filePath(s("aegean.json"));
    const QString store = work.filePath(s("history.sqlite"));
};

// Months later the tariffs have changed (port dues 0.26 -> 0.30 Euro/GT); the issued proforma still shows
// exactly as issued, and the tariffs it was computed from come back byte for byte.
TEST_F(HistoryCommandTest, ShowsTheProformaAsIssuedAfterTheTariffsChanged)
{
    const QByteArray issuedTariffs = readAll(tariffs);
    const QString issued = recordCall();
    ASSERT_TRUE(issued.contains(s("8,125.00")) || issued.contains(s("8125.00"))) << issued.toStdString();

    QString table = QString::fromUtf8(readAll(calc::test::sampleFolder() + s("/constantza-tariffs.tsv")));
    const QString dues = s("per GT\tG.Cargo; B.Carrier;\t0.26\t");
    ASSERT_TRUE(table.contains(dues));
    table.replace(dues, s("per GT\tG.Cargo; B.Carrier;\t0.30\t"));
    const QString edited = work.filePath(s("edited.tsv"));
    test::writeBytes(edited, table.toUtf8());
    ASSERT_TRUE(QFile::remove(tariffs));
    const test::CliRun import =
        test::runCli({s("tariffs"), s("import"), edited, s("--scripts"),
                      calc::test::sampleFolder() + s("/scripts"), s("--out"), tariffs});
    ASSERT_EQ(import.code, 0) << import.err.toStdString();
    const QString now = estimate().out;
    ASSERT_NE(now, issued); // 0.30 x 31250 = 9375.00 today

    const test::CliRun shown = history({s("show"), s("1")});
    EXPECT_EQ(shown.code, 0) << shown.err.toStdString();
    EXPECT_EQ(shown.out.toUtf8(), issued.toUtf8());
    const QString txt = work.filePath(s("again.txt"));
    ASSERT_EQ(history({s("show"), s("1"), s("--format"), s("txt"), s("--out"), txt}).code, 0);
    EXPECT_EQ(readAll(txt), issued.toUtf8());
    const QString copy = work.filePath(s("copy.trf"));
    ASSERT_EQ(history({s("show"), s("1"), s("--tariffs-copy"), copy}).code, 0);
    EXPECT_EQ(readAll(copy), issuedTariffs);

    const QString pdf = work.filePath(s("again.pdf"));
    const test::CliRun exported = history({s("show"), s("1"), s("--format"), s("pdf"), s("--out"), pdf});
    ASSERT_EQ(exported.code, 0) << exported.err.toStdString();
    EXPECT_TRUE(readAll(pdf).startsWith("%PDF-"));

    const test::CliRun json = history({s("show"), s("1"), s("--json")});
    ASSERT_EQ(json.code, 0);
    const QJsonObject estimateJson = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_EQ(estimateJson.value(s("totals")).toObject().value(s("efr_GT")).toString(), s("28297.02"));

    const test::CliRun listed = history({s("list"), s("--json")});
    ASSERT_EQ(listed.code, 0) << listed.err.toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(listed.out.toUtf8()).array();
    ASSERT_EQ(rows.size(), 1);
    const QJsonObject row = rows.at(0).toObject();
    EXPECT_EQ(row.value(s("vessel")).toString(), s("Aegean Star"));
    EXPECT_EQ(row.value(s("callPeriod")).toString(), s("06.04.2026 - 11.04.2026"));
    EXPECT_EQ(row.value(s("grandTotal")).toString(), s("28297.02"));
    EXPECT_EQ(row.value(s("currency")).toString(), s("Euro"));
    EXPECT_EQ(row.value(s("method")).toString(), s("cli"));
    const test::CliRun filtered = history({s("list"), s("--vessel"), s("danube")});
    EXPECT_EQ(filtered.code, 0);
    EXPECT_TRUE(filtered.out.isEmpty());
}

// The final D/A of the Aegean Star's call (sample tariffs, 31250 GT, 6 days) against its proforma:
//   PA10 port dues    0.26 x 31250 = 8125.00, final 8500.00: +375.00, 375 / 8125 = 4.615 % -> 4.62, unmarked
//   Q10 quay dues     0.032 x 31250 x 6 days = 6000.00, final 6600.00: +600.00, exactly 10.00 %, unmarked at
//                     10 % (only more than the threshold is marked), marked at 9.99 %
//   Port Access       PA10 8125.00 + PA19 185.00 + PA20 343.75 = 8653.75; final 8500.00 + 185.00 + 0 (PA20
//   not
//                     invoiced, entered as 0) = 8685.00: +31.25, 31.25 / 8653.75 = 0.361 % -> 0.36
//   XX9 courier       not in the proforma: 0.00 -> 250.00, marked
//   Total             of the lines entered: proforma 8653.75 + 6000.00 + 1380.00 (A14) = 16033.75, final
//   8685.00
//                     + 6600.00 + 1380.00 + 250.00 = 16915.00: +881.25, 881.25 / 16033.75 = 5.496 % -> 5.50,
//                     unmarked; the 26 lines not entered are pending, out of the figures (not -100 % each);
//                     the proforma's fees add up to its grand total 28297.02, the total quoted
TEST_F(HistoryCommandTest, VarianceOfTheSampleCall)
{
    recordCall();
    const QString lines = work.filePath(s("final.tsv"));
    test::writeBytes(lines,
                     "code\tamount\tremark\nPA10\t8500.00\tinvoice 77\nPA19\t185\t\nPA20\t0\t\nQ10\t6600\t\n"
                     "A14\t1380\t\nXX9\t250.00\tcourier\n");
    const test::CliRun final = history({s("final"), s("1"), s("--lines"), lines});
    ASSERT_EQ(final.code, 0) << final.err.toStdString();
    EXPECT_EQ(final.out, s("Issued proforma 1: 6 of 32 lines with a final amount, 1 added\n"));

    const test::CliRun csv =
        history({s("variance"), s("1"), s("--format"), s("csv"), s("--threshold"), s("10")});
    ASSERT_EQ(csv.code, 0) << csv.err.toStdString();
    for (const char* row : {
             "line,Port Access,PA10,\"Port dues (port access and navigation channels), per "
             "GT\",8125.00,8500.00,"
             "375.00,4.62,0,invoice 77\r\n",
             "line,Quay,Q10,\"Quay dues 2026, per GT per day\",6000.00,6600.00,600.00,10.00,0,AC\r\n",
             "added,Other,XX9,,0.00,250.00,250.00,,1,courier\r\n",
             "section,Port Access,,,8653.75,8685.00,31.25,0.36,0,\r\n",
             "section,Quay,,,6000.00,6600.00,600.00,10.00,0,\r\n",
             "total,,,,16033.75,16915.00,881.25,5.50,0,\r\n",
             "quoted,,,Quoted on the proforma,28297.02,,,,0,\r\n",
         })
        EXPECT_TRUE(csv.out.contains(s(row))) << row << "\n" << csv.out.toStdString();
    const test::CliRun stricter =
        history({s("variance"), s("1"), s("--format"), s("csv"), s("--threshold"), s("9.99")});
    EXPECT_TRUE(stricter.out.contains(s("section,Quay,,,6000.00,6600.00,600.00,10.00,1,\r\n")));

    // The variance reads the record only: the proforma shows as issued and the list's total stays.
    const test::CliRun shown = history({s("show"), s("1")});
    EXPECT_TRUE(shown.out.contains(s("28,297.02")) || shown.out.contains(s("28297.02")));

    for (const char* format : {"txt", "html", "pdf"}) {
        const QString out = work.filePath(s("variance.") + s(format));
        const test::CliRun written =
            history({s("variance"), s("1"), s("--format"), s(format), s("--out"), out});
        ASSERT_EQ(written.code, 0) << format << written.err.toStdString();
        EXPECT_GT(QFileInfo(out).size(), 500) << format;
    }
    EXPECT_TRUE(readAll(work.filePath(s("variance.txt"))).contains("*            Total "));

    ASSERT_EQ(history({s("final"), s("1"), s("--close"), s("--leave-pending")}).code, 0);
    const test::CliRun refused = history({s("final"), s("1"), s("--lines"), lines});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains(s("is closed and cannot change"))) << refused.err.toStdString();
}

// A second currency's rate of seven whole digits is printed and recorded alike, and the list, the final
// D/A and the variance carry it (28297.02 x 1000000 = 28297020000.00 VND). The same invoice line entered
// twice sets the same amount (8100.00, not 16200.00). A final D/A with pending lines is closed only when told
// to leave them pending.
TEST_F(HistoryCommandTest, SecondCurrencyFinalsEnteredTwiceAndPendingLines)
{
    const QStringList vnd{s("--second-currency"), s("VND"), s("--rate"), s("1000000")};
    const test::CliRun printed = estimate(vnd);
    EXPECT_EQ(printed.code, 0) << printed.err.toStdString();
    const test::CliRun recorded = estimate(vnd + QStringList{s("--record"), s("--history-db"), store});
    ASSERT_EQ(recorded.code, 0) << recorded.err.toStdString();
    EXPECT_EQ(recorded.out, printed.out);
    const test::CliRun listed = history({s("list")});
    EXPECT_TRUE(listed.out.contains(s("28297020000.00 VND at 1000000"))) << listed.out.toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(history({s("list"), s("--json")}).out.toUtf8()).array();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toObject().value(s("secondCurrency")).toObject().value(s("grandTotal")).toString(),
              s("28297020000.00"));

    const QString lines = work.filePath(s("final.tsv"));
    test::writeBytes(lines, "PA10\t8100.00\n");
    for (int again = 0; again < 2; ++again) {
        const test::CliRun final = history({s("final"), s("1"), s("--lines"), lines});
        ASSERT_EQ(final.code, 0) << final.err.toStdString();
        EXPECT_EQ(final.out, s("Issued proforma 1: 1 of 31 lines with a final amount, 0 added\n"));
    }
    const test::CliRun csv = history({s("variance"), s("1"), s("--format"), s("csv")});
    EXPECT_TRUE(csv.out.contains(
        s(",8125.00,8100.00,-25.00,-0.31,0,AC,8125000000.00,8100000000.00,-25000000.00\r\n")))
        << csv.out.toStdString();
    EXPECT_TRUE(csv.out.contains(s("quoted,,,Quoted on the proforma,28297.02,,,,0,,28297020000.00,,\r\n")))
        << csv.out.toStdString();

    const test::CliRun refused = history({s("final"), s("1"), s("--close")});
    EXPECT_EQ(refused.code, 2);
    EXPECT_TRUE(refused.err.contains(s("30 of 31 lines have no final amount yet")))
        << refused.err.toStdString();
    EXPECT_EQ(history({s("final"), s("1"), s("--close"), s("--leave-pending")}).code, 0);
}

// The variance starts from the proforma as issued: with the Special Cases not paid, the outgoing pilotage not
// counted and the agency fees set by hand, the report's quoted total is the issued grand total.
TEST_F(HistoryCommandTest, VarianceStartsFromTheProformaAsIssued)
{
    QJsonObject call = QJsonDocument::fromJson(readAll(callFile)).object();
    call.insert(s("cbfApply_SC"), false);
    call.insert(s("cbfPSTOut"), false);
    call.insert(s("efr_AG"), 750);
    test::writeBytes(callFile, QJsonDocument(call).toJson());
    recordCall();
    const QJsonArray rows = QJsonDocument::fromJson(history({s("list"), s("--json")}).out.toUtf8()).array();
    ASSERT_EQ(rows.size(), 1);
    const QString grandTotal = rows[0].toObject().value(s("grandTotal")).toString();
    const test::CliRun csv = history({s("variance"), s("1"), s("--format"), s("csv")});
    ASSERT_EQ(csv.code, 0) << csv.err.toStdString();
    EXPECT_TRUE(csv.out.contains(s("quoted,,,Quoted on the proforma,") + grandTotal + s(",")))
        << grandTotal.toStdString() << "\n"
        << csv.out.toStdString();
    EXPECT_TRUE(csv.out.contains(s(",AG-ADJ,"))) << csv.out.toStdString();
}

TEST_F(HistoryCommandTest, RefusesBadInput)
{
    recordCall();
    const QByteArray before = readAll(store);
    const QString badLines = work.filePath(s("bad.tsv"));
    test::writeBytes(badLines, "PA10\t100\nQ10\tlots\n");
    struct Case
    {
        const char* what;
        QStringList arguments;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"unknown action", {s("frobnicate")}, 2, "unknown action 'frobnicate'"},
        {"unknown id", {s("show"), s("7")}, 2, "No issued proforma 7"},
        {"not an id", {s("show"), s("x1")}, 2, "not the id of an issued proforma: x1"},
        {"no id", {s("variance")}, 2, "the id of an issued proforma is required"},
        {"bad format",
         {s("show"), s("1"), s("--format"), s("xls"), s("--out"), s("x")},
         2,
         "unknown format xls"},
        {"pdf needs a file",
         {s("variance"), s("1"), s("--format"), s("pdf")},
         2,
         "--format pdf needs --out FILE"},
        {"output over the store",
         {s("show"), s("1"), s("--format"), s("txt"), s("--out"), store},
         2,
         "will not write over its input"},
        {"bad date", {s("list"), s("--from"), s("12.04.2026")}, 2, "expected a date YYYY-MM-DD"},
        {"date with more after it",
         {s("list"), s("--from"), s("2026-01-01junk")},
         2,
         "expected a date YYYY-MM-DD, got 2026-01-01junk"},
        {"date and time", {s("list"), s("--to"), s("2026-01-01T10:00")}, 2, "expected a date YYYY-MM-DD"},
        {"bad threshold", {s("variance"), s("1"), s("--threshold"), s("-1")}, 2, "expected a percentage"},
        {"bad invoice line",
         {s("final"), s("1"), s("--lines"), badLines},
         2,
         "line 2: amount \"lots\" is not a number"},
        {"nothing to do", {s("final"), s("1")}, 2, "give --lines FILE, --close or both"},
    };
    for (const Case& c : cases) {
        const test::CliRun run = history(c.arguments);
        EXPECT_EQ(run.code, c.code) << c.what;
        EXPECT_TRUE(run.err.contains(s(c.message))) << c.what << ": " << run.err.toStdString();
    }
    EXPECT_EQ(readAll(store), before); // nothing above changed the store

    // A store that cannot be opened stops the estimate before it prints anything.
    const test::CliRun noStore =
        estimate({s("--record"), s("--history-db"), work.filePath(s("no/such/folder/h.sqlite"))});
    EXPECT_EQ(noStore.code, 2);
    EXPECT_TRUE(noStore.out.isEmpty());
    EXPECT_TRUE(noStore.err.contains(s("Cannot open the history"))) << noStore.err.toStdString();
    const test::CliRun badRate =
        estimate({s("--record"), s("--second-currency"), s("USD"), s("--rate"), s("1,2.3")});
    EXPECT_EQ(badRate.code, 2);
    EXPECT_TRUE(badRate.err.contains(s("The rate must be a number greater than zero")))
        << badRate.err.toStdString();
    EXPECT_EQ(estimate({s("--history-db"), store}).code, 2); // without --record

    // A call not applied in full (here a tick of an item not applicable) is printed with its problems
    // told, and what was printed is kept as issued: nothing printed with --record goes unrecorded.
    QJsonObject call = QJsonDocument::fromJson(readAll(callFile)).object();
    QJsonObject ticks = call.value(s("ticks")).toObject();
    ticks.insert(s("flcbUO_PA"), QJsonArray{s("PA99")});
    call.insert(s("ticks"), ticks);
    test::writeBytes(callFile, QJsonDocument(call).toJson());
    const test::CliRun partial = estimate({s("--record"), s("--history-db"), store});
    EXPECT_EQ(partial.code, 2);
    EXPECT_FALSE(partial.out.isEmpty());
    EXPECT_TRUE(partial.err.contains(s("no applicable tariff PA99"))) << partial.err.toStdString();
    EXPECT_TRUE(partial.err.contains(s("recorded as issued proforma"))) << partial.err.toStdString();
    const test::CliRun shown = history(
        {s("show"), partial.err.section(s("issued proforma "), 1).section(QLatin1Char(' '), 0, 0).trimmed()});
    EXPECT_EQ(shown.code, 0) << shown.err.toStdString();
    EXPECT_EQ(shown.out, partial.out);
}

// A store this user cannot write is found before any work, and named: the estimate prints nothing, the
// final D/A is not read; the store can still be listed.
TEST_F(HistoryCommandTest, AStoreThatCannotBeWrittenStopsTheRunBeforeAnyWork)
{
    recordCall();
    {
        // A write version above 2 in the file's header makes SQLite open it for reading only (a file the
        // user may not write would do the same, but the tests may run as a superuser).
        QFile file(store);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(18));
        ASSERT_EQ(file.write("\x03", 1), 1);
    }
    const QByteArray before = readAll(store);
    const test::CliRun record = estimate({s("--record"), s("--history-db"), store});
    EXPECT_EQ(record.code, 2);
    EXPECT_TRUE(record.out.isEmpty()) << record.out.toStdString();
    const QString refusal = s("The history ") + store + s(" cannot be written");
    EXPECT_TRUE(record.err.contains(refusal)) << record.err.toStdString();
    const QString lines = work.filePath(s("final.tsv"));
    test::writeBytes(lines, "PA10\t100\n");
    const test::CliRun final = history({s("final"), s("1"), s("--lines"), lines});
    EXPECT_EQ(final.code, 2);
    EXPECT_TRUE(final.err.contains(refusal)) << final.err.toStdString();
    EXPECT_EQ(readAll(store), before);
    const test::CliRun list = history({s("list")});
    EXPECT_EQ(list.code, 0) << list.err.toStdString();
    EXPECT_TRUE(list.out.contains(s("Aegean Star"))) << list.out.toStdString();
}

} // namespace

// The record keeps the basis of each fee line: `history show --json` prints the estimate as `estimate --json`
// does, and with `--basis` as `estimate --json --basis` does; a proforma issued with the basis printed shows
// again with it.
TEST_F(HistoryCommandTest, KeepsTheBasisOfEachLine)
{
    const test::CliRun recorded =
        estimate({s("--set"), s("cbfPrintBasis=1"), s("--record"), s("--history-db"), store});
    ASSERT_EQ(recorded.code, 0) << recorded.err.toStdString();
    EXPECT_TRUE(recorded.out.contains(s("0.26 Euro per GT × 31 250 GT = 8 125.00")))
        << recorded.out.toStdString();
    EXPECT_EQ(history({s("show"), s("1")}).out, recorded.out);

    const test::CliRun json = history({s("show"), s("1"), s("--json")});
    ASSERT_EQ(json.code, 0) << json.err.toStdString();
    const test::CliRun withBasis = history({s("show"), s("1"), s("--json"), s("--basis")});
    ASSERT_EQ(withBasis.code, 0) << withBasis.err.toStdString();
    const QStringList printBasis{s("--set"), s("cbfPrintBasis=1"), s("--json")};
    EXPECT_EQ(json.out, estimate(printBasis).out);
    EXPECT_EQ(withBasis.out, estimate(printBasis + QStringList{s("--basis")}).out);
    EXPECT_FALSE(json.out.contains(s("\"basis\"")));
    EXPECT_TRUE(withBasis.out.contains(s("\"substituted\"")));
    EXPECT_EQ(history({s("show"), s("1"), s("--basis")}).code, 2);
}

// The accuracy of the sample call once its final D/A is closed: PA10 invoiced 375.00 over, the other lines
// left pending and so counted as quoted: 375.00 / 28297.02 = 1.33 %. Before the close the final is open and
// the accuracy says so.
TEST_F(HistoryCommandTest, AccuracyOfTheClosedFinals)
{
    const test::CliRun empty = history({s("accuracy")});
    ASSERT_EQ(empty.code, 0) << empty.err.toStdString();
    EXPECT_TRUE(empty.out.contains(s("No closed final D/A matches\n"))) << empty.out.toStdString();

    recordCall();
    const QString lines = work.filePath(s("final.tsv"));
    test::writeBytes(lines, "PA10\t8500.00\n");
    ASSERT_EQ(history({s("final"), s("1"), s("--lines"), lines}).code, 0);
    const test::CliRun open = history({s("accuracy"), s("--json")});
    ASSERT_EQ(open.code, 0) << open.err.toStdString();
    const QJsonObject openJson = QJsonDocument::fromJson(open.out.toUtf8()).object();
    EXPECT_EQ(openJson[s("openFinals")].toInt(), 1);
    EXPECT_EQ(openJson[s("note")].toString(),
              s("No closed final D/A matches; 1 final D/A not closed yet left out"));

    ASSERT_EQ(history({s("final"), s("1"), s("--close"), s("--leave-pending")}).code, 0);
    const test::CliRun run =
        history({s("accuracy"), s("--json"), s("--by"), s("month"), s("--vessel-type"), s("b.carrier")});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
    const QJsonObject summary = json[s("summary")].toObject();
    EXPECT_EQ(summary[s("calls")].toInt(), 1) << run.out.toStdString();
    EXPECT_EQ(summary[s("quoted")].toString(), s("28297.02"));
    EXPECT_EQ(summary[s("final")].toString(), s("28672.02"));
    EXPECT_EQ(summary[s("meanAbsVariancePercent")].toDouble(), 1.33);
    EXPECT_EQ(summary[s("medianAbsVariancePercent")].toDouble(), 1.33);
    EXPECT_EQ(summary[s("withinThresholdPercent")].toDouble(), 100);
    EXPECT_EQ(json[s("by")].toString(), s("month"));
    ASSERT_EQ(json[s("groups")].toArray().size(), 1);
    EXPECT_EQ(json[s("mostMissed")].toArray()[0].toObject()[s("section")].toString(), s("Port Access"));
    EXPECT_EQ(history({s("accuracy"), s("--json"), s("--vessel-type"), s("Tanker")})
                  .out.contains(s("\"calls\": 0")),
              true);
    // The call was issued without a principal: a principal's accuracy leaves it out.
    EXPECT_TRUE(history({s("accuracy"), s("--json"), s("--principal"), s("Nordic Bulk")})
                    .out.contains(s("\"calls\": 0")));

    const test::CliRun csv = history({s("accuracy"), s("--format"), s("csv"), s("--by"), s("section")});
    EXPECT_TRUE(csv.out.contains(s("summary,All,1,28297.02,28672.02,375.00,1.33,1.33,100.00\r\n")))
        << csv.out.toStdString();
    for (const char* format : {"txt", "html", "pdf"}) {
        const QString out = work.filePath(s("accuracy.") + s(format));
        const test::CliRun written = history({s("accuracy"), s("--format"), s(format), s("--out"), out});
        ASSERT_EQ(written.code, 0) << format << written.err.toStdString();
        EXPECT_GT(QFileInfo(out).size(), 300) << format;
    }
    const struct
    {
        QStringList arguments;
        const char* message;
    } refusals[] = {
        {{s("accuracy"), s("--by"), s("port")}, "unknown grouping port"},
        {{s("accuracy"), s("--from"), s("2026-13-01")}, "expected a date YYYY-MM-DD"},
        {{s("accuracy"), s("--json"), s("--format"), s("csv")}, "--json and --format exclude each other"},
        {{s("accuracy"), s("--format"), s("pdf")}, "--format pdf needs --out FILE"},
    };
    for (const auto& refusal : refusals) {
        const test::CliRun refused = history(refusal.arguments);
        EXPECT_EQ(refused.code, 2) << refusal.message;
        EXPECT_TRUE(refused.err.contains(s(refusal.message))) << refused.err.toStdString();
    }
}
