/*
 * Checks tug scenario files (.tdt) three ways. The files built from the sample tugs tables load in
 * the wizard with the same rows. A first start copies them into the data folder, where an estimate
 * finds them. The scenarios import command writes new ones and refuses malformed tables. The
 * wizard checks run in-process on a calc::test::Estimate fixture, whose folder receives a copied
 * .tdt before it is listed and selected; the command checks run the tool as a separate process.
 */
#include "CliRun.h"
#include "EstimateFixture.h"
#include "SampleData.h"
#include "TestText.h"
#include "common/DataFolder.h"
#include "wizard/TugsScenarios.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvex;

namespace {

using tarvex::testtext::s;

using test::CliRun;

CliRun runTool(const QStringList& arguments)
{
    return test::runCli(arguments);
}

void write(const QString& path, const QByteArray& bytes)
{
    test::writeBytes(path, bytes);
}

// Splits lines on LF and drops empty ones, so a trailing newline adds no row; an unreadable file
// gives no rows, and row 0 is the titles row.
QList<QStringList> tsvRows(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> rows;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        rows.append(line.split(QLatin1Char('\t')));
    return rows;
}

const QString defaults = s(TARVEX_DEFAULTS_DIR);

} // namespace

// The build turned each sample tugs table into a scenario file; the wizard's loader reads each back with
// the sample's tugs.
TEST(GeneratedScenarios, LoadWithTheSampleTugs)
{
    const QString samples = calc::test::sampleFolder();
    ASSERT_FALSE(samples.isEmpty());
    // row counts from the titles row at 0, so row 1 is the first tug; grid.cell takes the column
    // first, while the sample rows are indexed row first.
    const struct
    {
        const char* name;
        int row;
        int column; // one value a scenario: Hours, Minutes, HP or Lines of a tug
        const char* value;
    } cases[] = {{"T1in", 1, 1, "10"}, {"T1out", 2, 1, "45"}, {"T2in", 3, 2, "2400"}, {"T2out", 2, 3, "1"}};
    for (const auto& c : cases) {
        const QString name = s(c.name);
        // A fresh Estimate per case keeps each scenario's file and selection apart from the
        // others.
        calc::test::Estimate e;
        ASSERT_TRUE(
            QFile::copy(defaults + QLatin1Char('/') + name + s(".tdt"), e.folder.filePath(name + s(".tdt"))))
            << c.name;
        wizard::TugsScenarios& scenarios = e.wizard->scenarios();
        // The folder is listed after the copy, so the new file is among the scenarios when it is
        // selected by name.
        scenarios.listTugsScenarios();
        scenarios.selectTugsScenario(name);

        const QList<QStringList> sample = tsvRows(samples + s("/tugs/") + name + s(".tsv"));
        const calc::TextGrid& grid = e.model->tugsGrid(calc::Movement::Incoming);
        // No prompt messages means the load raised no complaint.
        EXPECT_TRUE(e.prompt.messageTexts().isEmpty()) << c.name;
        EXPECT_EQ(e.model->scenarioName(calc::Movement::Incoming), name);
        EXPECT_EQ(grid.cell(c.column, c.row), s(c.value)) << c.name;
        EXPECT_EQ(sample.value(c.row).value(c.column), s(c.value)) << c.name;
        // Beyond the one spot-checked cell, the whole incoming grid must equal the sample table,
        // titles row included.
        EXPECT_EQ(grid.rows(), sample) << c.name;
    }
}

