#pragma once

#include <QChar>
#include <QDate>
#include <QString>

#include <array>
#include <optional>

namespace tarvex {

class RegionalSettings;

// Short date formats as the program writes and stores them: the letters d, m and y in either case
// ("dd/MM/yyyy", "m/d/yy", "DD.MM.YYYY"), where "/" stands for the date separator in force and any other
// character is written as it is; text between quotes (' or ") is literal.
//
//   d, dd    day without / with a leading zero      (3 or more d's: as dd)
//   m, mm    month without / with a leading zero    (3 or more m's: as mm)
//   y, yy    year in two digits
//   yyy+     year in four digits
//
// Reading is lenient in the way the platform's date conversion is: the text is split at the date separator
// (and at the format's own literal characters) into three whole numbers, taken in the day/month/year order
// the format gives, blanks around each number ignored. A day or month has one or two digits, a year one, two
// or four; a year written with one or two digits becomes 1980-1999 (80-99) or 2000-2079 (0-79). The call
// periods, the validity periods and the period picker all read their dates this way.
class DateFormat final
{
public:
    DateFormat(QString format, QChar separator);

    // The short date format and separator of `settings`.
    static DateFormat of(const RegionalSettings& settings);
    // The machine's (RegionalSettings::machine()).
    static DateFormat machine();

    const QString& format() const { return m_format; }
    QChar separator() const { return m_separator; }

    QString toString(const QDate& date) const;
    // The format as the dates are written, for messages: D or DD, M or MM, YY or YYYY and the separator in
    // force ("d mmm yyyy" is written "17 12 2026", so it reads "D MM YYYY", not the month's name).
    QString readableForm() const;
    // Nothing when the text is not a date of this format.
    std::optional<QDate> parse(const QString& text) const;

    enum class Field { Day, Month, Year };
    // The fields in the order the format writes them; a field that the format lacks comes last.
    std::array<Field, 3> order() const;

    // A year written with one or two digits, moved into 1980-2079.
    static int widenTwoDigitYear(int year);

private:
    template <typename WriteField>
    QString write(WriteField writeField) const;

    QString m_format;
    QChar m_separator;
};

} // namespace tarvex
