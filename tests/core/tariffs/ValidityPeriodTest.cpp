/*
 * Tests how a tariff's validity cell is read into a ValidityPeriod and how stored dates are
 * converted between formats, each as a table of cases run in a loop. readValidity takes a cell and
 * a DateFormat and gives a state of Always, Dated or Invalid, together with the from and to dates.
 * coversEitherEnd then checks a call's first and last day against that period. convertStoredDate
 * reads a date written in one pattern and separator and rewrites it in a target DateFormat, or
 * gives no value.
 */
#include "tariffs/ValidityPeriod.h"
#include "TestText.h"

#include <gtest/gtest.h>

using namespace tarvex::tariffs;
using tarvex::DateFormat;

namespace {

using tarvex::testtext::s;

// Day-first format with dots, in which the validity cells of the first two tests are written.
const DateFormat kDotted(QStringLiteral("dd.MM.yyyy"), QLatin1Char('.'));
// Month-first format without leading zeros, used only as a conversion target; so 01.02.05 read day
// first comes out as 2/1/2005.
const DateFormat kUs(QStringLiteral("M/d/yyyy"), QLatin1Char('/'));

} // namespace

TEST(ValidityPeriod, ReadsBlankDatedAndInvalidCells)
{
    using State = ValidityPeriod::State;
    struct Case
    {
        const char* cell;
        State state;
        QDate from;
        QDate to;
    };
    // A blank or all-space cell means Always, and extra spaces around " - " are accepted. A dash
    // without spaces, a slash, an impossible date such as 31 February, or a missing end date each
    // give Invalid with null dates.
    const Case cases[] = {
        {"", State::Always, {}, {}},
        {"   ", State::Always, {}, {}},
        {"01.01.2026 - 31.12.2026", State::Dated, QDate(2026, 1, 1), QDate(2026, 12, 31)},
        {"01.01.2026 -  31.12.2026 ", State::Dated, QDate(2026, 1, 1), QDate(2026, 12, 31)},
        {"01.01.2026-31.12.2026", State::Invalid, {}, {}}, // no spaces around the dash
        {"01.03.2005/10.03.2005", State::Invalid, {}, {}},
        {"01.01.2026 - 31.02.2026", State::Invalid, {}, {}},
        {"01.01.2026 - ", State::Invalid, {}, {}},
    };
    for (const Case& c : cases) {
        const ValidityPeriod period = readValidity(s(c.cell), kDotted);
        // Streaming the cell into each expectation names the failing case in the test output.
        EXPECT_EQ(period.state, c.state) << c.cell;
        EXPECT_EQ(period.from, c.from) << c.cell;
        EXPECT_EQ(period.to, c.to) << c.cell;
    }
}

TEST(ValidityPeriod, PassesWhenEitherCallDayFallsInside)
{
    // Call from 10.03 to 12.03.
    const QDate callFrom(2005, 3, 10);
    const QDate callTo(2005, 3, 12);
    struct Case
    {
        const char* cell;
        bool passes;
    };
    // The call runs 10 to 12 March, and a period passes if it holds the 10th or the 12th. 11.03 -
    // 11.03 lies between them yet holds neither, so it fails. Blank cells pass as Always, invalid
    // ones fail, and dates without leading zeros still read.
    const Case cases[] = {
        {"01.03.2005 - 10.03.2005", true},
        {"12.03.2005 - 31.03.2005", true},
        {"11.03.2005 - 11.03.2005", false},
        {"01.01.2005 - 09.03.2005", false},
        {"1.3.2005 - 10.3.2005", true},
        {"", true},
        {"   ", true},
        {"garbage", false},
        {"01.03.2005/10.03.2005", false},
        {"01.03.2005 - 31.02.2005", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readValidity(s(c.cell), kDotted).coversEitherEnd(callFrom, callTo), c.passes) << c.cell;
}

TEST(ValidityPeriod, ConvertsStoredDates)
{
    struct Case
    {
        const char* date;
        const char* storedFormat;
        char storedSeparator;
        const DateFormat* target;
        const char* converted; // nullptr: the conversion fails
    };
    // Two-digit years read 05 as 2005 and 85 as 1985. The date is split at the given separator,
    // not at the one in the pattern: 12-31-2005 with pattern MM/dd/yyyy and separator '-' still
    // converts.
    const Case cases[] = {
        {"01.02.05", "dd.MM.yy", '.', &kUs, "2/1/2005"},
        {"31.12.05", "dd.MM.yy", '.', &kUs, "12/31/2005"},
        {"31.12.85", "dd.MM.yy", '.', &kUs, "12/31/1985"},
        {"2005/12/31", "yyyy/MM/dd", '/', &kDotted, "31.12.2005"},
        {"12-31-2005", "MM/dd/yyyy", '-', &kDotted, "31.12.2005"},
        {"1.2.2026", "d.M.yyyy", '.', &kDotted, "01.02.2026"},
        {"0102/2005", "ddMM/yyyy", '/', &kDotted, nullptr}, // day and month in one word
        {"01.02.00", "dd.MM.yy", '.', &kDotted, nullptr},   // year 0 is no calendar date
        {"31.02.2005", "dd.MM.yyyy", '.', &kUs, nullptr},
        {"aa.02.2005", "dd.MM.yyyy", '.', &kUs, nullptr},
        {"01.02", "dd.MM.yyyy", '.', &kUs, nullptr},
        {"01.02.-5", "dd.MM.yyyy", '.', &kUs, nullptr},
    };
    for (const Case& c : cases) {
        const auto converted =
            convertStoredDate(s(c.date), s(c.storedFormat), QLatin1Char(c.storedSeparator), *c.target);
        // A null expected text means the conversion must fail; ASSERT stops the loop before an
        // empty optional is dereferenced.
        if (c.converted) {
            ASSERT_TRUE(converted.has_value()) << c.date << " " << c.storedFormat;
            EXPECT_EQ(*converted, s(c.converted)) << c.date;
        } else {
            EXPECT_FALSE(converted.has_value()) << c.date << " " << c.storedFormat;
        }
    }
}
