/*
 * Tests FeeCalculator::calculateSection on a single page built from hand-written tariff rows, and
 * the static helpers expandDaysRanges and replaceNarrowedDays. Page marks every row, fills the
 * usual and special lists from the grid and ticks every item. It runs the calculator with an
 * EditExpEvaluator and a fake script runner. The results land in the fees grid (column 2 the fee,
 * column 3 the group, column 5 the final expression), in AppliedTariffs and in FormulaCheckLists.
 * Because the same Page keeps its lists and outputs between runs, a second run() sees the unticked
 * items left by a failed first run.
 */
#include "TariffRows.h"
#include "calc/EditExpEvaluator.h"

#include "TestEnvironment.h"
#include "TestText.h"
#include "calc/AppliedTariffs.h"
#include "calc/CalcText.h"
#include "calc/FeeBasisText.h"
#include "calc/FeeCalculator.h"
#include "calc/FormulaCheckLists.h"
#include "calc/ITariffScriptRunner.h"
#include "calc/ItemList.h"
#include "calc/SectionListFiller.h"
#include "common/RegionalSettings.h"

#include <gtest/gtest.h>

#include <map>

using namespace tarvex;
using namespace tarvex::calc;
using namespace tarvex::calc::test;

namespace {

using tarvex::testtext::q;

// A script runner for the tests. Each scriptValue call is logged in runs as "code:tugs", and each
// forgetCachedResult code is logged in forgotten. A code absent from values returns nullopt, which
// the tests expect to be reported as "Script error(s)".
class FakeScripts final : public ITariffScriptRunner
{
public:
    std::map<QString, QString> values; // code -> script value; a missing code fails
    QStringList forgotten;
    QStringList runs;
    std::optional<QString> scriptValue(const QString& code, Movement, const QString& tugs,
                                       const CalcVariables&) override
    {
        runs << code + QLatin1Char(':') + tugs;
        const auto it = values.find(code);
        return it == values.end() ? std::nullopt : std::optional<QString>(it->second);
    }
    void forgetCachedResult(const QString& code, Movement) override { forgotten << code; }
    void clearCachedResults() override {}
};

// A 3-day call, 1 to 3 March 2005, with GT 1000, NT 600 and LOA 120. The expected expressions show
// these substituted, e.g. "(0.15)*1000.00" for a per-gtu tariff.
CalcVariables someCall()
{
    CalcVariables v;
    v.firstDay = QDate(2005, 3, 1);
    v.lastDay = QDate(2005, 3, 3);
    v.days = 3;
    v.daysM1 = 2;
    v.gt = 1000;
    v.nt = 600;
    v.loa = 120;
    return v;
}

// One page calculation over hand-built rows, every row marked and every listed item ticked.
struct Page
{
    // Marking comes before SectionListFiller::fill, then every item is ticked so every row is
    // calculated. The currency name has blanks around it. The "blanks removed, case ignored" case
    // relies on this, with a charge base of "EURO" still being accepted.
    explicit Page(const QList<Row>& rows, int pageSlot = 0) : grid(sectionGrid(rows)), slot(pageSlot)
    {
        markAll(grid);
        SectionListFiller::fill(grid, usual, special);
        for (int i = 0; i < usual.size(); ++i)
            usual.setTicked(i, true);
        for (int i = 0; i < special.size(); ++i)
            special.setTicked(i, true);
        context.variables = someCall();
        context.currencyName = q(" Euro ");
    }
    // A fresh calculator is built for each call, but it writes into the same fees, applied and
    // lists members. A second run therefore replaces the first run's output and starts from the
    // ticks the first run left.
    FeeCalculator::Outcome run()
    {
        FeeCalculator calc(evaluator, &scripts);
        return calc.calculateSection(slot, grid, usual, special, context, {fees, applied, lists});
    }
    // Row 0 of the fees grid is skipped as the header. The tests expect one empty cell after the
    // fee rows, which is why the expected lists end in QString().
    QStringList feeColumn(int column) const
    {
        QStringList cells;
        for (int r = 1; r < fees.rowCount(); ++r)
            cells << fees.cell(column, r);
        return cells;
    }

