#pragma once

#include "FeeBasis.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace tarvex::calc {

class CellGrid;
struct CalcVariables;

// Fills in the parts of a fee's basis that the fee calculation does not need for the fee itself: what the
// charge base counts and the rate it multiplies, why the row applied, and what changed a line afterwards.
class FeeBasisBuilder final
{
public:
    // A part of the row's formula with the call's figures put in as for the whole formula (the text
    // evaluated goes to `substituted` when given), evaluated; nothing when it does not evaluate on its own.
    using EvaluatePart = std::function<std::optional<double>(const QString& part, QString* substituted)>;
    // Sets the rate (the formula before the charge base), the charge base words and what each of its
    // multipliers counts. `unit` is the lower-case unit part of the charge base cell.
    static void describeCharge(FeeBasis& basis, const QString& rateFormula, const QString& unit,
                               const EvaluatePart& evaluate);

    // The row's applicability cells, as written.
    struct RowCells
    {
        QString vesselType;
        QString tonnageRange;
        QString loaRange;
        QString validity;
    };
    static FeeBasis::Match match(const RowCells& row, const QString& vesselType, const CalcVariables& vars,
                                 int validDays);

    // Sets each basis's amount from the fees grid (row i + 1 for basis i) and records what made an amount
    // differ from the one its value and floor give (the minimum/maximum group rule).
    static void noteLaterChanges(QList<FeeBasis>& bases, const CellGrid& feesGrid);
};

} // namespace tarvex::calc
