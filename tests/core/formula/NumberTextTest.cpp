/*
 * Tests NumberText, which turns a double into text using a format pattern (withMask) or a fixed
 * count of decimals (fixed). A table of value, mask and expected text fixes the rules. Halves
 * round away from zero as the value reads in decimal, so 2.675 gives 2.68 and 1.005 gives 1.01.
 * "#,##0" groups thousands, "#" drops zero digits, literal text stays around the number, and the
 * minus sign goes before a leading literal.
 */
#include "formula/NumberText.h"

#include <gtest/gtest.h>

namespace tarvex {
namespace {

struct FormatCase
{
    double value;
    const char* mask;
    const char* text;
};

TEST(NumberText, patternsAndTheGeneralForm)
{
    // With an empty mask, the cases expect the E form for values below 0.00001 and from 1E15 up.
    // 999999999999999.9 rounds to 16 digits and so reads 1E15, while 123456789012345 keeps all 15
    // digits. A mask with "0.00" writes even 1E20 out in full.
    const FormatCase cases[] = {
        // "0.00": two decimals, halves away from zero as the value reads in decimal
        {12.5, "0.00", "12.50"},
        {-3, "0.00", "-3.00"},
        {1.0 / 3.0, "0.00", "0.33"},
        {2.675, "0.00", "2.68"},
        {1.005, "0.00", "1.01"},
        {-0.125, "0.00", "-0.13"},
        {0.005, "0.00", "0.01"},
        {0.0049, "0.00", "0.00"},
        {-0.001, "0.00", "0.00"},
        {9.995, "0.00", "10.00"},
        {-999.999, "0.00", "-1000.00"},
        {0, "0.00", "0.00"},
        {1e20, "0.00", "100000000000000000000.00"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {-1234.5, "#,##0.00", "-1,234.50"},
        {999.5, "#,##0", "1,000"},
        {2.5, "0.###", "2.5"},
        {2.0, "0.###", "2"},
        {7, "000", "007"},
        {0, "#", ""},
        {0.4, "#.##", ".4"},
        {1250, "0.00 EUR", "1250.00 EUR"},
        {-5, "$0.00", "-$5.00"},
        {5, "abc", "abc"},
        // empty pattern: up to 15 significant digits
        {6.283185307179586, "", "6.28318530717959"},
        {120, "", "120"},
        {-4, "", "-4"},
        {0.1 + 0.2, "", "0.3"},
        {0, "", "0"},
        {-0.0, "", "0"},
        {0.00001, "", "0.00001"},
        {0.0000123456789012345, "", "0.0000123456789012345"},
        {0.000001, "", "1E-6"},
        {-1.5e-10, "", "-1.5E-10"},
        {1e20, "", "1E20"},
        {123456789012345.0, "", "123456789012345"},
        {999999999999999.9, "", "1E15"},
        {263130836933693530167218012160000000.0, "", "2.63130836933694E35"},
    };
    for (const FormatCase& c : cases) {
        // The trace gives the mask and value, because the failure message shows only the texts
        // compared.
        SCOPED_TRACE(std::string(c.mask) + " " + std::to_string(c.value));
        EXPECT_EQ(NumberText::withMask(c.value, QString::fromLatin1(c.mask)), QLatin1String(c.text));
    }
    EXPECT_EQ(NumberText::fixed(12.5, 2), QStringLiteral("12.50"));
    // fixed also rounds halves away from zero: 2.5 with no decimals gives 3.
    EXPECT_EQ(NumberText::fixed(2.5, 0), QStringLiteral("3"));
}

} // namespace
} // namespace tarvex