    TextGrid grid;
    int slot;
    ItemList usual, special;
    FeeContext context;
    EditExpEvaluator evaluator;
    FakeScripts scripts;
    TextGrid fees;
    AppliedTariffs applied;
    FormulaCheckLists lists;
};

} // namespace

TEST(FeeCalculation, OneTariffTable)
{
    // The dd.MM.yyyy date format lets validity texts such as "01.03.2005 - 15.03.2005" be read as
    // a date range against the call.
    ScopedRegionalSettings rs([] {
        RegionalSettings s;
        s.shortDateFormat = QStringLiteral("dd.MM.yyyy");
        s.dateSeparator = QLatin1Char('.');
        return s;
    }());
    // A case with an empty error is expected to succeed. A failing case has an empty fee, and its
    // expression is the one the error reports. days overrides the 3-day call.
    struct Case
    {
        const char* name;
        Row row;
        const char* fee;        // fees grid, "" when the tariff failed
        const char* expression; // the final formula, upper case
        const char* error = ""; // error text when it failed
        int days = 3;
    };
    // Worked values for some cases. "Euro/month" over 31 days gives URND(31/30) = 2, so 10 × 2 =
    // 20; over 30 days it gives 1, so 10. In "narrowed days", a 20-day call with validity 1 to 15
    // March counts 15 days, giving 150. "Day less one" is not narrowed, so it uses daysM1 = 19,
    // giving 190. days[1-3] + 2 × days[4-10] over 6 days is 3 + 2 × 3 = 9. A single-date validity
    // leaves all 20 days, giving 200.
    const Case cases[] = {
        {"per gtu", {.code = "PA10", .tariff = "0.15", .chargeBase = "Euro/gtu"}, "150.00", "(0.15)*1000.00"},
        {"floor",
         {.code = "PA10", .tariff = "0.15", .chargeBase = "Euro/gtu, 500"},
         "500.00",
         "(0.15)*1000.00"},
        {"keywords in table order",
         {.code = "PA10", .tariff = "0.01", .chargeBase = "Euro/gtu/day"},
         "30.00",
         "((0.01)*3.00)*1000.00"},
        {"month of 31 days",
         {.code = "B1", .tariff = "10", .chargeBase = "Euro/month"},
         "20.00",
         "(10)*URND(31.00/30)",
         "",
         31},
        {"month of 30 days",
         {.code = "B1", .tariff = "10", .chargeBase = "Euro/month"},
         "10.00",
         "(10)*URND(30.00/30)",
         "",
         30},
        {"day less one, one day",
         {.code = "B1", .tariff = "10", .chargeBase = "Euro/day(-1)"},
         "10.00",
         "(10)*1.00",
         "",
         1},
        {"blanks removed, case ignored",
         {.code = "B1", .tariff = "2 * GT", .chargeBase = "EURO"},
         "2000.00",
         "2*1000.00"},
        {"other currency",
         {.code = "B1", .tariff = "1", .chargeBase = "USD/day"},
         "",
         "USD",
         "Incorrect currency"},
        {"empty charge base", {.code = "B1", .tariff = "1", .chargeBase = ""}, "", "", "Incorrect currency"},
        {"INT loses its nt",
         {.code = "B1", .tariff = "int(2.5)", .chargeBase = "Euro"},
         "0.00",
         "I600.00(2.5)",
         " Illegal function"},
        {"dangling percent",
         {.code = "B1", .tariff = "5%", .chargeBase = "Euro/gtu"},
         "0.00",
         "(5*0.01*)*1000.00",
         " Illegal or missing parenthese"},
        {"per-tug outside the tugs page",
         {.code = "B1", .tariff = "100", .chargeBase = "Euro/tughour"},
         "0.00",
         "(100)*EVERYTUG[0.00]",
         " Illegal function"},
        {"narrowed days",
         {.code = "Q1", .tariff = "10", .chargeBase = "Euro/day", .validity = "01.03.2005 - 15.03.2005"},
         "150.00",
         "(10)*15.00",
         "",
         20},
        {"day less one is not narrowed",
         {.code = "Q1", .tariff = "10", .chargeBase = "Euro/day(-1)", .validity = "01.03.2005 - 15.03.2005"},
         "190.00",
         "(10)*19.00",
         "",
         20},
        {"days ranges against the call",
         {.code = "Q1", .tariff = "days[1-3]+2*days[4-10]", .chargeBase = "Euro"},
         "9.00",
         "3+2*3",
         "",
         6},
        {"unreadable validity leaves days as they are",
         {.code = "Q1", .tariff = "10", .chargeBase = "Euro/day", .validity = "01.03.2005"},
         "200.00",
         "(10)*20.00",
         "",
         20},
    };
    for (const Case& c : cases) {
        Page page({c.row});
        page.context.variables.days = c.days;
        // The day count less one never goes below 1, so a one-day call gives "(10)*1.00" for
        // "Euro/day(-1)".
        page.context.variables.daysM1 = std::max(1, c.days - 1);
        // The last day follows the day count, e.g. 20 days ends on 20 March, so validity narrowing
        // has a real period to compare against.
        page.context.variables.lastDay = page.context.variables.firstDay.addDays(c.days - 1);
        const auto outcome = page.run();
        // A failed tariff must be reported once and unticked. It must also leave the page subtotal
        // at 0 and add nothing to slot 0 of the applied tariffs.
        const bool failed = *c.error != '\0';
        EXPECT_EQ(outcome.hasErrors, failed) << c.name;
        if (failed) {
            ASSERT_EQ(page.lists.errors().size(), 1) << c.name;
            EXPECT_EQ(page.lists.errors()[0].message, q(c.error)) << c.name;
            EXPECT_EQ(page.lists.errors()[0].expression, q(c.expression)) << c.name;
            EXPECT_FALSE(page.usual.at(0).ticked) << c.name;
            EXPECT_EQ(outcome.subtotal, 0.0) << c.name;
            EXPECT_EQ(page.applied.count(0), 0) << c.name;
        } else {
            // On success there is one fee cell followed by the empty trailing cell, and the
            // subtotal must match the fee text at two decimals.
            EXPECT_EQ(page.feeColumn(2), (QStringList{q(c.fee), QString()})) << c.name;
            EXPECT_EQ(page.feeColumn(5).first(), q(c.expression)) << c.name;
            EXPECT_EQ(text::fixed2(outcome.subtotal), q(c.fee)) << c.name;
        }
    }
}

