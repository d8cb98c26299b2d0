/*
 * Tests how FeeBasisText turns a FeeBasis into one readable line, and how it formats rates, counts
 * and amounts. perGt builds a Euro per-GT basis. Each case starts from perGt or from an empty
 * FeeBasis, then sets the fields of one form: a floor, several quantities, group changes, a
 * script, a percentage, a substituted rate or formula, or no currency. The expected strings show
 * what each field adds to the line.
 */
#include "calc/FeeBasisText.h"
#include "TestText.h"
#include "calc/FeeBasis.h"

#include <gtest/gtest.h>

using namespace tarvex::calc;

namespace {

using tarvex::testtext::q;

// Builds a "PA10" Euro per-GT basis whose value is rate × gt. For example, 0.26 × 5000 = 1300,
// which the first case shows as "1 300.00".
FeeBasis perGt(double rate, double gt)
{
    FeeBasis b;
    b.code = q("PA10");
    b.formula = QString::number(rate);
    b.rate = rate;
    b.value = rate * gt;
    b.currency = q("Euro");
    b.chargeBase = q("per GT");
    b.quantity = {{q("GT"), gt}};
    return b;
}

} // namespace

// The one readable line of a fee's basis, in each of its forms.
TEST(FeeBasisText, OneLineForEachForm)
{
    FeeBasis flat;
    flat.formula = q("120");
    flat.rate = 120;
    flat.value = 120;
    flat.currency = q("Euro");
    flat.chargeBase = q("per call");

    // 0.011 × 5000 = 55 is above the floor of 25, so the line only adds "not less than 25.00".
    // With 1850 GT, 0.011 × 1850 = 20.35 is below the floor, and floorApplied makes the line end
    // in "25.00 charged".
    FeeBasis floorNotReached = perGt(0.011, 5000);
    floorNotReached.floor = 25;
    FeeBasis floorCharged = perGt(0.011, 1850);
    floorCharged.floor = 25;
    floorCharged.floorApplied = true;

    // perGt alone would give a value of 0.032 × 31250 = 1000. Both quantities multiply into the
    // line, so the value is set to 0.032 × 6 × 31250 = 6000.
    FeeBasis perDayPerGt = perGt(0.032, 31250);
    perDayPerGt.chargeBase = q("per day per GT");
    perDayPerGt.quantity = {{q("days"), 6}, {q("GT"), 31250}};
    perDayPerGt.value = 6000;

    FeeBasis grouped;
    grouped.formula = q("203.5");
    grouped.rate = 203.5;
    grouped.value = 203.5;
    grouped.chargeBase = q("per call");
    grouped.group = q("min(1)");
    grouped.changes = {{q("group min(1)"), q("group min(1) keeps P20"), q("0.00")}};

    FeeBasis script;
    script.formula = q("SCRIPT");
    script.script = q("PU30");
    script.scriptResult = q("754.00");
    script.rate = 754;
    script.value = 754;
    script.chargeBase = q("per call");

    FeeBasis percent;
    percent.formula = q("25%appd");
    percent.substituted = q("25*0.01*1200.00");
    percent.value = 300;
    percent.chargeBase = q("per call");

    // The rate 763.246 is 520 + 0.006 × 40541, as rateSubstituted shows. The line gives the worked
    // rate first, then 763.246 × 3 tugs = 2289.738, shown as "2 289.74".
    FeeBasis workedOut = perGt(763.246, 3);
    workedOut.formula = q("520+0.006*gt");
    workedOut.rateSubstituted = q("520+0.006*40541.00");
    workedOut.chargeBase = q("per tug");
    workedOut.quantity = {{q("tugs"), 3}};

    // -25 % of 1163.90 is -290.975. The rate keeps its three decimals, while the amount rounds to
    // "-290.98".
    FeeBasis xRate = perGt(-290.975, 1);
    xRate.formula = q("-25%appd");
    xRate.rateSubstituted = q("-25*0.01*1163.90");
    xRate.chargeBase = q("per bow thruster");
    xRate.quantity = {{q("bow thruster"), 1}};

    FeeBasis differences;
    differences.formula = q("(appd-200)/2");
    differences.substituted = q("(1200.00-200.00)/2");
    differences.value = 500;
    differences.chargeBase = q("per call");

    // With the currency cleared, the line has no currency word. The value is set because perGt
    // would give 0.42 × 110. The line multiplies 0.42 × 3 × 109.5 = 137.97.
    FeeBasis fraction = perGt(0.42, 110);
    fraction.chargeBase = q("per day per metre LOA");
    fraction.quantity = {{q("days"), 3}, {q("m LOA"), 109.5}};
    fraction.value = 137.97;
    fraction.currency.clear();

    const struct
    {
        FeeBasis basis;
        const char* line;
    } cases[] = {
        {perGt(0.26, 5000), "0.26 Euro per GT × 5 000 GT = 1 300.00"},
        {flat, "120.00 per call"},
        {floorNotReached, "0.011 Euro per GT × 5 000 GT = 55.00, not less than 25.00"},
        {floorCharged, "0.011 Euro per GT × 1 850 GT = 20.35, not less than 25.00: 25.00 charged"},
        {perDayPerGt, "0.032 Euro per day per GT × 6 days × 31 250 GT = 6 000.00"},
        {grouped, "203.50 per call; group min(1) keeps P20: 0.00"},
        {script, "script PU30: 754.00 per call"},
        {percent, "25 % of 1200.00 = 300.00"},
        {workedOut, "520 + 0.006 × 40541.00 = 763.246 Euro per tug × 3 tugs = 2 289.74"},
        {xRate, "-25 % of 1163.90 = -290.975 Euro per bow thruster × 1 bow thruster = -290.98"},
        {differences, "(1200.00 - 200.00) / 2 = 500.00"},
        {fraction, "0.42 per day per metre LOA × 3 days × 109.5 m LOA = 137.97"},
    };
    // Each expected line is also streamed as the failure label, so a failing case names itself.
    for (const auto& c : cases)
        EXPECT_EQ(FeeBasisText::line(c.basis), q(c.line)) << c.line;
}

// Rates keep the decimals they have (at least two), counts only those they have, amounts two.
TEST(FeeBasisText, NumberForms)
{
    // 0.0125 keeps all four of its decimals, while 1380 and -0.1 are padded to two. Counts show
    // only the decimals they have. Amounts round to two, so 0.004 gives "0.00". Thousands are
    // separated by a space.
    EXPECT_EQ(FeeBasisText::rate(0.0125), q("0.0125"));
    EXPECT_EQ(FeeBasisText::rate(1380), q("1 380.00"));
    EXPECT_EQ(FeeBasisText::rate(-0.1), q("-0.10"));
    EXPECT_EQ(FeeBasisText::count(31250), q("31 250"));
    EXPECT_EQ(FeeBasisText::count(189.99), q("189.99"));
    EXPECT_EQ(FeeBasisText::count(1.5), q("1.5"));
    EXPECT_EQ(FeeBasisText::amount(1234567.891), q("1 234 567.89"));
    EXPECT_EQ(FeeBasisText::amount(0.004), q("0.00"));
}
