#pragma once

#include "common/DateFormat.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tarvex::tariffs {

// The validity cell of a tariff row, and period texts in general: a from-date, " - ", a to-date, both dates
// in the machine's short date format and both included. A blank cell means always valid.
struct ValidityPeriod
{
    enum class State {
        Always,  // blank cell
        Dated,   // two dates that read
        Invalid, // no " - ", or a date that does not read
    };
    State state = State::Always;
    QDate from;
    QDate to;

    // Whether the call's first or last day falls in the period (a blank cell passes every call).
    bool coversEitherEnd(const QDate& callFrom, const QDate& callTo) const;
};

// The texts before the first " - " and after it; nothing when the text has no " - ".
struct PeriodTexts
{
    QString from;
    QString to;
};
std::optional<PeriodTexts> splitPeriod(const QString& text);
QString composePeriod(const QString& from, const QString& to);
QString composePeriod(const QDate& from, const QDate& to, const DateFormat& format = DateFormat::machine());

ValidityPeriod readValidity(const QString& cell, const DateFormat& format = DateFormat::machine());

// Rewrites one date text written in `storedFormat` with `storedSeparator` (the values a tariffs file keeps
// of the machine that saved it) into `target`. The stored format is read by the positions of its d, m and y
// words only; two-digit years move into 1980-2079 when the target writes four digits. Nothing when the
// stored format does not separate day, month and year, or the text is no calendar date.
std::optional<QString> convertStoredDate(const QString& date, const QString& storedFormat,
                                         QChar storedSeparator,
                                         const DateFormat& target = DateFormat::machine());

} // namespace tarvex::tariffs