// appd is taken over the "usual operations above" the row. xPAR10 gives 10 % of 100 = 10. xPAR11
// gives -10 % of 150 = -15, so its base is PA10 + PA11 without xPAR10's 10. The subtotal is 100 +
// 10 + 50 - 15 = 145.
TEST(FeeCalculation, AppdSeesOnlyTheUsualOperationsAbove)
{
    Page page({
        {.code = "PA10", .tariff = "100", .ops = "a"},
        {.code = "xPAR10", .tariff = "10%appd", .ops = "rate"},
        {.code = "PA11", .tariff = "50", .ops = "b"},
        {.code = "xPAR11", .tariff = "-10%appd", .ops = "rate 2"},
    });
    const auto outcome = page.run();
    EXPECT_FALSE(outcome.hasErrors);
    EXPECT_EQ(page.feeColumn(2), (QStringList{q("100.00"), q("10.00"), q("50.00"), q("-15.00"), QString()}));
    EXPECT_EQ(page.feeColumn(5)[1], q("10*0.01*100.00"));
    EXPECT_DOUBLE_EQ(outcome.subtotal, 145.0);

    // A percent sign followed by another operator, as in "10%*appd", is expected to be rejected as
    // " Incorrect syntax".
    Page twoOperators({{.code = "PA10", .tariff = "100", .ops = "a"}, {.code = "x1", .tariff = "10%*appd"}});
    EXPECT_TRUE(twoOperators.run().hasErrors);
    EXPECT_EQ(twoOperators.lists.errors()[0].message, q(" Incorrect syntax"));
}

