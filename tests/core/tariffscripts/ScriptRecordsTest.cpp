/*
 * Tests ScriptRecords and TariffScripts. ScriptRecords keeps tariff scripts keyed by code in a
 * four-column grid, whether a MemoryScriptGrid or a TXStringGrid wrapped by GridScriptTable. As
 * the tests read it, column 0 holds the code and columns 2 and 3 hold the cached results of the
 * first and second movement. TariffScripts.evaluate runs a stored script through TariffScriptHost
 * and rounds its written output to two decimals. It reuses a cached result while the host values
 * and tug lines the script reads are unchanged.
 */
#include "ScriptTestSupport.h"
#include "TestEnvironment.h"

#include "common/RegionalSettings.h"
#include "datafile/TXStringGrid.h"
#include "tariffscripts/GridScriptTable.h"
#include "tariffscripts/ScriptRecords.h"
#include "tariffscripts/ScriptTemplate.h"
#include "tariffscripts/TariffScripts.h"

#include <gtest/gtest.h>

using namespace tarvex;
using namespace tarvex::script;
using namespace tarvex::tariffscripts;

namespace {

// The script first adds "ran" to the debug memo, so a test can tell from the host output whether
// it ran. It then writes the given expression as its result, with CRLF line ends.
QString resultScript(const QString& code, const QString& writes)
{
    return QStringLiteral("program %1;\r\nbegin\r\n  mmDebug.Lines.Add('ran');\r\n"
                          "  writeln(%2);\r\nend.")
        .arg(code, writes);
}

TEST(ScriptRecords, StoreRenameFindAndDelete)
{
    MemoryScriptGrid grid;
    ScriptRecords records(grid);
    // Lookups on an empty grid give an empty string, not a failure.
    EXPECT_EQ(records.FindScript(QStringLiteral("A1")), QString()); // empty grid
    records.StoreScript(QStringLiteral("A1"), QStringLiteral("A1"),
                        QStringLiteral("program A1;\r\nbegin end."));
    // Its comment naming A1 shows that renames change only the script's own program line.
    records.StoreScript(QStringLiteral("Q2"), QStringLiteral("Q2"),
                        QStringLiteral("program Q2; // program A1"));
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(records.FindScript(QStringLiteral("a1")), QString()); // codes compare exactly

    // Confirming A1 as A2 re-keys the record and renames its program line.
    records.StoreScript(QStringLiteral("A1"), QStringLiteral("A2"),
                        QStringLiteral("program A1;\r\nbegin x; end."));
    // Storing under a new code replaces the record in place, so the row count stays at two.
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(records.FindScript(QStringLiteral("A2")), QStringLiteral("program A2;\r\nbegin x; end."));
    EXPECT_EQ(records.FindScript(QStringLiteral("A1")), QString());

    records.RenameScript(QStringLiteral("Q2"), QStringLiteral("Q3"));
    EXPECT_EQ(records.FindScript(QStringLiteral("Q3")), QStringLiteral("program Q3; // program A1"));

    // Cached results are kept per movement, and FindCachedResult reads the slot of the movement
    // currently set.
    records.StoreCachedResult(QStringLiteral("A2"), QStringLiteral("1.00"));
    records.setSecondMovement(true);
    records.StoreCachedResult(QStringLiteral("A2"), QStringLiteral("2.00"));
    records.StoreCachedResult(QStringLiteral("none"), QStringLiteral("9.00"));
    EXPECT_EQ(records.FindCachedResult(QStringLiteral("A2")), QStringLiteral("2.00"));
    records.setSecondMovement(false);
    EXPECT_EQ(records.FindCachedResult(QStringLiteral("A2")), QStringLiteral("1.00"));
    records.ClearCachedResults();
    // ClearCachedResults empties both result columns of the row.
    EXPECT_EQ(grid.cell(2, 0) + grid.cell(3, 0), QString());

    records.DeleteScript(QStringLiteral("A2"));
    // Deleting A2 removes its row, and Q3 moves up to row 0.
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.cell(0, 0), QStringLiteral("Q3"));
}

