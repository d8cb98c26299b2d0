#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace tarvex::settings {

// A period of days as text: the initial date, " - ", the final date, both days included, each date in the
// machine's short date format (RegionalSettings).
class PeriodText final
{
public:
    QString initialText;
    QString finalText;

    static QString separator() { return QStringLiteral(" - "); }

    // Splits at the first " - ". Without one, or with one at the very start, both parts are empty. The
    // parts are trimmed.
    static PeriodText split(const QString& text);
    QString joined() const { return initialText + separator() + finalText; }

    // The period "today - today".
    static QString todayPeriod(const QDate& today);

    // A date in the machine's short date format, read and written as every date of the program is
    // (DateFormat::machine()): the order of day, month and year and the separator come from the format, and
    // a year of one or two digits falls in 1980 to 2079, as the validity dates of the tariffs.
    static QString formatDate(const QDate& date);
    static std::optional<QDate> parseDate(const QString& text);

    // Whole days from `initial` to `last`, both included; 0 when the final date is earlier.
    static qint64 dayCount(const QDate& initial, const QDate& last);
};

} // namespace tarvex::settings