// Rows sharing a min or max group tag keep only the lowest or highest calculated fee, and the
// others show 0.00. On a tie, the row written last keeps its fee. P9 is in a different group, so
// its 5 is always added, and column 3 shows the tag with a leading space.
TEST(FeeCalculation, MinAndMaxGroupsCompareTheCalculatedFees)
{
    const struct
    {
        const char* tag;
        QList<const char*> tariffs;
        QStringList fees;
        double subtotal;
    } cases[] = {
        {"min(pilot)", {"80", "100"}, {q("80.00"), q("0.00")}, 80},
        {"min(pilot)", {"100", "80", "90"}, {q("0.00"), q("80.00"), q("0.00")}, 80},
        {"max(pilot)", {"100", "80", "90"}, {q("100.00"), q("0.00"), q("0.00")}, 100},
        {"min(pilot)", {"70", "70"}, {q("0.00"), q("70.00")}, 70}, // the row written last keeps its fee
    };
    for (const auto& c : cases) {
        QList<Row> rows;
        // The strings live in keep so that the const char* pointers taken with constData stay
        // valid while rows is built and used. keep holds code, operation and charge base in
        // triples, read as keep[3 * i], keep[3 * i + 1] and keep[3 * i + 2].
        QList<QByteArray> keep;
        for (int i = 0; i < c.tariffs.size(); ++i) {
            keep << "P" + QByteArray::number(i) << "op" + QByteArray::number(i)
                 << "Euro, " + QByteArray(c.tag);
        }
        for (int i = 0; i < c.tariffs.size(); ++i)
            rows.append({.code = keep[3 * i].constData(),
                         .tariff = c.tariffs[i],
                         .chargeBase = keep[3 * i + 2].constData(),
                         .ops = keep[3 * i + 1].constData()});
        rows.append({.code = "P9", .tariff = "5", .chargeBase = "Euro, min(other)", .ops = "other"});
        Page page(rows);
        const auto outcome = page.run();
        QStringList expected = c.fees;
        expected << q("5.00") << QString();
        EXPECT_EQ(page.feeColumn(2), expected) << c.tag;
        EXPECT_EQ(page.feeColumn(3).first(), QLatin1Char(' ') + q(c.tag));
        EXPECT_DOUBLE_EQ(outcome.subtotal, c.subtotal + 5) << c.tag;
        // The applied tariffs keep their own values.
        EXPECT_EQ(page.applied.at(0, 0).value, text::fixed2(QString::fromUtf8(c.tariffs[0]).toDouble()));
    }
}

// PA11 fails with a division by zero and PA12 with a USD currency. Both are reported in row order
// and unticked. The page subtotal is 0 while errors show, yet PA10 and PA13 are still applied. The
// second run counts only what stayed ticked: 100 + 50 = 150.
TEST(FeeCalculation, AnErrorUnticksItsTariffAndZeroesThePageUntilRecalculated)
{
    Page page({
        {.code = "PA10", .tariff = "100", .ops = "a"},
        {.code = "PA11", .tariff = "1/0", .ops = "b"},
        {.code = "PA12", .tariff = "7", .chargeBase = "USD", .ops = "c"},
        {.code = "PA13", .tariff = "50", .ops = "d"},
    });
    auto outcome = page.run();
    EXPECT_TRUE(outcome.hasErrors);
    EXPECT_EQ(outcome.subtotal, 0.0);
    ASSERT_EQ(page.lists.errors().size(), 2);
    EXPECT_EQ(page.lists.errors()[0],
              (FormulaCheckLists::Error{q("PA11"), q(" Division by zero"), q("1/0")}));
    EXPECT_EQ(page.lists.errors()[1],
              (FormulaCheckLists::Error{q("PA12"), q("Incorrect currency"), q("USD")}));
    EXPECT_EQ(page.usual.tickedCodes(), (QStringList{q("PA10"), q("PA13")}));
    EXPECT_EQ(page.applied.count(0), 2);

    outcome = page.run();
    EXPECT_FALSE(outcome.hasErrors);
    EXPECT_DOUBLE_EQ(outcome.subtotal, 150.0);
    EXPECT_TRUE(page.lists.errors().isEmpty());
    // Unticked tariffs forget their cached script result.
    EXPECT_TRUE(page.scripts.forgotten.contains(q("PA11")));
}

