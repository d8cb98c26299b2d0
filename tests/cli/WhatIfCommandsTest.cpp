/*
 * Runs the what-if commands ("tariffs impact", "compare" and batch "estimate") against the default
 * tariffs and a copy with the PA10 rate raised from 0.26 to 0.286. The fixture skips when the
 * default tariffs file is absent. Otherwise it writes the sample tugs scenarios into a data
 * folder, imports the edited TSV as raised.trf, and writes each sample call as a JSON file named
 * after its vessel. Regional settings are held to day-month-year for the whole test. Tests check
 * totals, per-line differences and exit codes: 0 when all went well, 1 when a call failed, and 2
 * for usage errors.
 */
#include "CliRun.h"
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

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The default tariffs and the same with PA10 raised by 10 % (imported from the samples with one cell
// changed), a data folder with the sample tugs scenarios, and the sample calls as files.
class WhatIfCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP in SetUp skips the test body as well, so these tests depend on the default
        // tariffs being present.
        if (!QFileInfo::exists(defaults))
            GTEST_SKIP() << "no default tariffs at " << defaults.toStdString();
        samples = calc::test::sampleFolder();
        ASSERT_FALSE(samples.isEmpty());
        // The scenarios go to a folder of their own, passed later as --data-dir.
        calc::test::writeSampleScenarios(samples, data.path());
        QByteArray tsv = bytesOf(samples + s("/constantza-tariffs.tsv"));
        const qsizetype at = tsv.indexOf("\tPA10\t");
        ASSERT_GE(at, 0);
        // The same one-cell edit as in the diff tests: the first "0.26" after the PA10 code cell
        // becomes "0.286".
        tsv.replace(tsv.indexOf("0.26", at), 4, "0.286");
        const QString source = work.filePath(s("raised.tsv"));
        test::writeBytes(source, tsv);
        raised = work.filePath(s("raised.trf"));
        const test::CliRun imported = test::runCli(
            {s("tariffs"), s("import"), source, s("--scripts"), samples + s("/scripts"), s("--out"), raised});
        ASSERT_EQ(imported.code, 0) << imported.err.toStdString();
        QDir().mkpath(work.filePath(s("calls")));
        // Each call file takes its name from efVesselName, which is how later steps find "Aegean
        // Star.json".
        for (const QJsonObject& call : calc::test::sampleCalls(samples))
            test::writeBytes(
                work.filePath(s("calls/") + call.value(s("efVesselName")).toString() + s(".json")),
                QJsonDocument(call).toJson());
    }

    // Held as a member so that the setting lasts from SetUp through the test body to the fixture's
    // destruction.
    ScopedRegionalSettings regional{test::dayMonthYear()};
    const QString defaults = s(TARVEX_DEFAULTS_DIR) + s("/Default.trf");
    QString samples;
    QString raised;
    QTemporaryDir data;
    QTemporaryDir work;
};

} // namespace