// A data folder filled at first start holds the scenarios, and an estimate whose tariffs name them by
// their remark finds them: Aegean Star's towage is for the three tugs of T2in and T2out.
TEST(GeneratedScenarios, FirstStartCopiesThemAndTheEstimateFindsThem)
{
    QTemporaryDir data;
    // populate returns the names of the files it copied, which must include the tariffs and all
    // four scenario files.
    const QStringList copied = DataFolder::populate(data.path(), defaults);
    for (const char* name : {"Default.trf", "T1in.tdt", "T1out.tdt", "T2in.tdt", "T2out.tdt"})
        EXPECT_TRUE(copied.contains(s(name))) << name;

    const QString samples = calc::test::sampleFolder();
    QJsonObject aegean;
    for (const QJsonObject& call : calc::test::sampleCalls(samples)) {
        if (call.value(s("efVesselName")).toString() == s("Aegean Star"))
            aegean = call;
    }
    ASSERT_FALSE(aegean.isEmpty());
    QTemporaryDir work;
    const QString callFile = work.filePath(s("aegean.json"));
    write(callFile, QJsonDocument(aegean).toJson());

    // Day-month-year settings are in force while the tool runs on the sample call, whose dates
    // read that way.
    ScopedRegionalSettings regional(calc::test::dayMonthYear());
    const CliRun run = runTool({s("estimate"), s("--tariffs"), data.filePath(s("Default.trf")), s("--call"),
                                callFile, s("--data-dir"), data.path(), s("--json")});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QJsonObject totals =
        QJsonDocument::fromJson(run.out.toUtf8()).object().value(s("totals")).toObject();
    // TM12 640 x 3 tugs + TM20 0.025 x 8800 HP + TM32 280, per movement 2420, both movements.
    EXPECT_EQ(totals.value(s("efr_TM")).toString(), s("4840.00"));
    EXPECT_EQ(totals.value(s("efr_GT")).toString(), s("28297.02"));
}

TEST(ScenariosCommand, WritesAScenarioAndRefusesWhatIsNoTugsTable)
{
    QTemporaryDir dir;
    const QString tdt = dir.filePath(s("harbour.tdt"));
    const QString good = dir.filePath(s("good.tsv"));
    // CRLF line ends are accepted; the written scenario loads as exactly the titles row and the
    // one tug row.
    write(good, "Hours\tMinutes\tHP\tLines\r\n2\t15\t1500\t1\r\n");
    const CliRun ok = runTool({s("scenarios"), s("import"), good, s("--out"), tdt});
    ASSERT_EQ(ok.code, 0) << ok.err.toStdString();
    calc::test::Estimate e;
    ASSERT_TRUE(QFile::copy(tdt, e.folder.filePath(s("harbour.tdt"))));
    e.wizard->scenarios().listTugsScenarios();
    e.wizard->scenarios().selectTugsScenario(s("harbour"));
    EXPECT_EQ(e.model->tugsGrid(calc::Movement::Incoming).rows(),
              (QList<QStringList>{{s("Hours"), s("Minutes"), s("HP"), s("Lines")},
                                  {s("2"), s("15"), s("1500"), s("1")}}));

    const struct
    {
        const char* what;
        QByteArray tsv;
    } tables[] = {
        {"empty file", ""},
        {"other titles", "Hrs\tMin\tHP\tLines\n1\t0\t1000\t1\n"},
        {"titles only", "Hours\tMinutes\tHP\tLines\n"},
        {"three columns", "Hours\tMinutes\tHP\tLines\n1\t0\t1000\n"},
        {"empty cell", "Hours\tMinutes\tHP\tLines\n1\t\t1000\t1\n"},
        {"not a whole number", "Hours\tMinutes\tHP\tLines\n1\t0\t1000.5\t1\n"},
        {"negative", "Hours\tMinutes\tHP\tLines\n-1\t0\t1000\t1\n"},
        {"text", "Hours\tMinutes\tHP\tLines\none\t0\t1000\t1\n"},
    };
    // Every bad table reuses bad.tsv and bad.tdt; each must exit with 2, say why on standard error
    // and leave no bad.tdt, so a refused import writes nothing.
    for (const auto& t : tables) {
        const QString path = dir.filePath(s("bad.tsv"));
        write(path, t.tsv);
        const QString out = dir.filePath(s("bad.tdt"));
        const CliRun run = runTool({s("scenarios"), s("import"), path, s("--out"), out});
        EXPECT_EQ(run.code, 2) << t.what;
        EXPECT_FALSE(run.err.isEmpty()) << t.what;
        EXPECT_FALSE(QFile::exists(out)) << t.what;
    }
    // Each of these must exit with 2: no action, export, import without --out, and an input file
    // that does not exist.
    for (const QStringList& arguments :
         {QStringList{s("scenarios")}, QStringList{s("scenarios"), s("export"), good},
          QStringList{s("scenarios"), s("import"), good},
          QStringList{s("scenarios"), s("import"), dir.filePath(s("missing.tsv")), s("--out"), tdt}}) {
        EXPECT_EQ(runTool(arguments).code, 2) << arguments.join(QLatin1Char(' ')).toStdString();
    }
}