// PU30 takes its script value. Lower-case "script" on PU31 is also run, and with "Euro/day" its 10
// becomes 10 × 3 days = 30. PU32 has no value, so it gives the single script error. The first run
// log shows tugValuesText passed as the tugs argument.
TEST(FeeCalculation, ScriptsGiveTheFormulaValueOrAnError)
{
    Page page({
        {.code = "PU30", .tariff = "SCRIPT", .chargeBase = "Euro", .ops = "waste", .remark = "FNP"},
        {.code = "PU31", .tariff = "script", .chargeBase = "Euro/day", .ops = "other"},
        {.code = "PU32", .tariff = "SCRIPT", .ops = "broken"},
    });
    page.scripts.values[q("PU30")] = q("754.00");
    page.scripts.values[q("PU31")] = q("10.00");
    page.context.tugValuesText = q("\r\n");
    page.run();
    ASSERT_EQ(page.lists.errors().size(), 1);
    EXPECT_EQ(page.lists.errors()[0],
              (FormulaCheckLists::Error{q("PU32"), q("Script error(s)"), q("SCRIPT")}));
    EXPECT_EQ(page.feeColumn(2).mid(0, 2), (QStringList{q("754.00"), q("30.00")}));
    EXPECT_EQ(page.applied.at(0, 0).formula, q("SCRIPT"));
    EXPECT_EQ(page.scripts.runs.first(), q("PU30:\r\n"));
}

// The tug grid is read row by row. Hours are hours plus minutes / 60, i.e. 1.00 + 1.50 + 0.00 =
// 2.5, giving 250. HP sum to 6000, giving 600000. Lines × hours is 1 × 1 + 1.5 × 2 + 0 × 0 = 4,
// and the expression shows "2.5" lines read as 2.00 and "x" as 0.00. "tugsminute" uses ttmns = 150
// instead of the grid.
TEST(FeeCalculation, PerTugChargeBasesExpandTugByTug)
{
    TextGrid tugs = TextGrid::fromRows({{q("Hours"), q("Minutes"), q("HP"), q("Lines")},
                                        {q("1"), q("0"), q("1000"), q("1")},
                                        {q("1"), q("30"), q("2000"), q("2.5")},
                                        {q("0"), q("0"), q("3000"), q("x")}});
    const struct
    {
        const char* chargeBase;
        const char* expression;
        const char* fee;
    } cases[] = {
        {"Euro/tughour", "(100)*(1.00+1.50+0.00)", "250.00"},
        {"Euro/tughpu", "(100)*(1000.00+2000.00+3000.00)", "600000.00"},
        {"Euro/tugline/tughour", "(100)*(1.00*1.00+1.50*2.00+0.00*0.00)", "400.00"},
        {"Euro/tugsminute", "(100)*150.00", "15000.00"},
    };
    for (const auto& c : cases) {
        Page page({{.code = "TM10", .tariff = "100", .chargeBase = c.chargeBase, .ops = "t"}}, 5);
        page.context.tugsGrid = &tugs;
        page.context.variables.ttmns = 150;
        page.run();
        EXPECT_EQ(page.feeColumn(5).first(), q(c.expression)) << c.chargeBase;
        EXPECT_EQ(page.feeColumn(2).first(), q(c.fee)) << c.chargeBase;
    }
    // No tug rows: the sum is 0.
    TextGrid none = TextGrid::fromRows({{q("Hours"), q("Minutes"), q("HP"), q("Lines")}});
    Page page({{.code = "TM10", .tariff = "100", .chargeBase = "Euro/tughour", .ops = "t"}}, 6);
    page.context.tugsGrid = &none;
    page.run();
    EXPECT_EQ(page.feeColumn(5).first(), q("(100)*(0)"));
}

