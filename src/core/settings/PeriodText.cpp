#include "PeriodText.h"

#include "common/RegionalSettings.h"

#include <QStringList>

#include <algorithm>

namespace tarvex::settings {

PeriodText PeriodText::split(const QString& text)
{
    PeriodText period;
    const qsizetype at = text.indexOf(separator());
    if (at > 0) {
        period.initialText = text.left(at).trimmed();
        period.finalText = text.mid(at + separator().size()).trimmed();
    }
    return period;
}

QString PeriodText::todayPeriod(const QDate& today)
{
    const QString t = formatDate(today);
    return t + separator() + t;
}

QString PeriodText::formatDate(const QDate& date)
{
    return date.toString(RegionalSettings::current().shortDateFormat);
}

std::optional<QDate> PeriodText::parseDate(const QString& text)
{
    const RegionalSettings& regional = RegionalSettings::current();
    // The order of the fields: the first letters d, M and y as they appear in the format.
    QString order;
    for (const QChar c : regional.shortDateFormat) {
        const QChar l = c.toLower();
        if ((l == QLatin1Char('d') || l == QLatin1Char('m') || l == QLatin1Char('y')) && !order.contains(l))
            order.append(l);
    }
    if (order.size() != 3)
        order = QStringLiteral("dmy");

    const QStringList parts = text.trimmed().split(regional.dateSeparator);
    if (parts.size() != 3)
        return std::nullopt;
    int day = 0;
    int month = 0;
    int year = 0;
    for (int i = 0; i < 3; ++i) {
        const QString part = parts.at(i).trimmed();
        bool ok = false;
        const int value = part.toInt(&ok);
        const bool digitsOnly = std::all_of(part.cbegin(), part.cend(), [](QChar c) { return c.isDigit(); });
        if (!ok || !digitsOnly || part.isEmpty())
            return std::nullopt;
        const QChar field = order.at(i);
        if (field == QLatin1Char('y')) {
            if (part.size() == 4)
                year = value;
            else if (part.size() <= 2)
                year = value < 50 ? 2000 + value : 1900 + value;
            else
                return std::nullopt;
        } else {
            if (part.size() > 2)
                return std::nullopt;
            (field == QLatin1Char('d') ? day : month) = value;
        }
    }
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

qint64 PeriodText::dayCount(const QDate& initial, const QDate& last)
{
    return std::max<qint64>(0, initial.daysTo(last) + 1);
}

} // namespace tarvex::settings
