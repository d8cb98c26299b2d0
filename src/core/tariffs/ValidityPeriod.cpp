/*
 * Reads a tariff row's validity cell into a ValidityPeriod, tests a call's dates against it, and
 * rewrites stored date texts into a target DateFormat. The conversion turns the stored separator
 * into "/" and locates day, month and year by word position. It then reads the three numbers at
 * those positions and lets QDate decide whether they form a real date.
 */
#include "ValidityPeriod.h"

#include "TariffText.h"

namespace tarvex::tariffs {
namespace {

// The position (1 to 3) of the first of the format's words, from the last, that holds `letter`; 0 if none.
int wordPosition(const QString& format, QChar letter)
{
    // Scanning down from the third word returns the highest matching position: "dd/mm/yyyy" gives
    // day 1, month 2, year 3.
    for (int position = 3; position >= 1; --position) {
        if (nthWord(format, QStringLiteral("/"), position).contains(letter))
            return position;
    }
    return 0;
}

std::optional<int> wholeNumber(const QString& word)
{
    const QString trimmed = word.trimmed();
    bool ok = false;
    // Surrounding blanks are accepted; an empty or non-numeric word gives nothing.
    const int value = trimmed.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

bool ValidityPeriod::coversEitherEnd(const QDate& callFrom, const QDate& callTo) const
{
    if (state == State::Always)
        return true;
    if (state == State::Invalid)
        return false;
    const Period period{from, to};
    return period.contains(callFrom) || period.contains(callTo);
}

ValidityPeriod readValidity(const QString& cell, const DateFormat& format)
{
    ValidityPeriod period;
    if (cell.trimmed().isEmpty())
        return period;
    // Set before reading, so a cell that fails to read comes back Invalid; only a blank cell stays
    // Always.
    period.state = ValidityPeriod::State::Invalid;
    const auto dates = Period::read(cell, format);
    if (!dates)
        return period;
    period.state = ValidityPeriod::State::Dated;
    period.from = dates->first;
    period.to = dates->last;
    return period;
}

std::optional<QString> convertStoredDate(const QString& date, const QString& storedFormat,
                                         QChar storedSeparator, const DateFormat& target)
{
    QString text = date;
    QString format = storedFormat.toLower();
    // The format was lowered so "MM" holds 'm'. Text and format get the same separator change:
    // "31.12.99" with "dd.MM.yy" becomes "31/12/99" and "dd/mm/yy".
    if (storedSeparator != QLatin1Char('/')) {
        text.replace(storedSeparator, QLatin1Char('/'));
        format.replace(storedSeparator, QLatin1Char('/'));
    }
    const int dayAt = wordPosition(format, QLatin1Char('d'));
    const int monthAt = wordPosition(format, QLatin1Char('m'));
    const int yearAt = wordPosition(format, QLatin1Char('y'));
    if (dayAt == monthAt || monthAt == yearAt)
        return std::nullopt;

    const QString slash = QStringLiteral("/");
    const auto day = wholeNumber(nthWord(text, slash, dayAt));
    const auto month = wholeNumber(nthWord(text, slash, monthAt));
    auto year = wholeNumber(nthWord(text, slash, yearAt));
    if (!day || !month || !year)
        return std::nullopt;
    // Every year from 1 to 1899 is widened, not only two-digit ones, when the target writes
    // four-digit years.
    if (target.format().contains(QLatin1String("yyyy"), Qt::CaseInsensitive) && *year < 1900 && *year >= 1)
        year = DateFormat::widenTwoDigitYear(*year);
    // The calendar has no year 0 (so a two-digit year 00 always fails) and the platform none beyond 9999.
    if (*year < 1 || *year > 9999)
        return std::nullopt;
    const QDate result(*year, *month, *day);
    // QDate rejects impossible days, such as day 31 of month 2.
    if (!result.isValid())
        return std::nullopt;
    return target.toString(result);
}

} // namespace tarvex::tariffs
