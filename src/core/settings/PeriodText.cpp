/*
 * Splits and joins "initial - final" period texts and reads, writes and counts their dates through
 * DateFormat::machine(), the program-wide date format.
 */
#include "PeriodText.h"

#include "common/DateFormat.h"

#include <algorithm>

namespace tarvex::settings {

PeriodText PeriodText::split(const QString& text)
{
    PeriodText period;
    const qsizetype at = text.indexOf(separator());
    // at > 0 excludes a separator at position 0, so " - x" leaves both parts empty.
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
    return DateFormat::machine().toString(date);
}

std::optional<QDate> PeriodText::parseDate(const QString& text)
{
    return DateFormat::machine().parse(text);
}

qint64 PeriodText::dayCount(const QDate& initial, const QDate& last)
{
    // Example: the 1st to the 3rd gives 2 + 1 = 3 days. A final date two days earlier gives -2 +
    // 1, which is clamped to 0.
    return std::max<qint64>(0, initial.daysTo(last) + 1);
}

} // namespace tarvex::settings
