/*
 * Tests DateFormat's writing, reading and message form against tables of format, separator and
 * expected text. The separator given replaces the format's own, so "yyyy/MM/dd" with '-' reads
 * "2005-12-31".
 */
#include "common/DateFormat.h"

#include <gtest/gtest.h>

using tarvex::DateFormat;

TEST(DateFormat, WritesWithAnyLetterCaseAndTheSeparatorInForce)
{
    struct Case
    {
        const char* format;
        char separator;
        const char* written;
    };
    const QDate date(2005, 2, 1);
    // Letter case is ignored, so "mm" is the month here: 1 February 2005 in "mm/dd/yy" is
    // "02-01-05". Tripled letters write a two-digit day and month and a four-digit year, and
    // quoted text stays as written.
    const Case cases[] = {
        {"dd/MM/yyyy", '.', "01.02.2005"},  {"M/d/yyyy", '/', "2/1/2005"},
        {"mm/dd/yy", '-', "02-01-05"},      {"DD.MM.YYYY", '/', "01.02.2005"},
        {"yyyy-MM-dd", '-', "2005-02-01"},  {"d/m/yyyy' r.'", '/', "1/2/2005 r."},
        {"ddd/mmm/yyy", '/', "01/02/2005"},
    };
    for (const Case& c : cases) {
        const DateFormat format(QString::fromLatin1(c.format), QLatin1Char(c.separator));
        EXPECT_EQ(format.toString(date), QString::fromLatin1(c.written)) << c.format;
    }
}

// Messages name the format as the dates are written: a platform format with a month name ("d MMM yyyy", the
// C locale's) is written with the month's number, so a message must not promise "MMM".
TEST(DateFormat, ReadableFormNamesTheFieldsAsWritten)
{
    const struct
    {
        const char* format;
        char separator;
        const char* readable;
    } cases[] = {
        {"d MMM yyyy", '/', "D MM YYYY"},
        {"dd/MM/yyyy", '.', "DD.MM.YYYY"},
        {"M/d/yy", '-', "M-D-YY"},
        {"d/m/yyyy' r.'", '/', "D/M/YYYY r."},
    };
    // The separator joins the fields but the space of "d MMM yyyy" stays, and "MMM" is named MM
    // since the month is written as a number.
    for (const auto& c : cases) {
        const DateFormat format(QString::fromLatin1(c.format), QLatin1Char(c.separator));
        EXPECT_EQ(format.readableForm(), QString::fromLatin1(c.readable)) << c.format;
    }
}

TEST(DateFormat, ReadsByTheFormatsFieldOrder)
{
    struct Case
    {
        const char* format;
        char separator;
        const char* text;
        QDate expected; // invalid: the text does not read
    };
    // Reading trims outer spaces and takes one-digit fields; 05 reads as 2005 and 85 as 1985. Too
    // few or too many fields, non-digits, another separator, empty text, an impossible day and
    // year 0 all fail.
    const Case cases[] = {
        {"dd.MM.yyyy", '.', "01.02.2005", QDate(2005, 2, 1)},
        {"dd.MM.yyyy", '.', " 1.2.2005 ", QDate(2005, 2, 1)},
        {"M/d/yyyy", '/', "12/31/2005", QDate(2005, 12, 31)},
        {"yyyy/MM/dd", '-', "2005-12-31", QDate(2005, 12, 31)},
        {"dd.MM.yy", '.', "01.02.05", QDate(2005, 2, 1)},
        {"dd.MM.yy", '.', "01.02.85", QDate(1985, 2, 1)},
        {"dd.MM.yyyy", '.', "31.02.2005", QDate()}, // no such day
        {"dd.MM.yyyy", '.', "01.02", QDate()},
        {"dd.MM.yyyy", '.', "01.02.2005.7", QDate()},
        {"dd.MM.yyyy", '.', "aa.02.2005", QDate()},
        {"dd.MM.yyyy", '.', "01/02/2005", QDate()}, // another separator
        {"dd.MM.yyyy", '.', "", QDate()},
        {"dd.MM.yyyy", '.', "01.02.0000", QDate()}, // no year 0
    };
    for (const Case& c : cases) {
        const DateFormat format(QString::fromLatin1(c.format), QLatin1Char(c.separator));
        const auto date = format.parse(QString::fromLatin1(c.text));
        if (c.expected.isValid()) {
            ASSERT_TRUE(date.has_value()) << c.format << " " << c.text;
            EXPECT_EQ(*date, c.expected) << c.format << " " << c.text;
        } else {
            EXPECT_FALSE(date.has_value()) << c.format << " " << c.text;
        }
    }
}

TEST(DateFormat, WrittenDatesReadBack)
{
    for (const char* f : {"dd/MM/yyyy", "M/d/yyyy", "yyyy/MM/dd", "d.M.yy"}) {
        const DateFormat format(QString::fromLatin1(f), QLatin1Char('.'));
        // Two-digit years round-trip too: in "d.M.yy", 99 comes back as 1999 and 79 as 2079.
        for (const QDate date : {QDate(2026, 1, 1), QDate(1999, 12, 31), QDate(2079, 6, 15)})
            EXPECT_EQ(format.parse(format.toString(date)), date) << f;
    }
}
