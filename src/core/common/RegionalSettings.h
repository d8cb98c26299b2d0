#pragma once

#include <QChar>
#include <QString>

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

    // The machine's settings as the program started: the system locale's, overridden by TARVEX_REGIONAL,
    // unless the program's start installed others. Read-only for everything that estimates: the tariffs
    // book, its grids, the estimate and the proforma each carry the settings they were given, and these only
    // start from this value.
    static const RegionalSettings& machine();
    // Installs the machine's settings once at start (the program, the command line, a test's fixture), before
    // anything reads them; nothing may call this while an estimate runs.
    static void installMachine(const RegionalSettings& settings);

    friend bool operator==(const RegionalSettings&, const RegionalSettings&) = default;

    static RegionalSettings fromSystem();
    // Applies an override text "key=value;key=value" on top of `base`; unknown keys are ignored.
    static RegionalSettings applyOverride(RegionalSettings base, const QString& overrideText);
    // "M/d/yy" -> "M/d/yyyy"; a format that already has four year digits is left alone.
    static QString widenYear(const QString& format);
};

} // namespace tarvex