// The basis of a per-tug charge counts tug by tug, as the fee does; its substituted text is the fee's.
TEST(FeeCalculation, PerTugBasisCountsTugByTug)
{
    TextGrid tugs = TextGrid::fromRows({{q("Hours"), q("Minutes"), q("HP"), q("Lines")},
                                        {q("1"), q("0"), q("1000"), q("1")},
                                        {q("1"), q("30"), q("2000"), q("2.5")},
                                        {q("0"), q("0"), q("3000"), q("x")}});
    const struct
    {
        const char* chargeBase;
        const char* line;
    } cases[] = {
        {"Euro/tughour", "100.00 Euro per hour of each tug × 2.5 tug hours = 250.00"},
        {"Euro/tughpu", "100.00 Euro per HP of each tug × 6 000 tug HP = 600 000.00"},
        {"Euro/tugline/tughour", "100.00 Euro per hour and line of each tug × 4 tug hours × lines = 400.00"},
        {"Euro/tugsminute/day", "100.00 Euro per day per tug minute × 3 days × 150 tug minutes = 45 000.00"},
    };
    for (const auto& c : cases) {
        Page page({{.code = "TM10", .tariff = "100", .chargeBase = c.chargeBase, .ops = "t"}}, 5);
        page.context.tugsGrid = &tugs;
        page.context.variables.ttmns = 150;
        page.run();
        ASSERT_EQ(page.applied.bases(5).size(), 1) << c.chargeBase;
        const FeeBasis& basis = page.applied.bases(5).first();
        EXPECT_EQ(basis.substituted.toUpper(), page.feeColumn(5).first()) << c.chargeBase;
        EXPECT_EQ(basis.amount, page.feeColumn(2).first()) << c.chargeBase;
        EXPECT_EQ(FeeBasisText::line(basis), q(c.line)) << c.chargeBase;
        EXPECT_EQ(page.lists.bases(), page.applied.bases(5)) << c.chargeBase;
    }
}

// days[a-b] becomes the number of valid days falling in a..b. With 5 valid days, [1-3] gives 3,
// [4-10] gives 2 and [6-10] gives 0. A range with a non-number or a missing bracket leaves the
// whole formula unchanged. replaceNarrowedDays replaces only the whole word "days", leaving
// "daysm1" as it is.
TEST(FeeCalculation, DaysRangesAndNarrowing)
{
    const struct
    {
        const char* formula;
        int valid;
        const char* expected;
    } cases[] = {
        {"days[1-3]", 5, "3"},
        {"days[4-10]", 5, "2"},
        {"days[6-10]", 5, "0"},
        {"days[1-3]+days[1-3]", 2, "2+2"},
        {"days[a-3]+days[1-3]", 5, "days[a-3]+days[1-3]"},
        {"days[1-3", 5, "days[1-3"},
    };
    for (const auto& c : cases) {
        QString f = q(c.formula);
        FeeCalculator::expandDaysRanges(f, c.valid);
        EXPECT_EQ(f, q(c.expected)) << c.formula;
    }
    QString f = q("days*daysm1+days");
    FeeCalculator::replaceNarrowedDays(f, 4);
    EXPECT_EQ(f, q("4.00*daysm1+4.00"));
}
