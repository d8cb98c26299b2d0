#include "TariffRows.h"

#include "TestEnvironment.h"
#include "TestText.h"
#include "calc/AppliedTariffs.h"
#include "calc/EditExpEvaluator.h"
#include "calc/FeeCalculator.h"
#include "calc/FormulaCheckLists.h"
#include "calc/ItemList.h"
#include "calc/SectionListFiller.h"
#include "calc/Totals.h"
#include "common/RegionalSettings.h"
#include "principals/AgreedRates.h"

#include <gtest/gtest.h>

using namespace tarvex;
using namespace tarvex::calc;
using namespace tarvex::calc::test;
using tarvex::principals::AgreedRates;
using tarvex::principals::AgreedRule;
using tarvex::principals::Principal;
using tarvex::principals::RuleKind;

namespace {

using tarvex::testtext::q;

AgreedRule rule(const char* scope, RuleKind kind, const char* value, const char* validity = "",
                const char* remark = "")
{
    return AgreedRule{q(validity), q(scope), kind, q(value), q(remark)};
}

// A call of 1 to 3 March 2005 of a vessel of 1000 GT.
CalcVariables march2005()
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

// One page calculation of hand-built rows, every row marked and ticked, with a principal's rates.
struct AgreedPage
{
    AgreedPage(const QList<Row>& rows, int pageSlot, const Principal& principal)
        : grid(sectionGrid(rows)), slot(pageSlot), rates(principal, march2005().firstDay, march2005().lastDay)
    {
        markAll(grid);
        SectionListFiller::fill(grid, usual, special);
        for (int i = 0; i < usual.size(); ++i)
            usual.setTicked(i, true);
        context.variables = march2005();
        context.currencyName = q("Euro");
        context.agreement = &rates;
    }
    FeeCalculator::Outcome run()
    {
        FeeCalculator calc(evaluator, nullptr);
        return calc.calculateSection(slot, grid, usual, special, context, {fees, applied, lists});
    }
    QStringList feeColumn() const
    {
        QStringList cells;
        for (int r = 1; r < fees.rowCount(); ++r) {
            if (!fees.cell(1, r).isEmpty())
                cells << fees.cell(2, r);
        }
        return cells;
    }

    TextGrid grid;
    int slot;
    AgreedRates rates;
    ItemList usual, special;
    FeeContext context;
    EditExpEvaluator evaluator;
    TextGrid fees;
    AppliedTariffs applied;
    FormulaCheckLists lists;
};

} // namespace

// Which rule changes a line: code over section over "*", only rules whose validity covers the call, and
// among rules of one scope the one whose validity starts latest.
TEST(AgreedRates, ChoosesTheMostSpecificRule)
{
    ScopedRegionalSettings rs(tarvex::test::dayMonthYear());
    Principal principal;
    principal.name = q("Nordic Bulk");
    principal.rules = {
        rule("*", RuleKind::Percent, "-5", "", "every line"),
        rule("Pilotage", RuleKind::Percent, "-10", "01.01.2005 - 31.12.2005", "pilotage 2005"),
        rule("Pilotage", RuleKind::Percent, "-12", "01.03.2005 - 31.03.2005", "pilotage March"),
        rule("Pilotage", RuleKind::Percent, "-8", "", "pilotage always"),
        rule("P10", RuleKind::Amount, "450", "", "launch"),
        rule("PA20", RuleKind::Percent, "5", "01.01.2004 - 31.12.2004", "2004 only"),
        rule("Quay", RuleKind::Percent, "-20", "02.03.2005 - 10.03.2005", "from the 2nd"),
        rule("Basin", RuleKind::Percent, "-20", "04.03.2005 - 10.03.2005", "after the call"),
    };
    const AgreedRates rates(principal, QDate(2005, 3, 1), QDate(2005, 3, 3));
    struct Case
    {
        const char* code;
        int section;
        const char* remark; // the rule chosen, "" for none
    } const cases[] = {
        {"P10", 3, "launch"},         // its code, over the section's rules
        {"p10", 3, "launch"},         // codes compare without letter case
        {"P20", 3, "pilotage March"}, // of the section's three, the one starting latest
        {"PA20", 0, "every line"},    // its code's rule is of 2004: the call falls to "*"
        {"Q1", 1, "from the 2nd"},    // covers the call's last day
        {"B1", 2, "every line"},      // a period wholly after the call does not cover it
        {"A10", 8, "every line"},
    };
    for (const Case& c : cases) {
        const AgreedRule* chosen = rates.ruleFor(q(c.code), c.section);
        ASSERT_NE(chosen, nullptr) << c.code;
        EXPECT_EQ(chosen->remark, q(c.remark)) << c.code;
    }
    principal.rules.removeFirst(); // without "*", a line no rule names keeps its amount
    const AgreedRates withoutStar(principal, QDate(2005, 3, 1), QDate(2005, 3, 3));
    EXPECT_EQ(withoutStar.ruleFor(q("PA20"), 0), nullptr);
}

