#pragma once

#include "DateFormat.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tarvex {

// A period of days: the initial date, " - ", the final date, both days included, each date in a short date
// format (the machine's unless one is given). Call periods and the validity of tariffs are written so.
struct Period
{
    QDate first;
    QDate last;

    static QString separator() { return QStringLiteral(" - "); }

    // The texts before and after the first " - ", as written; nothing when the text has no " - ". A text
    // that starts with " - " has an empty first part.
    struct Texts
    {
        QString first;
        QString last;
    };
    static std::optional<Texts> split(const QString& text);
    static QString join(const QString& first, const QString& last) { return first + separator() + last; }

    // Both dates; nothing when the text has no " - " or either date does not read.
    static std::optional<Period> read(const QString& text, const DateFormat& format = DateFormat::machine());
    QString write(const DateFormat& format = DateFormat::machine()) const;

    // Whether `day` lies in the period, both ends included; an invalid day never does.
    bool contains(const QDate& day) const { return day.isValid() && first <= day && day <= last; }
    // Whole days from the first to the last, both included; 0 when the last is earlier.
    qint64 dayCount() const;
};

} // namespace tarvex