TEST_F(WhatIfCommandsTest, ImpactOfARateRiseNamesTheCallsAndTheRowBehindIt)
{
    // The calls come from the samples' vessels.tsv, and each is estimated under both tariffs files
    // on two jobs.
    const test::CliRun run =
        test::runCli({s("tariffs"), s("impact"), defaults, raised, s("--calls"), samples + s("/vessels.tsv"),
                      s("--data-dir"), data.path(), s("--jobs"), s("2"), s("--json")});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // 12 estimates: 6 calls times 2 tariffs files.
    EXPECT_TRUE(run.err.contains(s("12 of 12 estimates"))) << run.err.toStdString();
    const QJsonObject root = QJsonDocument::fromJson(run.out.toUtf8()).object();
    const QJsonArray calls = root.value(s("calls")).toArray();
    ASSERT_EQ(calls.size(), 6);
    for (const QJsonValue value : calls) {
        const QJsonObject call = value.toObject();
        const QString name = call.value(s("name")).toString();
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(name.startsWith(s("vessels.tsv:")));
        // Checked for every call: the difference is exactly the new total minus the old.
        EXPECT_DOUBLE_EQ(call.value(s("newTotal")).toDouble() - call.value(s("oldTotal")).toDouble(),
                         call.value(s("difference")).toDouble());
        if (name == s("vessels.tsv:Aegean Star")) {
            EXPECT_DOUBLE_EQ(call.value(s("oldTotal")).toDouble(), 28297.02);
            // The rise is 0.026 per GT; with 31250 GT (see the compare test) that is 0.026 x 31250
            // = 812.5, or 812.5 / 28297.02 = 2.87 % after rounding.
            EXPECT_DOUBLE_EQ(call.value(s("difference")).toDouble(), 812.5);
            EXPECT_DOUBLE_EQ(call.value(s("percent")).toDouble(), 2.87);
            // Only one line changes, PA10, so the per-call breakdown names just that row and its
            // new rate.
            const QJsonArray lines = call.value(s("lines")).toArray();
            ASSERT_EQ(lines.size(), 1);
            const QJsonObject line = lines.at(0).toObject();
            EXPECT_EQ(line.value(s("code")).toString(), s("PA10"));
            EXPECT_EQ(line.value(s("section")).toString(), s("Port Access"));
            EXPECT_DOUBLE_EQ(line.value(s("difference")).toDouble(), 812.5);
            EXPECT_EQ(
                line.value(s("fields")).toObject().value(s("Tariff")).toObject().value(s("new")).toString(),
                s("0.286"));
        } else if (name == s("vessels.tsv:Danube Pioneer")) {
            EXPECT_DOUBLE_EQ(call.value(s("difference")).toDouble(), 115.96); // 0.026 x 4460
        } else {
            // Calls whose estimates do not use PA10 show no difference and no changed lines.
            EXPECT_DOUBLE_EQ(call.value(s("difference")).toDouble(), 0.0);
            EXPECT_TRUE(call.value(s("lines")).toArray().isEmpty());
        }
    }
    const QJsonObject summary = root.value(s("summary")).toObject();
    EXPECT_EQ(summary.value(s("calls")).toInt(), 6);
    // Two calls changed (Aegean Star and Danube Pioneer), and the larger rise, 812.5 against
    // 115.96, makes Aegean Star the largest.
    EXPECT_EQ(summary.value(s("changed")).toInt(), 2);
    EXPECT_EQ(summary.value(s("overThreshold")).toInt(), 0);
    EXPECT_EQ(summary.value(s("largest")).toObject().value(s("name")).toString(),
              s("vessels.tsv:Aegean Star"));
    // The report also embeds the tariffs diff, with the single changed row.
    EXPECT_EQ(root.value(s("difference")).toObject().value(s("changed")).toArray().size(), 1);

    // The text, CSV and HTML forms of the same, and a call that cannot be read: exit code 1.
    test::writeBytes(work.filePath(s("calls/broken.json")), "{");
    // Reading a folder that holds an unreadable call gives exit code 1, but the readable calls are
    // still reported in every format, with amounts shown to two decimals, and stderr names the bad
    // file.
    for (const char* format : {"txt", "csv", "html"}) {
        const test::CliRun other =
            test::runCli({s("tariffs"), s("impact"), defaults, raised, s("--calls"),
                          work.filePath(s("calls")), s("--data-dir"), data.path(), s("--format"), s(format)});
        EXPECT_EQ(other.code, 1) << format;
        EXPECT_TRUE(other.out.contains(s("Aegean Star"))) << format;
        EXPECT_TRUE(other.out.contains(s("812.50"))) << format << other.out.toStdString();
        EXPECT_TRUE(other.err.contains(s("broken.json"))) << format;
    }
    // Without --calls the command is refused with exit code 2.
    EXPECT_EQ(test::runCli({s("tariffs"), s("impact"), defaults, raised}).code, 2);
}

TEST_F(WhatIfCommandsTest, CompareGivesEachPortsSectionsTotalAndCostPerGt)
{
    const test::CliRun run =
        test::runCli({s("compare"), s("--call"), work.filePath(s("calls/Aegean Star.json")), s("--tariffs"),
                      defaults, s("--tariffs"), raised, s("--data-dir"), data.path(), s("--json")});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QJsonObject root = QJsonDocument::fromJson(run.out.toUtf8()).object();
    const QJsonArray ports = root.value(s("ports")).toArray();
    ASSERT_EQ(ports.size(), 2);
    EXPECT_EQ(ports.at(0).toObject().value(s("subject")).toString(), s("Constantza"));
    EXPECT_DOUBLE_EQ(ports.at(0).toObject().value(s("total")).toDouble(), 28297.02);
    // The raised total is the default one plus the 812.5 rise: 28297.02 + 812.5 = 29109.52.
    EXPECT_DOUBLE_EQ(ports.at(1).toObject().value(s("total")).toDouble(), 29109.52);
    EXPECT_DOUBLE_EQ(
        ports.at(1).toObject().value(s("sections")).toObject().value(s("Port Access")).toDouble(), 9466.25);
    EXPECT_DOUBLE_EQ(ports.at(0).toObject().value(s("perGT")).toDouble(), 0.9055); // 28297.02 / 31250
    // Both tariffs files have the same sections, so none is listed as missing from a port.
    EXPECT_TRUE(root.value(s("notInEveryPort")).toArray().isEmpty());
    // compare without --call is a usage error.
    EXPECT_EQ(test::runCli({s("compare"), s("--tariffs"), defaults}).code, 2);
}

