/*
 * Tests ReplaceVariable, which replaces every occurrence of a name in a formula, ignoring letter
 * case and word boundaries, with the value written to two decimals. It changes the formula in
 * place and returns whether anything was replaced. The cases show why callers replace longer names
 * first: "nt" inside "int" is replaced too.
 */
#include "formula/ReplaceVariable.h"

#include <gtest/gtest.h>

namespace tarvex {
namespace {

struct ReplaceCase
{
    const char* formula;
    const char* name;
    double value;
    const char* result;
    bool replaced;
};

TEST(ReplaceVariable, replacesEveryOccurrenceAsPlainSubstring)
{
    const ReplaceCase cases[] = {
        {"0.0315*gt+120", "gt", 8000, "0.0315*8000.00+120", true},
        {"gt*gt", "gt", 12.5, "12.50*12.50", true},
        {"GT*2", "gt", -3, "-3.00*2", true},
        {"days/3", "days", 1.0 / 3.0, "0.33/3", true},
        {"days*2", "days", 2.675, "2.68*2", true},
        // no word boundaries: the caller replaces longer names first
        {"daysm1*days", "days", 3, "3.00m1*3.00", true},
        {"int(gt)", "nt", 5, "i5.00(gt)", true},
        {"2gt", "gt", 10, "210.00", true},
        {"loa*2", "gt", 10, "loa*2", false},
        {"gt", "", 10, "gt", false},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.formula);
        QString formula = QLatin1String(c.formula);
        // The formula is rewritten through the reference. The result is false, and the text
        // unchanged, when the name is absent or empty.
        EXPECT_EQ(ReplaceVariable(formula, QString::fromLatin1(c.name), c.value), c.replaced);
        EXPECT_EQ(formula, QLatin1String(c.result));
    }
}

} // namespace
} // namespace tarvex
