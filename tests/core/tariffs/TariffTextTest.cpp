/*
 * Tests the free functions that read and write tariff cell texts. These cover words split by
 * separators, numbers parsed and printed in one point-decimal form whatever the machine's regional
 * settings, codes split by section prefix, vessel-type lists, charge bases, tonnage and LOA
 * ranges, remark marks and the script tariff test. Each test walks a table of cases in one loop
 * and streams the cell text into the failure message.
 */
#include "tariffs/TariffText.h"
#include "TestEnvironment.h"
#include "TestText.h"
#include "common/NumberText.h"
#include "common/RegionalSettings.h"

#include <limits>

#include <gtest/gtest.h>

using namespace tarvex::tariffs;
namespace NumberText = tarvex::NumberText;

namespace {

using tarvex::testtext::s;

} // namespace

TEST(TariffText, NthWord)
{
    struct Case
    {
        const char* text;
        const char* separators;
        int n;
        const char* word;
    };
    // nthWord counts from 1, treats runs of separators as one and skips leading ones. It keeps
    // blanks that are not separators (" 110") and returns empty for n of 0 or past the last word.
    // The separator text is a set of characters, so "; " splits on either.
    const Case cases[] = {
        {"Euro/gtu, 110", ",", 1, "Euro/gtu"},
        {"Euro/gtu, 110", ",", 2, " 110"},
        {",,a,,b,", ",", 1, "a"},
        {",,a,,b,", ",", 2, "b"},
        {",,a,,b,", ",", 3, ""},
        {"", ",", 1, ""},
        {"a;b c", "; ", 3, "c"},
        {"abc", ",", 1, "abc"},
        {"abc", ",", 0, ""},
        {"01/02//2005", "/", 3, "2005"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nthWord(s(c.text), s(c.separators), c.n), s(c.word)) << c.text << " #" << c.n;
}

TEST(TariffText, NumbersUseAPointWhateverTheMachine)
{
    // The settings are switched to comma decimals and point thousands, held by the scoped object
    // for the test's scope.
    tarvex::RegionalSettings comma = tarvex::RegionalSettings::machine();
    comma.decimalSeparator = QLatin1Char(',');
    comma.thousandsSeparator = QLatin1Char('.');
    const tarvex::ScopedRegionalSettings scoped(comma);

    struct Case
    {
        const char* text;
        bool isNumber;
        double value;
    };
    // isNumber accepts only point decimals with optional blanks, sign and exponent. Commas,
    // infinity, NaN and trailing letters are rejected, and readNumber then returns 0.
    const Case cases[] = {
        {"150.5", true, 150.5}, {" 42 ", true, 42},   {"-3.25", true, -3.25}, {"1e3", true, 1000},
        {"", false, 0},         {"   ", false, 0},    {"150,5", false, 0},    {"1,000", false, 0},
        {"abc", false, 0},      {"min(3)", false, 0}, {"inf", false, 0},      {"nan", false, 0},
        {"12abc", false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isNumber(s(c.text)), c.isNumber) << c.text;
        EXPECT_DOUBLE_EQ(readNumber(s(c.text)), c.value) << c.text;
    }
}

// Number texts are the program's one fixed form: halves away from zero, no sign on a zero, "." always.
TEST(TariffText, NumberTextsInTheProgramsFixedForm)
{
    struct Case
    {
        double value;
        const char* twoDecimals;
        const char* whole;
    };
    // Halves round away from zero by the written digits, so 1.005 gives 1.01 and -0.125 gives
    // -0.13. A value rounding to zero shows no sign, yet -0.2 keeps -0.20 with two decimals while
    // its whole form is 0. Infinity and NaN print as zero.
    const Case cases[] = {
        {0, "0.00", "0"},
        {-0.0, "0.00", "0"},
        {-0.001, "0.00", "0"},
        {-0.2, "-0.20", "0"},
        {0.125, "0.13", "0"},
        {-0.125, "-0.13", "0"},
        {0.5, "0.50", "1"},
        {2.5, "2.50", "3"},
        {-2.5, "-2.50", "-3"},
        {1.005, "1.01", "1"}, // a half as written, though the double lies just below it
        {2.675, "2.68", "3"},
        {1234.5, "1234.50", "1235"},
        {-1234.565, "-1234.57", "-1235"},
        {4460, "4460.00", "4460"},
        {999999.995, "1000000.00", "1000000"},
        {123456789012.345, "123456789012.35", "123456789012"},
        {1e15, "1000000000000000.00", "1000000000000000"},
        {std::numeric_limits<double>::infinity(), "0.00", "0"},
        {std::numeric_limits<double>::quiet_NaN(), "0.00", "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatNumber(c.value), s(c.twoDecimals)) << c.value;
        EXPECT_EQ(formatWholeNumber(c.value), s(c.whole)) << c.value;
        // formatNumber must match NumberText::fixed at two decimals, so both follow one rule.
        EXPECT_EQ(formatNumber(c.value), NumberText::fixed(c.value, 2)) << c.value;
    }
}

TEST(TariffText, CodesSplitByTheSectionPrefix)
{
    struct Case
    {
        const char* code;
        const char* prefix;
        const char* sectionPart;
        const char* number;
        bool isRate;
        bool specialCircumstance;
    };
    // The prefix counts only at the first or second character. An x before it with R after marks a
    // rate, and only a lower-case x also marks a special circumstance. Without the prefix, the
    // section part is the prefix itself and the whole trimmed code is the number.
    const Case cases[] = {
        {"Q12", "Q", "Q", "12", false, false},
        {"xQR3", "Q", "xQR", "3", true, true},
        {"XQR3", "Q", "XQR", "3", true, false}, // a rate for the editor, a usual operation for the wizard
        {"xPAR10", "PA", "xPAR", "10", true, true},
        {"xAR13", "A", "xAR", "13", true, true},
        {"PA 7 ", "PA", "PA", "7", false, false},
        {"12", "Q", "Q", "12", false, false},     // no prefix: the whole code is the number
        {"abQ5", "Q", "Q", "abQ5", false, false}, // prefix past the second character
        {"", "Q", "Q", "", false, false},
    };
    for (const Case& c : cases) {
        const CodeParts parts = splitCode(s(c.code), s(c.prefix));
        EXPECT_EQ(parts.sectionPart, s(c.sectionPart)) << c.code;
        EXPECT_EQ(parts.number, s(c.number)) << c.code;
        EXPECT_EQ(parts.isRate, c.isRate) << c.code;
        EXPECT_EQ(isSpecialCircumstance(s(c.code)), c.specialCircumstance) << c.code;
    }
    // composeCode reverses the split, so a rate gets a lower-case x before the prefix and R after
    // it.
    EXPECT_EQ(composeCode(s("Q"), s("12"), false), s("Q12"));
    EXPECT_EQ(composeCode(s("TM"), s("11"), true), s("xTMR11"));
}

TEST(TariffText, VesselTypeCells)
{
    // A blank cell applies to every type, but ";" does not, even though it names none.
    EXPECT_TRUE(appliesToEveryVesselType(s("  ")));
    EXPECT_FALSE(appliesToEveryVesselType(s(";")));
    EXPECT_TRUE(vesselTypeNames(s(";")).isEmpty());
    // Names are split at ";" and trimmed. Composing writes one name bare, and several each
    // followed by ";" and joined by a blank.
    EXPECT_EQ(vesselTypeNames(s("Tanker; Container;")), (QStringList{s("Tanker"), s("Container")}));
    EXPECT_EQ(vesselTypeNames(s(" Tanker (LPG) <mer> ")), QStringList{s("Tanker (LPG) <mer>")});
    EXPECT_EQ(composeVesselTypes({s("Tanker")}), s("Tanker"));
    EXPECT_EQ(composeVesselTypes({s("Tanker"), s("Container")}), s("Tanker; Container;"));
    EXPECT_EQ(composeVesselTypes({}), QString());
    // The quick membership test agrees with the list of names.
    const char* const cells[] = {"", ";", "tanker", " tanker ; container;", "tanker (lpg) <mer>", "tankers"};
    const char* const names[] = {"", "tanker", "container", "tanker (lpg) <mer>"};
    for (const char* cell : cells) {
        // Every cell is tried with every name, including an empty name and the near match
        // "tankers", so the quick test never disagrees with the list.
        for (const char* name : names)
            EXPECT_EQ(hasVesselTypeName(s(cell), s(name)), vesselTypeNames(s(cell)).contains(s(name)))
                << cell << " / " << name;
    }
}

TEST(TariffText, ChargeBaseSplitsAtTheFirstComma)
{
    struct Case
    {
        const char* cell;
        const char* unit;
        const char* notLess;
        bool isGroup;
        bool isMin;
        const char* group;
    };
    // The unit is the first comma word, trimmed, and the not-less part is the next non-empty word,
    // trimmed. min( or max( at its start, in any case, marks a group, and the text after it,
    // trimmed, is the group even without a closing bracket.
    const Case cases[] = {
        {"Euro/gtu", "Euro/gtu", "", false, false, ""},
        {"Euro/gtu, 110", "Euro/gtu", "110", false, false, ""},
        {"Euro/day, 150.5", "Euro/day", "150.5", false, false, ""},
        {"Euro, min(1)", "Euro", "min(1)", true, true, "1"},
        {"Euro, MAX( 3 )", "Euro", "MAX( 3 )", true, false, "3"},
        {"Euro, max(pilot", "Euro", "max(pilot", true, false, "pilot"},
        {"Euro,, 20, 30", "Euro", "20", false, false, ""},
        {",20", "", "", false, false, ""}, // the second word of ",20" does not exist
    };
    for (const Case& c : cases) {
        const ChargeBaseParts parts = splitChargeBase(s(c.cell));
        EXPECT_EQ(parts.unitPart, s(c.unit)) << c.cell;
        EXPECT_EQ(parts.notLessPart, s(c.notLess)) << c.cell;
        EXPECT_EQ(parts.isGroup, c.isGroup) << c.cell;
        EXPECT_EQ(parts.isMinGroup, c.isMin) << c.cell;
        EXPECT_EQ(parts.group, s(c.group)) << c.cell;
    }
}

TEST(TariffText, TonnageAndLoaRanges)
{
    using Form = RangeText::Form;
    struct Case
    {
        const char* cell;
        bool tonnage;
        Form form;
        TonnageKind kind;
        double low;
        double high;
    };
    // Tonnage takes an optional GT, NT or TC prefix in any case and defaults to GT. An empty cell
    // or a bare prefix is Any, and a single number is Invalid. A missing or unreadable bound
    // counts as 0, so "-5000" spans 0 to 5000. LOA takes no prefix.
    const Case cases[] = {
        {"", true, Form::Any, TonnageKind::GT, 0, 0},
        {"GT: 0 - 5000", true, Form::Bounds, TonnageKind::GT, 0, 5000},
        {"NT: 0 - 5000", true, Form::Bounds, TonnageKind::NT, 0, 5000},
        {"tc:100-900", true, Form::Bounds, TonnageKind::TC, 100, 900},
        {"gt:1000-2000", true, Form::Bounds, TonnageKind::GT, 1000, 2000},
        {"15000 - 60000.5", true, Form::Bounds, TonnageKind::GT, 15000, 60000.5},
        {"GT: 0 -", true, Form::Bounds, TonnageKind::GT, 0, 0}, // no upper bound: nothing passes
        {"-5000", true, Form::Bounds, TonnageKind::GT, 0, 5000},
        {"1000", true, Form::Invalid, TonnageKind::GT, 0, 0},
        {"GT:", true, Form::Any, TonnageKind::GT, 0, 0},
        {"1,5 - 2", true, Form::Bounds, TonnageKind::GT, 0, 2}, // unreadable bound counts 0
        {"100 - 200", false, Form::Bounds, TonnageKind::GT, 100, 200},
        {"  ", false, Form::Any, TonnageKind::GT, 0, 0},
        {"GT: 0 - 100", false, Form::Bounds, TonnageKind::GT, 0, 100}, // no prefixes in LOA: "GT: 0" is 0
        {"120", false, Form::Invalid, TonnageKind::GT, 0, 0},
    };
    for (const Case& c : cases) {
        const RangeText range = c.tonnage ? readTonnageRange(s(c.cell)) : readLoaRange(s(c.cell));
        EXPECT_EQ(range.form, c.form) << c.cell;
        EXPECT_EQ(range.kind, c.kind) << c.cell;
        EXPECT_DOUBLE_EQ(range.low, c.low) << c.cell;
        EXPECT_DOUBLE_EQ(range.high, c.high) << c.cell;
    }
    // passes includes the low bound and excludes the high one, so 0-500 takes 499.99 but not 500.
    // A 0-0 band and an Invalid range pass nothing, while Any passes everything.
    const RangeText band = readTonnageRange(s("0-500"));
    EXPECT_TRUE(band.passes(0));
    EXPECT_TRUE(band.passes(499.99));
    EXPECT_FALSE(band.passes(500));
    EXPECT_FALSE(readTonnageRange(s("GT: 0 -")).passes(0));
    EXPECT_FALSE(readTonnageRange(s("1000")).passes(1000));
    EXPECT_TRUE(readTonnageRange(s("")).passes(1e9));
}

TEST(TariffText, RemarkMarks)
{
    // The AC mark is case-sensitive unless asked otherwise, while the FNP test accepts lower-case
    // fnp with no case argument.
    EXPECT_TRUE(hasAutoCheckMark(s("AC")));
    EXPECT_FALSE(hasAutoCheckMark(s("ac")));
    EXPECT_TRUE(hasAutoCheckMark(s("ac"), Qt::CaseInsensitive));
    EXPECT_TRUE(hasFormulaNotPrintedMark(s("fnp")));
    EXPECT_FALSE(hasFormulaNotPrintedMark(s("AC")));

    struct Case
    {
        const char* remark;
        bool anyCase;
        bool found;
        const char* incoming;
        const char* outgoing;
    };
    // Only the first TS(...) counts, names are trimmed, and a missing closing bracket is
    // tolerated. With case-sensitive matching, lower-case ts is not found.
    const Case cases[] = {
        {"FNP, TS(T1in,T1out)", false, true, "T1in", "T1out"},
        {"TS( harbour2 , harbour1 ) TS(x,y)", false, true, "harbour2", "harbour1"},
        {"ts(a,b)", false, false, "", ""},
        {"ts(a,b)", true, true, "a", "b"},
        {"TS(,out)", false, true, "out", ""}, // empty names are skipped: both must be given
        {"TS(in,out", false, true, "in", "out"},
        {"AC, FNP", false, false, "", ""},
    };
    for (const Case& c : cases) {
        const auto names = tugsScenarios(s(c.remark), c.anyCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
        ASSERT_EQ(names.has_value(), c.found) << c.remark;
        if (names) {
            EXPECT_EQ(names->incoming, s(c.incoming)) << c.remark;
            EXPECT_EQ(names->outgoing, s(c.outgoing)) << c.remark;
        }
    }
    // composeRemark writes AC, FNP and TS(in,out) in that order, joined by ", ", and leaves out
    // each one that is off.
    EXPECT_EQ(composeRemark(true, true, TugsScenarioNames{s("T1in"), s("T1out")}),
              s("AC, FNP, TS(T1in,T1out)"));
    EXPECT_EQ(composeRemark(false, false, TugsScenarioNames{s("a"), s("b")}), s("TS(a,b)"));
    EXPECT_EQ(composeRemark(false, true, std::nullopt), s("FNP"));
}

TEST(TariffText, ScriptTariffs)
{
    // isScriptTariff ignores case and every blank, even inside the word, but any extra character
    // such as the 2 in SCRIPT2 fails.
    EXPECT_TRUE(isScriptTariff(s("SCRIPT")));
    EXPECT_TRUE(isScriptTariff(s(" scr ipt ")));
    EXPECT_FALSE(isScriptTariff(s("SCRIPT2")));
    EXPECT_FALSE(isScriptTariff(s("0.26*gt")));
}
