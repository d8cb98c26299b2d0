/*
 * Checks that ScopedClock fixes Clock's time while it lives, that a nested clock restores the
 * moment fixed before, and that Clock follows the real clock afterwards.
 */
#include "common/Clock.h"

#include <gtest/gtest.h>

using namespace tarvex;

TEST(Clock, FixedWhileAScopedClockLivesThenRunsAgain)
{
    const QDateTime moment(QDate(2025, 3, 14), QTime(23, 59, 30));
    {
        const ScopedClock clock(moment);
        EXPECT_EQ(Clock::today(), QDate(2025, 3, 14));
        EXPECT_EQ(Clock::now(), moment);
        EXPECT_EQ(Clock::nowUtc(), moment.toUTC());
        {
            const ScopedClock later(moment.addDays(1));
            EXPECT_EQ(Clock::today(), QDate(2025, 3, 15));
        }
        EXPECT_EQ(Clock::today(), QDate(2025, 3, 14)) << "the moment fixed before comes back";
    }
    // Two real readings around Clock::now show it is no longer fixed.
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = Clock::now();
    EXPECT_GE(now, before);
    EXPECT_LE(now, QDateTime::currentDateTime());
}
