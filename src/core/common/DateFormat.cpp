/*
 * Writes, describes and reads dates after a short date format string and a separator. The private
 * template write() walks the format once. It copies quoted text and literal characters, turning
 * "/" into the separator, and hands each run of d, m or y letters to a callback. toString() and
 * readableForm() differ only in that callback. parse() works the other way: it splits the text at
 * the separator and the format's own literal characters, then assigns the three numbers to fields
 * in the order that order() finds the first d, m and y. of() and machine() take format and
 * separator from RegionalSettings.
 */
#include "DateFormat.h"

#include "RegionalSettings.h"

#include <QStringList>

#include <algorithm>

namespace tarvex {
namespace {

bool isFieldLetter(QChar c)
{
    // Letters match in either case, so "DD" and "dd" are the same field.
    const QChar lower = c.toLower();
    return lower == QLatin1Char('d') || lower == QLatin1Char('m') || lower == QLatin1Char('y');
}

bool isQuote(QChar c)
{
    return c == QLatin1Char('\'') || c == QLatin1Char('"');
}

QString twoDigits(int value)
{
    // Pads to at least two digits: 7 gives "07", while 123 stays "123".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

DateFormat::DateFormat(QString format, QChar separator) : m_format(std::move(format)), m_separator(separator)
{}

DateFormat DateFormat::of(const RegionalSettings& settings)
{
    return DateFormat(settings.shortDateFormat, settings.dateSeparator);
}

DateFormat DateFormat::machine()
{
    return of(RegionalSettings::machine());
}

int DateFormat::widenTwoDigitYear(int year)
{
    // Examples: 85 gives 1985, 5 gives 2005, and 1999 or a negative value comes back unchanged.
    if (year >= 80 && year <= 99)
        return 1900 + year;
    if (year >= 0 && year < 80)
        return 2000 + year;
    return year;
}

template <typename WriteField>
QString DateFormat::write(WriteField writeField) const
{
    QString out;
    const qsizetype n = m_format.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = m_format.at(i);
        if (isQuote(c)) {
            // An unclosed quote makes the rest of the format literal, and i then passes n, ending
            // the loop. In "d 'de' m" the quote at 2 closes at 5, "de" is written and i becomes 6.
            const qsizetype end = m_format.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? n : end;
            out += m_format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (!isFieldLetter(c)) {
            out += c == QLatin1Char('/') ? m_separator : c;
            ++i;
            continue;
        }
        const QChar letter = c.toLower();
        // Counts letters regardless of case, so "dD" is one two-letter day and "mmm" is a run of
        // 3.
        qsizetype run = 1;
        while (i + run < n && m_format.at(i + run).toLower() == letter)
            ++run;
        i += run;
        out += writeField(letter, run);
    }
    return out;
}

QString DateFormat::toString(const QDate& date) const
{
    if (!date.isValid())
        return {};
    return write([&date](QChar letter, qsizetype run) {
        if (letter == QLatin1Char('d'))
            return run == 1 ? QString::number(date.day()) : twoDigits(date.day());
        if (letter == QLatin1Char('m'))
            return run == 1 ? QString::number(date.month()) : twoDigits(date.month());
        // Adding 100 before the second modulo keeps the result non-negative: year -5 gives "95".
        if (run <= 2)
            return twoDigits(((date.year() % 100) + 100) % 100);
        // Padded to four digits: year 800 gives "0800".
        return QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
    });
}

QString DateFormat::readableForm() const
{
    return write([](QChar letter, qsizetype run) {
        if (letter == QLatin1Char('y'))
            return QString(run <= 2 ? QStringLiteral("YY") : QStringLiteral("YYYY"));
        const QString one = letter == QLatin1Char('d') ? QStringLiteral("D") : QStringLiteral("M");
        return run == 1 ? one : one + one;
    });
}

std::array<DateFormat::Field, 3> DateFormat::order() const
{
    struct Seen
    {
        Field field;
        qsizetype position;
    };
    const QString lower = m_format.toLower();
    // Takes the first occurrence of each letter. For "dd/MM/yyyy" the positions 0, 3 and 6 give
    // Day, Month, Year.
    std::array<Seen, 3> seen{{{Field::Day, lower.indexOf(QLatin1Char('d'))},
                              {Field::Month, lower.indexOf(QLatin1Char('m'))},
                              {Field::Year, lower.indexOf(QLatin1Char('y'))}}};
    for (Seen& s : seen) {
        // A missing field is placed past the end, offset by its enum value, so missing fields sort
        // last in Day, Month, Year order. For "MM/yy" the day gets 5+1+0=6, giving Month, Year,
        // Day.
        if (s.position < 0)
            s.position = lower.size() + 1 + static_cast<qsizetype>(s.field);
    }
    std::stable_sort(seen.begin(), seen.end(),
                     [](const Seen& a, const Seen& b) { return a.position < b.position; });
    return {seen[0].field, seen[1].field, seen[2].field};
}

std::optional<QDate> DateFormat::parse(const QString& text) const
{
    // Every character that separates fields in the format, and the separator in force.
    QString separators(m_separator);
    // For "dd.MM.yyyy" with separator '-', the separators are "-.".
    for (const QChar c : m_format) {
        if (!isFieldLetter(c) && !isQuote(c) && !c.isDigit() && c != QLatin1Char('/'))
            separators += c;
    }
    QStringList parts;
    QString current;
    // Empty parts are dropped, so "3..12.2026" and leading or trailing separators still yield
    // three parts.
    for (const QChar c : text.trimmed()) {
        if (separators.contains(c)) {
            if (!current.isEmpty())
                parts.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.isEmpty())
        parts.append(current);
    if (parts.size() != 3)
        return std::nullopt;

    int day = 0;
    int month = 0;
    int year = 0;
    const auto fields = order();
    for (int i = 0; i < 3; ++i) {
        const QString part = parts.at(i).trimmed();
        const Field field = fields[static_cast<size_t>(i)];
        // A day or month of one or two digits; a year of one, two or four.
        const bool fits = field == Field::Year ? (part.size() >= 1 && part.size() <= 2) || part.size() == 4
                                               : part.size() >= 1 && part.size() <= 2;
        if (!fits)
            return std::nullopt;
        for (const QChar c : part) {
            // Only ASCII digits are accepted, so "+5" or " 5 5" is refused before toInt.
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
        }
        const int value = part.toInt();
        switch (field) {
        case Field::Day:
            day = value;
            break;
        case Field::Month:
            month = value;
            break;
        case Field::Year:
            // Width decides the widening: "05" gives 2005, while "0005" stays year 5.
            year = part.size() <= 2 ? widenTwoDigitYear(value) : value;
            break;
        }
    }
    const QDate date(year, month, day);
    // QDate rejects out-of-range days such as 31 April or 29 February of a common year; "0000" is
    // refused by the year test.
    if (!date.isValid() || year <= 0)
        return std::nullopt;
    return date;
}

} // namespace tarvex
