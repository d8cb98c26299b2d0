/*
 * Reads and writes a period as two dates around " - ", with each date going through the given
 * DateFormat. Read uses split to cut the text, and dayCount counts the days including both ends.
 */
#include "Period.h"

#include <algorithm>

namespace tarvex {

std::optional<Period::Texts> Period::split(const QString& text)
{
    const qsizetype at = text.indexOf(separator());
    if (at < 0)
        return std::nullopt;
    // indexOf finds the first separator, so "a - b - c" splits into "a" and "b - c".
    return Texts{text.left(at), text.mid(at + separator().size())};
}

std::optional<Period> Period::read(const QString& text, const DateFormat& format)
{
    const auto texts = split(text);
    if (!texts)
        return std::nullopt;
    const auto first = format.parse(texts->first);
    const auto last = format.parse(texts->last);
    if (!first || !last)
        return std::nullopt;
    return Period{*first, *last};
}

QString Period::write(const DateFormat& format) const
{
    return join(format.toString(first), format.toString(last));
}

qint64 Period::dayCount() const
{
    // daysTo is negative when the last day comes before the first: equal dates give 0 + 1 = 1, and
    // a last day one day earlier gives -1 + 1 = 0, which is clamped at 0.
    return std::max<qint64>(0, first.daysTo(last) + 1);
}

} // namespace tarvex