// The records on the tariffs file's grid model: no title row, and an empty grid's one empty row holds none.
TEST(ScriptRecords, WorkOnTheScriptsGridModel)
{
    // No fixed rows or columns and one empty row, as an empty grid shows; the first store fills
    // that row rather than appending, so two stores give two rows.
    TXStringGrid grid(QStringLiteral("xsgScripts"));
    grid.setFixedRows(0);
    grid.setFixedCols(0);
    grid.setColCount(4);
    grid.setRowCount(1);
    GridScriptTable table(grid);
    ScriptRecords records(table);
    records.StoreScript(QStringLiteral("TM40"), QStringLiteral("TM40"), QStringLiteral("program TM40;"));
    records.StoreScript(QStringLiteral("PU30"), QStringLiteral("PU30"), QStringLiteral("program PU30;"));
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cells(0, 0), QStringLiteral("TM40"));
    records.StoreCachedResult(QStringLiteral("PU30"), QStringLiteral("754.00"));
    // The second record's first-movement result lands in column 2 of row 1.
    EXPECT_EQ(grid.Cells(2, 1), QStringLiteral("754.00"));
    records.DeleteScript(QStringLiteral("TM40"));
    EXPECT_EQ(records.FindScript(QStringLiteral("PU30")), QStringLiteral("program PU30;"));
    EXPECT_EQ(records.FindScript(QStringLiteral("TM40")), QString());
}

// Members are built in declaration order, so records wraps grid and scripts uses records and host;
// reordering them would hand over unbuilt objects.
class TariffScriptsTest : public ::testing::Test
{
protected:
    MemoryScriptGrid grid;
    ScriptRecords records{grid};
    TariffScriptHost host;
    TariffScripts scripts{records, host};
};

TEST_F(TariffScriptsTest, ResultIsRoundedToTwoDecimalsAndCachedPerMovement)
{
    records.StoreScript(QStringLiteral("PU9"), QStringLiteral("PU9"),
                        resultScript(QStringLiteral("PU9"), QStringLiteral("FloatToStr(12.345)")));
    // The arguments are the code, whether this is the second movement, and the tug lines to put
    // into the script.
    const auto first = scripts.evaluate(QStringLiteral("PU9"), false, QString());
    ASSERT_TRUE(first.ok);
    // The fee is rounded to 12.35, while the script's own writeln output keeps 12.345.
    EXPECT_EQ(first.value, QStringLiteral("12.35"));
    EXPECT_EQ(host.output(), QStringList({QStringLiteral("ran"), QStringLiteral("12.345")}));

    // Once per estimate and movement: the second evaluation takes the cache and does not run.
    const QString empty = QStringLiteral("begin end.");
    // Running an empty script clears the host output, so an empty output afterwards proves the
    // next evaluation did not run the script.
    host.RunScript(&empty); // clears the pane
    EXPECT_EQ(scripts.evaluate(QStringLiteral("PU9"), false, QString()).value, QStringLiteral("12.35"));
    EXPECT_TRUE(host.output().isEmpty());
    EXPECT_EQ(grid.cell(2, 0), QStringLiteral("12.35"));
    EXPECT_EQ(grid.cell(3, 0), QString());
    // The second movement has no cache yet, so this run fills column 3.
    EXPECT_TRUE(scripts.evaluate(QStringLiteral("PU9"), true, QString()).ok);
    EXPECT_EQ(grid.cell(3, 0), QStringLiteral("12.35"));
    records.ClearCachedResults();
    scripts.evaluate(QStringLiteral("PU9"), false, QString());
    // Once the cache is cleared, the script runs again.
    EXPECT_EQ(host.output().value(0), QStringLiteral("ran"));
}

