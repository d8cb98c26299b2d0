/*
 * Tests the PeriodText helpers. split breaks a period at its first " - " into initial and final
 * text. parseDate reads a date in the short-date order of the current regional settings, and
 * dayCount counts days including both ends. Each date case installs its own format and separator
 * through a scoped override.
 */
#include "settings/PeriodText.h"

#include "common/RegionalSettings.h"

#include <gtest/gtest.h>

using tarvex::RegionalSettings;
using tarvex::ScopedRegionalSettings;
using tarvex::settings::PeriodText;

namespace {

// The current settings with only the short-date format and the date separator replaced.
RegionalSettings regional(const char* format, char separator)
{
    RegionalSettings r = RegionalSettings::current();
    r.shortDateFormat = QString::fromLatin1(format);
    r.dateSeparator = QLatin1Char(separator);
    return r;
}

} // namespace

TEST(PeriodText, SplitsAtTheFirstSeparator)
{
    struct Case
    {
        const char* text;
        const char* initial;
        const char* last;
    };
    // A dash without spaces around it, or with nothing before it, gives two empty parts. Only the
    // first " - " splits, so "a - b - c" keeps "b - c" as its final text.
    const Case cases[] = {
        {"01.02.2025 - 05.02.2025", "01.02.2025", "05.02.2025"},
        {"  1.2.2025  -  5.2.2025 ", "1.2.2025", "5.2.2025"},
        {"01.02.2025-05.02.2025", "", ""},
        {" - 05.02.2025", "", ""},
        {"", "", ""},
        {"a - b - c", "a", "b - c"},
    };
    for (const Case& c : cases) {
        const PeriodText p = PeriodText::split(QString::fromUtf8(c.text));
        EXPECT_EQ(p.initialText, QString::fromUtf8(c.initial)) << c.text;
        EXPECT_EQ(p.finalText, QString::fromUtf8(c.last)) << c.text;
    }
}

TEST(PeriodText, ReadsDatesInTheMachinesOrderLeniently)
{
    struct Case
    {
        const char* format;
        char separator;
        const char* text;
        QDate expected; // invalid: not a date
    };
    // One-digit fields and spaces around them are accepted. A two-digit year of 75 reads as 2075
    // and 85 as 1985, and the field order follows the format. Impossible dates, another separator,
    // missing or extra fields, a sign, a three-digit day or year, empty text and words are all
    // refused.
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
        // Each case installs its format for both the parse and the round trip, and the previous
        // settings return when the scope ends.
        ScopedRegionalSettings scope(regional(c.format, c.separator));
        const auto date = PeriodText::parseDate(QString::fromUtf8(c.text));
        EXPECT_EQ(date.value_or(QDate()), c.expected) << c.format << " " << c.text;
        if (date) {
            // Formatting a parsed date and parsing it again under the same settings must give the
            // same date.
            EXPECT_EQ(PeriodText::parseDate(PeriodText::formatDate(*date)), date) << "round trip " << c.text;
        }
    }
}

TEST(PeriodText, CountsBothDaysAndNeverBelowZero)
{
    // The date is 30 Dec 2025, so adding three days crosses into 2026.
    const QDate d(2025, 12, 30);
    // Both ends count: the same day gives 1, and 30 Dec to 2 Jan gives 4. An end before the start
    // gives 0, never a negative number.
    EXPECT_EQ(PeriodText::dayCount(d, d), 1);
    EXPECT_EQ(PeriodText::dayCount(d, d.addDays(3)), 4) << "across the year's end";
    EXPECT_EQ(PeriodText::dayCount(d, d.addDays(-1)), 0);
    EXPECT_EQ(PeriodText::dayCount(d, d.addDays(-30)), 0);
}
