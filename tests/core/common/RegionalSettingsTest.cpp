/*
 * Tests three RegionalSettings helpers. widenYear turns any two-digit or one-letter year in a date
 * format into "yyyy". applyOverride reads "key=value;…" text over a base. ScopedRegionalSettings
 * makes machine() return given settings until the scope ends.
 */
#include "common/RegionalSettings.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

using tarvex::RegionalSettings;

TEST(RegionalSettings, WidensTwoDigitYears)
{
    struct Case
    {
        const char* format;
        const char* widened;
    };
    const Case cases[] = {
        {"M/d/yy", "M/d/yyyy"},     {"dd.MM.yy", "dd.MM.yyyy"}, {"dd.MM.yyyy", "dd.MM.yyyy"},
        {"yy-MM-dd", "yyyy-MM-dd"}, {"d/M/y", "d/M/yyyy"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegionalSettings::widenYear(QString::fromLatin1(c.format)), QString::fromLatin1(c.widened))
            << c.format;
}

TEST(RegionalSettings, OverrideChangesOnlyTheNamedValues)
{
    RegionalSettings base;
    base.shortDateFormat = QStringLiteral("M/d/yyyy");
    base.dateSeparator = QLatin1Char('/');
    base.decimalSeparator = QLatin1Char('.');
    base.thousandsSeparator = QLatin1Char(',');

    // The unknown "bogus" key is ignored. The short date is widened as it is set. The date
    // separator stays '/' even though the new format uses dots.
    const RegionalSettings s =
        RegionalSettings::applyOverride(base, QStringLiteral("shortdate=dd.MM.yy;decimal=,;bogus=1"));
    EXPECT_EQ(s.shortDateFormat, QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(s.decimalSeparator, QLatin1Char(','));
    EXPECT_EQ(s.dateSeparator, QLatin1Char('/'));
    EXPECT_EQ(s.thousandsSeparator, QLatin1Char(','));
}

TEST(RegionalSettings, ScopedSettingsAreRestored)
{
    const RegionalSettings before = RegionalSettings::machine();
    {
        RegionalSettings s = before;
        s.decimalSeparator = QLatin1Char('#');
        // machine() reports the scoped value only until this block closes.
        tarvex::ScopedRegionalSettings scoped(s);
        EXPECT_EQ(RegionalSettings::machine().decimalSeparator, QLatin1Char('#'));
    }
    EXPECT_EQ(RegionalSettings::machine().decimalSeparator, before.decimalSeparator);
}
