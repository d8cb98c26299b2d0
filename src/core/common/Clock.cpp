/*
 * A process-wide clock that tests can stop. A mutex-guarded fixed moment, invalid while the system
 * clock runs, is read by now, nowUtc and today. fix, resume and ScopedClock set it, and
 * ScopedClock puts back the earlier moment when it is destroyed, so nested scopes unwind in order.
 */
#include "Clock.h"

#include <mutex>

namespace tarvex {
namespace {

std::mutex g_mutex;
QDateTime g_fixed; // invalid: the system's clock

QDateTime fixedMoment()
{
    const std::lock_guard lock(g_mutex);
    return g_fixed;
}

} // namespace

QDate Clock::today()
{
    return now().date();
}

QDateTime Clock::now()
{
    const QDateTime fixed = fixedMoment();
    return fixed.isValid() ? fixed.toLocalTime() : QDateTime::currentDateTime();
}

QDateTime Clock::nowUtc()
{
    const QDateTime fixed = fixedMoment();
    return fixed.isValid() ? fixed.toUTC() : QDateTime::currentDateTimeUtc();
}

void Clock::fix(const QDateTime& now)
{
    const std::lock_guard lock(g_mutex);
    g_fixed = now;
}

void Clock::resume()
{
    fix(QDateTime());
}

ScopedClock::ScopedClock(const QDateTime& now) : m_before(fixedMoment())
{
    Clock::fix(now);
}

ScopedClock::~ScopedClock()
{
    Clock::fix(m_before);
}

} // namespace tarvex
