#pragma once

#include "common/DateFormat.h"
#include "common/Period.h"
#include "tariffs/TariffText.h"
#include "tariffs/ValidityPeriod.h"

#include <QChar>
#include <QHash>
#include <QPair>
#include <QString>

#include <optional>
#include <vector>

namespace tarvex::calc {

// A formula as the fee calculation substitutes it: its text prepared, and the names it holds (a bit each).
struct FormulaText
{
    QString text;
    quint64 names = 0;
};

// What the estimate reads out of tariff cells whose meaning lies in their text alone (and, for dates, in the
// estimate's date format): validity periods, tonnage and length ranges. Each distinct text is read once and
// kept, so the estimates of one session, or the calls one matrix worker estimates, read the same tariffs
// once. Each text also gets a number (its id) by kind, for tests a marking makes once per text.
// Not shared between threads: each worker keeps its own.
class TariffTextReadings final
{
public:
    // Reads the dates from now on in `dates`; forgets those read in another format.
    void followDateFormat(const DateFormat& dates);

    int validityId(const QString& cell);
    const tariffs::ValidityPeriod& validity(int id) const { return m_validities[std::size_t(id)]; }
    int tonnageId(const QString& cell);
    const tariffs::RangeText& tonnage(int id) const { return m_tonnages[std::size_t(id)]; }
    int lengthId(const QString& cell);
    const tariffs::RangeText& length(int id) const { return m_lengths[std::size_t(id)]; }
    int typeId(const QString& cell);
    // A "Validity" cell read as a period (trimmed first), nothing when it does not read.
    const std::optional<Period>& period(const QString& cell);
    // A period as written (a call's "date - date", not trimmed) in the date format followed.
    const std::optional<Period>& periodAsWritten(const QString& text);

    // A formula prepared by `prepare` (a function of the text alone), the first time its text is seen.
    template <typename Prepare>
    const FormulaText& formula(const QString& text, const Prepare& prepare)
    {
        auto found = m_formulas.constFind(text);
        if (found == m_formulas.constEnd()) {
            // Script results make new texts at every call: the memory stays bounded.
            if (m_formulas.size() >= MaxFormulas)
                m_formulas.clear();
            found = m_formulas.insert(text, prepare(text));
        }
        return *found;
    }

    // A formula with a charge base cell applied by `apply` (a function of the two texts alone): the formula
    // the charge base makes of it, and what is left of the cell's unit part.
    template <typename Apply>
    const QPair<QString, QString>& charged(const QString& formula, const QString& chargeCell,
                                           const Apply& apply)
    {
        const QPair<QString, QString> key(formula, chargeCell);
        auto found = m_charged.constFind(key);
        if (found == m_charged.constEnd()) {
            if (m_charged.size() >= MaxFormulas)
                m_charged.clear();
            found = m_charged.insert(key, apply(formula, chargeCell));
        }
        return *found;
    }

    int typeCount() const { return int(m_typeIds.size()); }
    int tonnageCount() const { return int(m_tonnages.size()); }
    int lengthCount() const { return int(m_lengths.size()); }

private:
    DateFormat m_dates = DateFormat::machine();
    QHash<QString, int> m_validityIds;
    std::vector<tariffs::ValidityPeriod> m_validities;
    QHash<QString, int> m_tonnageIds;
    std::vector<tariffs::RangeText> m_tonnages;
    QHash<QString, int> m_lengthIds;
    std::vector<tariffs::RangeText> m_lengths;
    QHash<QString, int> m_typeIds;
    QHash<QString, std::optional<Period>> m_periods;
    QHash<QString, std::optional<Period>> m_periodsAsWritten;
    static constexpr qsizetype MaxFormulas = 20000;
    QHash<QString, FormulaText> m_formulas;
    QHash<QPair<QString, QString>, QPair<QString, QString>> m_charged;
};

} // namespace tarvex::calc
