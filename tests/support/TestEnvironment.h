#pragma once

#include "common/RegionalSettings.h"

#include <QString>

namespace tarvex::test {

// Points HOME, the XDG folders and QSettings at a fresh temporary folder for the whole process, so that no
// test reads or writes the user's real settings or data. Call once, before the application object exists.
void isolateProcess();

// The folder the process was isolated in.
QString isolatedRoot();

// The repository's folder (for test data) and the shared samples folder beside it.
QString sourceDir();
QString samplesDir();
QString testDataDir();

// The regional settings of a day-month-year machine ("dd.MM.yyyy", "." decimals, "," thousands), in which the
// tests write their dates and numbers.
RegionalSettings dayMonthYear();

} // namespace tarvex::test

namespace tarvex {

// Installs the machine's regional settings for a test's lifetime and restores the former ones afterwards:
// what the test makes from then on (tariffs books, estimates, command runs) starts from them.
class ScopedRegionalSettings final
{
public:
    explicit ScopedRegionalSettings(const RegionalSettings& settings)
        : m_previous(RegionalSettings::machine())
    {
        RegionalSettings::installMachine(settings);
    }
    ~ScopedRegionalSettings() { RegionalSettings::installMachine(m_previous); }
    ScopedRegionalSettings(const ScopedRegionalSettings&) = delete;
    ScopedRegionalSettings& operator=(const ScopedRegionalSettings&) = delete;

private:
    RegionalSettings m_previous;
};

} // namespace tarvex
