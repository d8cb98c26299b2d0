#pragma once

#include "DateFormat.h"
#include "Period.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tarvex {

// The days a "from - to" filter field asks for: each end read on its own (an end that does not read is left
// open), or one day alone for both ends; both open when the field is empty.
struct PeriodBounds
{
    std::optional<QDate> from;
    std::optional<QDate> to;

    static PeriodBounds read(const QString& text, const DateFormat& dates = DateFormat::machine())
    {
        PeriodBounds bounds;
        if (const auto period = Period::split(text)) {
            bounds.from = dates.parse(period->first.trimmed());
            bounds.to = dates.parse(period->last.trimmed());
        } else if (!text.trimmed().isEmpty()) {
            bounds.from = bounds.to = dates.parse(text.trimmed());
        }
        return bounds;
    }
};

} // namespace tarvex