TEST_F(WhatIfCommandsTest, BatchWritesAProformaACallAndASummary)
{
    const QString out = work.filePath(s("out"));
    const test::CliRun batch =
        test::runCli({s("estimate"), s("--tariffs"), defaults, s("--calls"), work.filePath(s("calls")),
                      s("--out-dir"), out, s("--data-dir"), data.path(), s("--jobs"), s("2")});
    ASSERT_EQ(batch.code, 0) << batch.err.toStdString();
    EXPECT_TRUE(batch.err.contains(s("6 of 6 estimates"))) << batch.err.toStdString();
    const QStringList written = QDir(out).entryList(QDir::Files, QDir::Name);
    // 7 files: one proforma for each of the 6 calls plus summary.csv.
    EXPECT_EQ(written.size(), 7) << written.join(s(", ")).toStdString();
    // Each proforma is the one `estimate --call` writes.
    const QString one = work.filePath(s("one.txt"));
    const test::CliRun single = test::runCli({s("estimate"), s("--tariffs"), defaults, s("--call"),
                                              work.filePath(s("calls/Aegean Star.json")), s("--data-dir"),
                                              data.path(), s("--format"), s("txt"), s("--out"), one});
    ASSERT_EQ(single.code, 0) << single.err.toStdString();
    // With no --format, the batch writes text proformas named after the call file, byte for byte
    // what a single estimate writes.
    EXPECT_EQ(bytesOf(out + s("/Aegean Star.txt")), bytesOf(one));
    EXPECT_FALSE(bytesOf(one).isEmpty());
    const QString summary = QString::fromUtf8(bytesOf(out + s("/summary.csv")));
    EXPECT_TRUE(summary.startsWith(s("call,file,grandTotal,status,reason\n")));
    // Each summary row gives the call file, the proforma written, the grand total and the status,
    // with an empty reason when it succeeded.
    EXPECT_TRUE(summary.contains(s("Aegean Star.json,Aegean Star.txt,28297.02,ok,\n")))
        << summary.toStdString();

    // A call that fails is named with its reason; the others are written; exit code 1.
    test::writeBytes(work.filePath(s("calls/broken.json")), "{");
    const QString out2 = work.filePath(s("out2"));
    const test::CliRun failed =
        test::runCli({s("estimate"), s("--tariffs"), defaults, s("--calls"), work.filePath(s("calls")),
                      s("--out-dir"), out2, s("--data-dir"), data.path(), s("--format"), s("json")});
    EXPECT_EQ(failed.code, 1);
    EXPECT_TRUE(failed.err.contains(s("broken.json: "))) << failed.err.toStdString();
    // Still 7 files: the 6 good calls in JSON plus the summary; the broken call gets no proforma.
    EXPECT_EQ(QDir(out2).entryList(QDir::Files).size(), 7);
    EXPECT_FALSE(QFile::exists(out2 + s("/broken.json")));
    // The failed call keeps its summary row, with the file and total left empty.
    EXPECT_TRUE(QString::fromUtf8(bytesOf(out2 + s("/summary.csv"))).contains(s("broken.json,,,failed,")));
    const QJsonObject estimate = QJsonDocument::fromJson(bytesOf(out2 + s("/Aegean Star.json"))).object();
    // In the JSON proforma the totals are strings, so the check compares text, not a number.
    EXPECT_EQ(estimate.value(s("totals")).toObject().value(s("efr_GT")).toString(), s("28297.02"));

    // Usage errors: no --out-dir, a format unknown.
    EXPECT_EQ(
        test::runCli({s("estimate"), s("--tariffs"), defaults, s("--calls"), work.filePath(s("calls"))}).code,
        2);
    // An unknown format is refused with exit code 2 before any estimate is written.
    EXPECT_EQ(test::runCli({s("estimate"), s("--tariffs"), defaults, s("--calls"), work.filePath(s("calls")),
                            s("--out-dir"), out, s("--format"), s("xls")})
                  .code,
              2);
}
