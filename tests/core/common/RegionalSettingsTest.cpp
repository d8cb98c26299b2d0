#include "common/RegionalSettings.h"

#include <thread>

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

    const RegionalSettings s =
        RegionalSettings::applyOverride(base, QStringLiteral("shortdate=dd.MM.yy;decimal=,;bogus=1"));
    EXPECT_EQ(s.shortDateFormat, QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(s.decimalSeparator, QLatin1Char(','));
    EXPECT_EQ(s.dateSeparator, QLatin1Char('/'));
    EXPECT_EQ(s.thousandsSeparator, QLatin1Char(','));
}

TEST(RegionalSettings, ScopedSettingsAreRestored)
{
    const RegionalSettings before = RegionalSettings::current();
    {
        RegionalSettings s = before;
        s.decimalSeparator = QLatin1Char('#');
        tarvex::ScopedRegionalSettings scoped(s);
        EXPECT_EQ(RegionalSettings::current().decimalSeparator, QLatin1Char('#'));
    }
    EXPECT_EQ(RegionalSettings::current().decimalSeparator, before.decimalSeparator);
}

TEST(RegionalSettings, AThreadWithItsOwnSettingsNeitherSeesNorMakesChangesElsewhere)
{
    const RegionalSettings before = RegionalSettings::current();
    RegionalSettings own = before;
    own.decimalSeparator = QLatin1Char('!');
    QChar seenInThread;
    QChar seenAfterScopedEnded;
    QChar seenAfterScoped;
    std::thread worker([&] {
        const tarvex::ThreadRegionalSettings mine(own);
        seenInThread = RegionalSettings::current().decimalSeparator;
        {
            RegionalSettings scopedValue = own;
            scopedValue.decimalSeparator = QLatin1Char('?');
            const tarvex::ScopedRegionalSettings scoped(scopedValue);
            seenAfterScoped = RegionalSettings::current().decimalSeparator;
        }
        seenAfterScopedEnded = RegionalSettings::current().decimalSeparator;
    });
    worker.join();
    EXPECT_EQ(seenInThread, QLatin1Char('!'));
    EXPECT_EQ(seenAfterScoped, QLatin1Char('?'));
    EXPECT_EQ(seenAfterScopedEnded, QLatin1Char('!'));
    // The thread's changes stayed in the thread.
    EXPECT_EQ(RegionalSettings::current().decimalSeparator, before.decimalSeparator);

    // Settings changed on this thread do not reach a thread that has its own.
    RegionalSettings changed = before;
    changed.decimalSeparator = QLatin1Char('#');
    const tarvex::ScopedRegionalSettings here(changed);
    QChar seen;
    std::thread other([&] {
        const tarvex::ThreadRegionalSettings mine(own);
        seen = RegionalSettings::current().decimalSeparator;
    });
    other.join();
    EXPECT_EQ(seen, QLatin1Char('!'));
}
