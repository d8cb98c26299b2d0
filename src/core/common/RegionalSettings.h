#pragma once

#include <QChar>
#include <QString>

#include <optional>

namespace tarvex {

// The machine's regional settings that the program relies on: the short date format, the date separator
// and the decimal and thousands separators of numbers shown to the user.
//
// Read once from the system locale; the environment variable TARVEX_REGIONAL overrides any subset, for
// example "shortdate=dd.MM.yyyy;datesep=.;decimal=.;thousands=,". Date formats use the letters d, M and y;
// a format with a two-digit year is widened to four digits, since validity periods span years.
//
// Nothing else in the program asks the locale for these four values.
class RegionalSettings final
{
public:
    QString shortDateFormat; // for instance "dd.MM.yyyy"
    QChar dateSeparator;
    QChar decimalSeparator;
    QChar thousandsSeparator;

    // The settings in force: the calling thread's own when it has them (ThreadRegionalSettings), else the
    // process's: the system locale's, overridden by TARVEX_REGIONAL.
    static const RegionalSettings& current();
    // Replaces the settings in force (tests, and the command line's options); returns the former ones. On a
    // thread with its own settings, only that thread's change.
    static RegionalSettings setCurrent(const RegionalSettings& settings);

    static RegionalSettings fromSystem();
    // Applies an override text "key=value;key=value" on top of `base`; unknown keys are ignored.
    static RegionalSettings applyOverride(RegionalSettings base, const QString& overrideText);
    // "M/d/yy" -> "M/d/yyyy"; a format that already has four year digits is left alone.
    static QString widenYear(const QString& format);
};

// Sets the regional settings for the lifetime of the object and restores the former ones afterwards.
class ScopedRegionalSettings final
{
public:
    explicit ScopedRegionalSettings(const RegionalSettings& settings);
    ~ScopedRegionalSettings();
    ScopedRegionalSettings(const ScopedRegionalSettings&) = delete;
    ScopedRegionalSettings& operator=(const ScopedRegionalSettings&) = delete;

private:
    RegionalSettings m_previous;
};

// Gives the calling thread its own regional settings for the lifetime of the object: what the thread reads
// and sets from then on is its copy, so a thread that estimates beside others never reads or writes the
// process's settings, and a change made meanwhile on another thread does not reach it.
class ThreadRegionalSettings final
{
public:
    explicit ThreadRegionalSettings(const RegionalSettings& settings);
    ~ThreadRegionalSettings();
    ThreadRegionalSettings(const ThreadRegionalSettings&) = delete;
    ThreadRegionalSettings& operator=(const ThreadRegionalSettings&) = delete;

private:
    std::optional<RegionalSettings> m_previous;
};

} // namespace tarvex
