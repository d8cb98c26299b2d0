/*
 * Tests how Period splits "date - date" text at the first " - ", reads it, writes it and counts
 * its days. Reading can use a DateFormat passed in, or the machine's regional settings when none
 * is given. The helper copies the machine settings with only the short date format and date
 * separator replaced. Each case installs those settings through ScopedRegionalSettings for its own
 * loop body, so a format-less read or write follows that case's order and separator.
 */
#include "common/Period.h"

#include "TestEnvironment.h"
#include "common/DateFormat.h"
#include "common/RegionalSettings.h"

#include <gtest/gtest.h>

using tarvex::DateFormat;
using tarvex::Period;
using tarvex::RegionalSettings;
using tarvex::ScopedRegionalSettings;

namespace {

// Only the two named fields change; every other regional value stays as the machine has it.
RegionalSettings regional(const char* format, char separator)
{
    RegionalSettings r = RegionalSettings::machine();
    r.shortDateFormat = QString::fromLatin1(format);
    r.dateSeparator = QLatin1Char(separator);
    return r;
}

} // namespace

// The period picker, the call period and the validity cells once split "date - date" each their own way; the
// one reading kept: the parts as written around the first " - ", and nothing at all without one (neither an
// empty first part with the rest from the third character, nor two empty parts).
TEST(Period, SplitsAtTheFirstSeparatorOrNotAtAll)
{
    struct Case
    {
        const char* text;
        bool split;
        const char* first;
        const char* last;
        // An invalid QDate in either field means Period::read must return no period at all.
        QDate readFirst; // invalid: the text does not read as a period
        QDate readLast;
    };
    const QDate feb1(2025, 2, 1);
    const QDate feb5(2025, 2, 5);
    // Spaces on either side of " - " belong to the separator, and any further spaces stay in the
    // parts, yet such parts still read. Reversed dates are kept as written. A missing space gives
    // no split, and an empty part splits but does not read. Later separators stay inside the last
    // part.
    const Case cases[] = {
        {"01.02.2025 - 05.02.2025", true, "01.02.2025", "05.02.2025", feb1, feb5},
        {"  1.2.2025  -  5.2.2025 ", true, "  1.2.2025 ", " 5.2.2025 ", feb1, feb5},
        {"05.02.2025 - 01.02.2025", true, "05.02.2025", "01.02.2025", feb5, feb1},
        {"01.02.2025-05.02.2025", false, "", "", {}, {}},
        {"01.02.2025 -05.02.2025", false, "", "", {}, {}},
        {" - 05.02.2025", true, "", "05.02.2025", {}, {}},
        {"01.02.2025 - ", true, "01.02.2025", "", {}, {}},
        {"", false, "", "", {}, {}},
        {"a - b - c", true, "a", "b - c", {}, {}},
    };
    const DateFormat dotted(QStringLiteral("dd.MM.yyyy"), QLatin1Char('.'));
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const auto texts = Period::split(text);
        ASSERT_EQ(texts.has_value(), c.split) << c.text;
        if (texts) {
            EXPECT_EQ(texts->first, QString::fromUtf8(c.first)) << c.text;
            EXPECT_EQ(texts->last, QString::fromUtf8(c.last)) << c.text;
            // join must rebuild the exact original text, spaces included, so split and join are
            // inverses.
            EXPECT_EQ(Period::join(texts->first, texts->last), text) << c.text;
        }
        // The explicit dotted format makes these reads independent of the machine's settings.
        const auto period = Period::read(text, dotted);
        EXPECT_EQ(period ? period->first : QDate(), c.readFirst) << c.text;
        EXPECT_EQ(period ? period->last : QDate(), c.readLast) << c.text;
    }
    const DateFormat us(QStringLiteral("M/d/yyyy"), QLatin1Char('/'));
    // The "M/d" format writes no leading zeros, as in "1/1/2026".
    EXPECT_EQ((Period{QDate(2026, 1, 1), QDate(2026, 12, 31)}.write(us)),
              QStringLiteral("1/1/2026 - 12/31/2026"));
}

TEST(Period, ReadsDatesInTheMachinesOrderLeniently)
{
    struct Case
    {
        const char* format;
        char separator;
        const char* text;
        QDate expected; // invalid: not a date
    };
    // Two-digit years widen, with 25 and 75 going to the 2000s and 85 to 1985. Any other
    // separator, two or four parts, a sign, a three-digit day or a three-digit year refuses.
    const Case cases[] = {
        {"dd.MM.yyyy", '.', "05.02.2025", QDate(2025, 2, 5)},
        {"dd.MM.yyyy", '.', "5.2.2025", QDate(2025, 2, 5)},
        {"dd.MM.yyyy", '.', " 5 . 2 . 25 ", QDate(2025, 2, 5)},
        {"dd.MM.yyyy", '.', "5.2.75", QDate(2075, 2, 5)},
        {"dd.MM.yyyy", '.', "5.2.85", QDate(1985, 2, 5)},
        {"M/d/yyyy", '/', "2/5/2025", QDate(2025, 2, 5)},
        {"yyyy-MM-dd", '-', "2025-02-05", QDate(2025, 2, 5)},
        {"dd.MM.yyyy", '.', "29.02.2024", QDate(2024, 2, 29)},
        {"dd.MM.yyyy", '.', "29.02.2025", QDate()},
        {"dd.MM.yyyy", '.', "05/02/2025", QDate()},
        {"dd.MM.yyyy", '.', "05.02", QDate()},
        {"dd.MM.yyyy", '.', "05.02.2025.1", QDate()},
        {"dd.MM.yyyy", '.', "5.+2.2025", QDate()},
        {"dd.MM.yyyy", '.', "005.02.2025", QDate()},
        {"dd.MM.yyyy", '.', "05.02.202", QDate()},
        {"dd.MM.yyyy", '.', "", QDate()},
        {"dd.MM.yyyy", '.', "today", QDate()},
    };
    for (const Case& c : cases) {
        ScopedRegionalSettings scope(regional(c.format, c.separator));
        const QString text = QString::fromUtf8(c.text);
        // Both halves hold the same text, so only the first date is checked directly and the last
        // is checked through the round trip.
        const auto period = Period::read(text + Period::separator() + text);
        EXPECT_EQ(period ? period->first : QDate(), c.expected) << c.format << " " << c.text;
        if (period) {
            // write() and read() with no format both use the scoped settings. value_or turns a
            // failed reread into an invalid date, so the comparison fails.
            EXPECT_EQ(Period::read(period->write()).value_or(Period{}).last, c.expected)
                << "round trip " << c.text;
        }
    }
}

// Both end days count, so 30 Dec to 2 Jan gives 4. A last day before the first gives 0, not a
// negative count.
TEST(Period, CountsBothDaysAndNeverBelowZero)
{
    const QDate d(2025, 12, 30);
    EXPECT_EQ((Period{d, d}.dayCount()), 1);
    EXPECT_EQ((Period{d, d.addDays(3)}.dayCount()), 4) << "across the year's end";
    EXPECT_EQ((Period{d, d.addDays(-1)}.dayCount()), 0);
    EXPECT_EQ((Period{d, d.addDays(-30)}.dayCount()), 0);
}
