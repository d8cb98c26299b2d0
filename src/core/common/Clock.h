#pragma once

#include <QDate>
#include <QDateTime>

namespace tarvex {

// The program's one clock: every default that depends on the day (a period starting today, the time a
// proforma is issued, the name of a report file) reads it here. Tests fix it (ScopedClock) so that nothing
// they check depends on the day they run.
class Clock
{
public:
    // Today, in local time.
    static QDate today();
    // Now, in local time.
    static QDateTime now();
    // Now, in UTC.
    static QDateTime nowUtc();

    // Stops the clock at `now` until `resume`; a time without a time zone is local time.
    static void fix(const QDateTime& now);
    // The clock follows the system's clock again.
    static void resume();
};

// Fixes the clock at a moment while it lives, then lets it run (or puts back the moment fixed before).
class ScopedClock final
{
public:
    explicit ScopedClock(const QDateTime& now);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    QDateTime m_before; // invalid when the clock ran
};

} // namespace tarvex
