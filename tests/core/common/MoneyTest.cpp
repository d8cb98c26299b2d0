#include "common/Money.h"

#include "TestText.h"

#include <gtest/gtest.h>

#include <optional>

namespace tarvex {
namespace {

using testtext::s;

std::optional<qint64> centsOf(const std::optional<Money>& money)
{
    return money ? std::optional<qint64>(money->cents()) : std::nullopt;
}

// What a text reads as: "." or "," by default, or only the point given.
TEST(Money, ReadsDecimalText)
{
    const struct
    {
        const char* text;
        QChar point; // null: "." or ","
        std::optional<qint64> cents;
    } cases[] = {
        // signs
        {"1234.56", {}, 123456},
        {"-0.75", {}, -75},
        {"+3", {}, 300},
        {"-0", {}, 0},
        {"-", {}, {}},
        {"+-1", {}, {}},
        {"- 5", {}, {}},
        // separators
        {" 8125,00 ", {}, 812500},
        {"12", {}, 1200},
        {"0.5", {}, 50},
        {".25", {}, 25},
        {"7.", {}, 700},
        {"1,234.00", {}, {}},
        {"1.234,00", {}, {}},
        {"12,50", u'.', {}},
        {"12.50", u',', {}},
        {"12,50", u',', 1250},
        {"-0.05", u'.', -5},
        // too many decimals
        {"1.234", {}, {}},
        {"0.001", {}, {}},
        // overflow: less than 10^13 units either way
        {"9999999999999.99", {}, 999999999999999LL},
        {"-9999999999999.99", {}, -999999999999999LL},
        {"10000000000000", {}, {}},
        {"-10000000000000", {}, {}},
        {"99999999999999999999999", {}, {}},
        {"000000000000000012.00", {}, 1200},
        // garbage
        {"abc", {}, {}},
        {"", {}, {}},
        {"   ", {}, {}},
        {".", {}, {}},
        {"1e3", {}, {}},
        {"1.2.3", {}, {}},
        {"12 EUR", {}, {}},
        {"\u0661\u0662", {}, {}}, // digits of another script
    };
    for (const auto& c : cases) {
        const std::optional<Money> read =
            c.point.isNull() ? Money::read(s(c.text)) : Money::read(s(c.text), c.point);
        EXPECT_EQ(centsOf(read), c.cents) << c.text;
    }
}

TEST(Money, WritesTwoDecimals)
{
    const struct
    {
        qint64 cents;
        QChar point;
        const char* text;
    } cases[] = {
        {123456, u'.', "1234.56"}, {-5, u'.', "-0.05"}, {0, u'.', "0.00"},
        {-100, u'.', "-1.00"},     {7, u',', "0,07"},   {999999999999999LL, u'.', "9999999999999.99"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Money(c.cents).text(c.point), s(c.text)) << c.cents;
    EXPECT_EQ((Money(10) - Money(25)).text(), s("-0.15"));
}

// The exact product with the rate, rounded once to the cent, halves away from zero on either side.
TEST(Money, TimesARate)
{
    const struct
    {
        qint64 cents;
        const char* rate;
        std::optional<qint64> result;
    } cases[] = {
        {812500, "1.0823", 879369},   // 8793.6875 -> 8793.69
        {-812500, "1.0823", -879369}, // -8793.6875 -> -8793.69
        {100, "0.005", 1},            // 0.005 -> 0.01
        {-100, "0.005", -1},          // -0.005 -> -0.01
        {100, "0.004999", 0},         // below the half
        {-1, "0.4", 0},               // -0.004: no sign on a zero
        {100, "4.975", 498},          // 4.975 exactly, no binary drift
        {15000, "1.0875", 16313},     // 163.125 -> 163.13
        {10010, "1.05", 10511},       // 105.105: binary doubles give 105.10499...
        {1, "0.5", 1},                // 0.005
        {1200, "0.5", 600},
        {100, "99.995", 10000},                             // 99.995 -> 100.00, a carry through every digit
        {123456789012345LL, "1.0875", 134259258050925LL},   // 1342592580509.251875: beyond a double's digits
        {14182354, "1000000", 14182354000000LL},            // a rate of seven whole digits
        {999999999999999LL, "0.999999", 999998999999999LL}, // 9999989999999.99000001: the largest parts
        {1, "999999999999999", 999999999999999LL},
        {2, "999999999999999", {}}, // beyond any sum of money
        {999999999999999LL, "999999", {}},
        {999999999999999LL, "1.000001", {}}, // just past the limit by the decimals
        {0, "999999999999999", 0},
    };
    for (const auto& c : cases) {
        const std::optional<Rate> rate = Rate::read(s(c.rate));
        ASSERT_TRUE(rate) << c.rate;
        EXPECT_EQ(centsOf(Money(c.cents).times(*rate)), c.result) << c.cents << " x " << c.rate;
    }
}

// The one rule for a rate: greater than zero, no sign, up to 15 digits, at most 6 decimals; "." or the
// machine's decimal point.
TEST(Rate, FollowsTheOneRule)
{
    const struct
    {
        const char* text;
        QChar machinePoint;
        const char* plain; // null: refused
        double value;
    } cases[] = {
        {"1.0875", {}, "1.0875", 1.0875},
        {" 0.86000 ", {}, "0.86", 0.86},
        {"004,97", u',', "4.97", 4.97},
        {"4.97", u',', "4.97", 4.97},
        {"004,97", u'.', nullptr, 0},
        {"1,2.3", u',', nullptr, 0},
        {"1", {}, "1", 1},
        {"1000000", {}, "1000000", 1e6},
        {"1.0875000", {}, "1.0875", 1.0875}, // trailing zeros are no decimals
        {"0.000001", {}, "0.000001", 1e-6},
        {"0.0000001", {}, nullptr, 0}, // 7 decimals
        {"1.1234567", {}, nullptr, 0},
        {"123456789012345", {}, "123456789012345", 123456789012345.0},
        {"0000123456789012345", {}, "123456789012345", 123456789012345.0}, // leading zeros are no digits
        {"1234567890123456", {}, nullptr, 0},                              // 16 digits
        {"1234567890.123456", {}, nullptr, 0},                             // 16 digits
        {"123456789.123456", {}, "123456789.123456", 123456789.123456},
        {"0", {}, nullptr, 0},
        {"0.000", {}, nullptr, 0},
        {"-1.2", {}, nullptr, 0},
        {"+1.2", {}, nullptr, 0},
        {"1e3", {}, nullptr, 0},
        {"", {}, nullptr, 0},
        {"x", {}, nullptr, 0},
    };
    for (const auto& c : cases) {
        const std::optional<Rate> rate = Rate::read(s(c.text), c.machinePoint);
        ASSERT_EQ(rate.has_value(), c.plain != nullptr) << c.text;
        if (!rate)
            continue;
        EXPECT_EQ(rate->text(), s(c.plain)) << c.text;
        EXPECT_EQ(rate->value(), c.value) << c.text;
    }
    EXPECT_EQ(Rate::read(s("1.0875"))->text(u','), s("1,0875"));
    EXPECT_EQ(Rate().text(), s("1"));
    EXPECT_EQ(Rate::refusal(s(" 1e3 ")),
              s("The rate must be a number greater than zero, of up to 15 digits with at most 6 decimals, "
                "not \"1e3\""));
}

} // namespace
} // namespace tarvex