// A cached result stands only while every value the script read is the same: a host variable it names,
// or the tug lines put into it. A value it does not name leaves the cache in use.
TEST_F(TariffScriptsTest, CachedResultIsUsedOnlyWhileItsValuesAreUnchanged)
{
    records.StoreScript(QStringLiteral("PU30"), QStringLiteral("PU30"),
                        resultScript(QStringLiteral("PU30"), QStringLiteral("FloatToStr(REZT * 10)")));
    const QString empty = QStringLiteral("begin end.");
    struct Step
    {
        const char* variable;
        double value;
        const char* tugLines;
        bool runs;
        const char* fee;
    };
    // Setting "rezt" is read by the script's REZT. Repeating 1 uses the cache, 15 re-runs and
    // gives 150.00, and WTRT, which the script does not name, keeps 150.00 without a run. Going
    // back to 1 runs again.
    const Step steps[] = {
        {"rezt", 1, "", true, "10.00"},   {"rezt", 1, "", false, "10.00"}, {"rezt", 15, "", true, "150.00"},
        {"wtrt", 7, "", false, "150.00"}, {"rezt", 1, "", true, "10.00"},
    };
    for (const Step& step : steps) {
        host.setVariable(QString::fromLatin1(step.variable), step.value);
        host.RunScript(&empty); // clears the pane
        const auto fee = scripts.evaluate(QStringLiteral("PU30"), false, QString::fromLatin1(step.tugLines));
        EXPECT_EQ(fee.value, QString::fromLatin1(step.fee)) << step.variable << step.value;
        EXPECT_EQ(host.output().value(0) == QLatin1String("ran"), step.runs) << step.variable << step.value;
    }

    // The tug lines put between the markers are read as well.
    records.StoreScript(QStringLiteral("TM40"), QStringLiteral("TM40"),
                        QStringLiteral("program TM40;\r\nvar n: Integer;\r\nbegin\r\n"
                                       "// tugs values begin\r\n  n := 0;\r\n// tugs values end\r\n"
                                       "  mmDebug.Lines.Add('ran');\r\n  writeln(IntToStr(n));\r\nend."));
    // Different tug lines force a run; repeating the same lines uses the cache.
    const QString one = QStringLiteral("\r\n  n := 1;\r\n");
    const QString three = QStringLiteral("\r\n  n := 3;\r\n");
    EXPECT_EQ(scripts.evaluate(QStringLiteral("TM40"), false, one).value, QStringLiteral("1.00"));
    EXPECT_EQ(scripts.evaluate(QStringLiteral("TM40"), false, three).value, QStringLiteral("3.00"));
    host.RunScript(&empty);
    EXPECT_EQ(scripts.evaluate(QStringLiteral("TM40"), false, three).value, QStringLiteral("3.00"));
    EXPECT_TRUE(host.output().isEmpty());
}

TEST_F(TariffScriptsTest, ResultTextsReadAsNumbers)
{
    RegionalSettings comma = RegionalSettings::machine();
    comma.decimalSeparator = QLatin1Char(',');
    // The comma separator holds only while regional is in scope.
    ScopedRegionalSettings regional(comma);
    struct Case
    {
        const char* writes;
        const char* value;
    };
    // FloatToStr writes "," on this machine; the fee still reads 1.5, not 0 or 15.
    const Case cases[] = {{"FloatToStr(1.5)", "1.50"},
                          {"'2.25'", "2.25"},
                          {"'abc'", "0.00"},
                          {"FloatToStr(-0.004)", "0.00"},
                          {"'1e3'", "1000.00"}};
    for (const Case& c : cases) {
        // Every case reuses the code X, so the cache is cleared and the record deleted around each
        // one.
        records.ClearCachedResults();
        records.StoreScript(QStringLiteral("X"), QStringLiteral("X"),
                            resultScript(QStringLiteral("X"), QString::fromLatin1(c.writes)));
        const auto fee = scripts.evaluate(QStringLiteral("X"), false, QString());
        EXPECT_TRUE(fee.ok) << c.writes;
        EXPECT_EQ(fee.value, QString::fromLatin1(c.value)) << c.writes;
        records.DeleteScript(QStringLiteral("X"));
    }
}

