#pragma once

#include "common/DateFormat.h"
#include "common/Period.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tarvex::tariffs {

// The validity cell of a tariff row: a blank cell, or a Period (from-date, " - ", to-date, both included).
// This is the one validity rule: the applicability marking, the row check and the editor use it.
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

    // Whether the call's first or last day falls in the period (a blank cell passes every call, an
    // unreadable one none). A period wholly inside the call, touching neither day, does not cover it.
    bool coversEitherEnd(const QDate& callFrom, const QDate& callTo) const;
};

ValidityPeriod readValidity(const QString& cell, const DateFormat& format = DateFormat::machine());

// Rewrites one date text written in `storedFormat` with `storedSeparator` (the values a tariffs file keeps
// of the machine that saved it) into `target`. The stored format is read by the positions of its d, m and y
// words only; two-digit years move into 1980-2079 when the target writes four digits. Nothing when the
// stored format does not separate day, month and year, or the text is no calendar date.
std::optional<QString> convertStoredDate(const QString& date, const QString& storedFormat,
                                         QChar storedSeparator,
                                         const DateFormat& target = DateFormat::machine());

} // namespace tarvex::tariffs
