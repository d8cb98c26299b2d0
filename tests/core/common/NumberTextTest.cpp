#include "common/NumberText.h"

#include <gtest/gtest.h>

#include <limits>

namespace tarvex {
namespace {

struct PatternCase
{
    double value;
    const char* pattern;
    const char* text;
};

TEST(NumberText, PatternsAndTheGeneralForm)
{
    const PatternCase cases[] = {
        // "0.00": two decimals, halves away from zero as the value reads in decimal
        {12.5, "0.00", "12.50"},
        {-3, "0.00", "-3.00"},
        {1.0 / 3.0, "0.00", "0.33"},
        {2.675, "0.00", "2.68"},
        {12.345, "0.00", "12.35"},
        {1.005, "0.00", "1.01"},
        {-0.125, "0.00", "-0.13"},
        {0.005, "0.00", "0.01"},
        {0.0049, "0.00", "0.00"},
        {9.995, "0.00", "10.00"},
        {-999.999, "0.00", "-1000.00"},
        {0, "0.00", "0.00"},
        {1e20, "0.00", "100000000000000000000.00"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {-1234.5, "#,##0.00", "-1,234.50"},
        {999.5, "#,##0", "1,000"},
        {2.5, "0.###", "2.5"},
        {2.0, "0.###", "2"},
        {1.5, "0.##", "1.5"},
        {2.5, "0", "3"},
        {7, "000", "007"},
        {0, "#", ""},
        {0.4, "#.##", ".4"},
        {1250, "0.00 EUR", "1250.00 EUR"},
        {-5, "$0.00", "-$5.00"},
        {5, "abc", "abc"},
        {5, "'#'0", "#5"},
        {-5, "0.0;(0.0)", "(5.0)"},
        {0, "0.0;(0.0);nil", "nil"},
        {12345.678, "0.00E+00", "1.23E+04"},
        {0.00012, "0.0E-0", "1.2E-4"},
        // The sign is the value's own, as the platform's pattern writes it (the program's fixed form, below,
        // drops it): the evaluator's Mask follows the script's FormatFloat here.
        {-0.001, "0.00", "-0.00"},
        // A "0" after the point keeps every place up to it ("0.#0": two decimals at least).
        {1.5, "0.#0", "1.50"},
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
        {std::numeric_limits<double>::quiet_NaN(), "", "NAN"},
        {-std::numeric_limits<double>::infinity(), "0.00", "-INF"},
    };
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + std::to_string(c.value));
        EXPECT_EQ(NumberText::formatFloat(QString::fromLatin1(c.pattern), c.value), QLatin1String(c.text));
    }
}

TEST(NumberText, FixedFormOfTheProgramsNumberTexts)
{
    const struct
    {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {12.5, 2, "12.50"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {2.675, 2, "2.68"},
        {-0.001, 2, "0.00"}, // a value that rounds to zero has no sign
        {-0.0, 2, "0.00"},
        {1e20, 2, "100000000000000000000.00"},
        {0.1, 25, "0.10000000000000000000"},                   // at most 20 decimals
        {std::numeric_limits<double>::quiet_NaN(), 2, "0.00"}, // no number reads and writes as 0
        {std::numeric_limits<double>::infinity(), 2, "0.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberText::fixed(c.value, c.decimals), QLatin1String(c.text)) << c.value;
    EXPECT_EQ(NumberText::fixed(1234567.891, 2, u',', u'.'), QStringLiteral("1.234.567,89"));
    EXPECT_EQ(NumberText::general(-2.5, u','), QStringLiteral("-2,5"));
    EXPECT_EQ(NumberText::formatFloat(u"#,##0.00", 1234.5, u',', u'.'), QStringLiteral("1.234,50"));
}

} // namespace
} // namespace tarvex