TEST_F(TariffScriptsTest, FailingScriptsGiveTheErrorAndNoCache)
{
    // B1 fails to compile; B2 compiles but divides by zero at run time, since i - i is 0.
    records.StoreScript(QStringLiteral("B1"), QStringLiteral("B1"), QStringLiteral("begin writeln(; end."));
    records.StoreScript(QStringLiteral("B2"), QStringLiteral("B2"),
                        QStringLiteral("var i: Integer;\r\nbegin i := 1 div (i - i); end."));
    for (const char* code : {"B1", "B2"}) {
        const auto fee = scripts.evaluate(QString::fromLatin1(code), false, QString());
        EXPECT_FALSE(fee.ok);
        EXPECT_EQ(fee.error, QStringLiteral("Script error(s)"));
    }
    // Neither failure leaves a cached result in its row.
    EXPECT_EQ(grid.cell(2, 0) + grid.cell(2, 1), QString());
    EXPECT_EQ(host.resultText(), QStringLiteral("0"));
}

// The sample scripts run with a call's values and give the fees worked out by hand.
TEST_F(TariffScriptsTest, SampleScriptsGivePlausibleFees)
{
    // Sample scripts are read from the test data folder.
    const QString dir = tarvex::test::testDataDir() + QStringLiteral("/scripts/");
    records.StoreScript(QStringLiteral("PU30"), QStringLiteral("PU30"),
                        script::test::readText(dir + QStringLiteral("PU30.spt")));
    records.StoreScript(QStringLiteral("TM40"), QStringLiteral("TM40"),
                        script::test::readText(dir + QStringLiteral("TM40.spt")));
    host.setVariable(QStringLiteral("GT"), 29800);
    host.setVariable(QStringLiteral("REZT"), 15);
    EXPECT_EQ(scripts.evaluate(QStringLiteral("PU30"), false, QString()).value, QStringLiteral("754.00"));

    // Two tugs of 1 h 30 min at 3200 HP with one line each, one of 1 h 15 min at 2400 HP: the real tug lines
    // replace the sample ones.
    const QList<QStringList> rows = {
        {QStringLiteral("1"), QStringLiteral("30"), QStringLiteral("3200"), QStringLiteral("1")},
        {QStringLiteral("1"), QStringLiteral("30"), QStringLiteral("3200"), QStringLiteral("1")},
        {QStringLiteral("1"), QStringLiteral("15"), QStringLiteral("2400"), QStringLiteral("0")}};
    const auto tugs = ScriptTemplate::summarizeTugs(rows);
    host.setVariable(QStringLiteral("TUGS"), tugs.tugs);
    EXPECT_EQ(scripts.evaluate(QStringLiteral("TM40"), false, tugs.text).value, QStringLiteral("1770.00"));
    host.setVariable(QStringLiteral("GT"), 65000);
    EXPECT_EQ(scripts.evaluate(QStringLiteral("TM40"), true, tugs.text).value, QStringLiteral("1947.00"));
    // The host's script text shows the real tug lines in place of the sample ones.
    EXPECT_TRUE(host.scriptText().contains(QStringLiteral("tug[3].hp      := 2400;")));
    EXPECT_FALSE(host.scriptText().contains(QStringLiteral("tug[1].hp      := 1200;")));
}

} // namespace

// A new tariff has no code yet: storing its script appends a record instead of taking over an empty row of
// the grid (whose program line would have become "program Q88Q88;").
TEST(ScriptRecords, AnEmptyCodeNamesNoRecord)
{
    TXStringGrid grid(QStringLiteral("xsgScripts"));
    grid.setFixedRows(0);
    grid.setFixedCols(0);
    grid.setColCount(4);
    // Two rows, both without a code, so an empty code would match one of them if it were looked
    // up.
    grid.setRowCount(2); // an empty row, as a grid without records shows, and one more
    GridScriptTable table(grid);
    ScriptRecords records(table);
    records.StoreScript(QString(), QStringLiteral("Q88"), QStringLiteral("program Q88;\r\nbegin\r\nend."));
    EXPECT_EQ(records.FindScript(QStringLiteral("Q88")), QStringLiteral("program Q88;\r\nbegin\r\nend."));
    // An empty code finds no record, so deleting by an empty code leaves Q88 in place.
    EXPECT_EQ(records.FindScript(QString()), QString());
    records.DeleteScript(QString());
    EXPECT_FALSE(records.FindScript(QStringLiteral("Q88")).isEmpty());
}