TEST(AgreedRates, RoundsHalvesAwayFromZero)
{
    struct Case
    {
        RuleKind kind;
        const char* value;
        double tariff;
        double agreed;
    } const cases[] = {
        {RuleKind::Percent, "-10", 1234.50, 1111.05}, // 123450 * 0.9 = 111105 cents exactly
        {RuleKind::Percent, "-10", 123.45, 111.11},   // 12345 * 0.9 = 11110.5 cents: the half goes up
        {RuleKind::Percent, "-50", 0.05, 0.03},       // 2.5 cents: up
        {RuleKind::Percent, "12.5", 100.00, 112.50},  {RuleKind::Percent, "-100", 80.00, 0.00},
        {RuleKind::Amount, "75.5", 100.00, 75.50},    {RuleKind::Amount, "0.125", 3.00, 0.13},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(AgreedRates::agreedAmount(AgreedRule{{}, q("*"), c.kind, q(c.value), {}}, c.tariff),
                         c.agreed)
            << c.value << " of " << c.tariff;
    EXPECT_DOUBLE_EQ(AgreedRates::roundCents(-0.125), -0.13);
    EXPECT_DOUBLE_EQ(AgreedRates::roundCents(2.675), 2.68);
}

// The three kinds on one page, worked by hand for a call of 1000 GT:
//   PA10 0.15 Euro/gtu        = 150.00, its code's rule -15 %        -> 127.50
//   PA11 0.1234 Euro/gtu      = 123.40, the section's rule -10 %     -> 111.06
//   PA12 0.08 Euro/gtu, 60    =  80.00, its formula 0.05 gives 50.00, under the floor of 60 -> 60.00
//   PA13 10%appd              = 10 % of the tariffs' 150 + 123.40 + 80 = 35.34 (not of the agreed
//                               127.50 + 111.06 + 60, which would give 29.86); the section's -10 % -> 31.81
//   PA14 100 Euro             = 100.00, its amount rule              ->  75.50
//   page subtotal: 127.50 + 111.06 + 60.00 + 31.81 + 75.50 = 405.87
TEST(AgreedRates, ChangeEachLineAfterTheTariffs)
{
    ScopedRegionalSettings rs(tarvex::test::dayMonthYear());
    Principal principal;
    principal.name = q("Nordic Bulk");
    principal.rules = {rule("Port Access", RuleKind::Percent, "-10"), rule("PA10", RuleKind::Percent, "-15"),
                       rule("PA12", RuleKind::Formula, "0.05"), rule("PA14", RuleKind::Amount, "75.5")};
    AgreedPage page({{.code = "PA10", .tariff = "0.15", .chargeBase = "Euro/gtu"},
                     {.code = "PA11", .tariff = "0.1234", .chargeBase = "Euro/gtu"},
                     {.code = "PA12", .tariff = "0.08", .chargeBase = "Euro/gtu, 60"},
                     {.code = "PA13", .tariff = "10%appd", .chargeBase = "Euro"},
                     {.code = "PA14", .tariff = "100", .chargeBase = "Euro"}},
                    slot::PortAccess, principal);
    const FeeCalculator::Outcome outcome = page.run();
    ASSERT_FALSE(outcome.hasErrors);
    EXPECT_EQ(page.feeColumn(), QStringList({q("127.50"), q("111.06"), q("60.00"), q("31.81"), q("75.50")}));
    EXPECT_NEAR(outcome.subtotal, 405.87, 1e-9);
    ASSERT_EQ(outcome.agreed.size(), 5);
    const char* tariffFees[] = {"150.00", "123.40", "80.00", "35.34", "100.00"};
    const char* scopes[] = {"PA10", "Port Access", "PA12", "Port Access", "PA14"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(outcome.agreed.at(i).row, i + 1);
        EXPECT_EQ(outcome.agreed.at(i).tariffFee, q(tariffFees[i]));
        EXPECT_EQ(outcome.agreed.at(i).rule.scope, q(scopes[i]));
    }
    // The applied tariffs keep the tariffs' own formulas and values.
    EXPECT_EQ(page.applied.at(slot::PortAccess, 2).value, q("80.00"));
}

// A minimum group keeps its smallest fee; the rule changes that line only and never charges the one the
// group left at nothing: 100 and 150 in "min(pilot)", -10 % on every line -> 90.00 and 0.00.
TEST(AgreedRates, NeverChargeALineTheTariffsLeftOut)
{
    Principal principal;
    principal.name = q("Nordic Bulk");
    principal.rules = {rule("*", RuleKind::Amount, "40"), rule("P1", RuleKind::Percent, "-10")};
    AgreedPage page({{.code = "P1", .tariff = "100", .chargeBase = "Euro, min(pilot)"},
                     {.code = "P2", .tariff = "150", .chargeBase = "Euro, min(pilot)"}},
                    slot::PilotageIn, principal);
    const FeeCalculator::Outcome outcome = page.run();
    ASSERT_FALSE(outcome.hasErrors);
    EXPECT_EQ(page.feeColumn(), QStringList({q("90.00"), q("0.00")}));
    EXPECT_DOUBLE_EQ(outcome.subtotal, 90.0);
    ASSERT_EQ(outcome.agreed.size(), 1);
}

// A discount on a line of a section that is not paid: the page shows the agreed amount and its subtotal
// sums it, the totals page counts the section as nothing, as it does without an agreement.
//   Q1 200 Euro, -25 % -> 150.00; Q2 40 Euro, no rule -> 40.00; page subtotal 190.00
//   Quay not paid: efr_Q 0.00; port access 10.00 paid: efr_ST 10.00
TEST(AgreedRates, DiscountOnAnUnpaidSection)
{
    Principal principal;
    principal.name = q("Nordic Bulk");
    principal.rules = {rule("Q1", RuleKind::Percent, "-25")};
    AgreedPage page({{.code = "Q1", .tariff = "200", .chargeBase = "Euro"},
                     {.code = "Q2", .tariff = "40", .chargeBase = "Euro"}},
                    slot::Quay, principal);
    const FeeCalculator::Outcome outcome = page.run();
    EXPECT_EQ(page.feeColumn(), QStringList({q("150.00"), q("40.00")}));
    EXPECT_DOUBLE_EQ(outcome.subtotal, 190.0);

    Totals totals;
    Totals::Input input;
    input.pays.fill(true);
    input.pays.at(section::Quay) = false;
    input.subtotals.at(slot::Quay) = outcome.subtotal;
    input.subtotals.at(slot::PortAccess) = 10.0;
    totals.refresh(input);
    EXPECT_DOUBLE_EQ(totals.section(section::Quay), 0.0);
    EXPECT_TRUE(totals.isStruckOut(section::Quay));
    EXPECT_DOUBLE_EQ(totals.subtotal(), 10.0);
}

// A formula rule that does not evaluate is the line's error, as a wrong tariff formula is.
TEST(AgreedRates, WrongFormulaRuleIsTheLinesError)
{
    Principal principal;
    principal.name = q("Nordic Bulk");
    principal.rules = {rule("PA10", RuleKind::Formula, "0.05*(")};
    AgreedPage page({{.code = "PA10", .tariff = "0.15", .chargeBase = "Euro/gtu"}}, slot::PortAccess,
                    principal);
    const FeeCalculator::Outcome outcome = page.run();
    EXPECT_TRUE(outcome.hasErrors);
    ASSERT_EQ(page.lists.errors().size(), 1);
    EXPECT_TRUE(page.lists.errors().at(0).message.startsWith(q("Agreed rate: ")));
}

TEST(AgreedRates, RefusesRulesThatCannotBeKept)
{
    ScopedRegionalSettings rs(tarvex::test::dayMonthYear());
    struct Case
    {
        AgreedRule rule;
        const char* problemStart; // "" when accepted
    } const cases[] = {
        {rule("PA10", RuleKind::Percent, "-10"), ""},
        {rule("Tugs and Mooring", RuleKind::Amount, "300", "01.01.2026 - 31.12.2026"), ""},
        {rule("*", RuleKind::Formula, "0.1*gt"), ""},
        {rule("", RuleKind::Percent, "-10"), "the scope is empty"},
        {rule("Port Acces", RuleKind::Percent, "-10"), "the scope \"Port Acces\""},
        {rule("PA10", RuleKind::Percent, "ten"), "the percentage"},
        {rule("PA10", RuleKind::Amount, "-3"), "the amount"},
        {rule("PA10", RuleKind::Formula, "0.1*gt+("), "the formula"},
        {rule("PA10", RuleKind::Formula, "script"), "a formula rule cannot"},
        {rule("PA10", RuleKind::Percent, "-10", "2026"), "the validity"},
    };
    for (const Case& c : cases) {
        const QString why = AgreedRates::problem(c.rule);
        if (*c.problemStart == '\0')
            EXPECT_TRUE(why.isEmpty()) << why.toStdString();
        else
            EXPECT_TRUE(why.startsWith(q(c.problemStart))) << c.problemStart << ": " << why.toStdString();
    }
}
