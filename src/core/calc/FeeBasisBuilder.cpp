/*
 * Fills in the parts of fee bases that only a reader needs. describeCharge receives an evaluator
 * callback from its caller and uses it for the rate and for each multiplier the charge base names.
 * match copies the row's applicability cells and sets the call's matching figures beside them.
 * noteLaterChanges runs once the fees grid holds the charged amounts. It pairs basis i with row i
 * + 1 and reads column 2, so the bases must be in fee-row order.
 */
#include "FeeBasisBuilder.h"

#include "CalcVariables.h"
#include "CellGrid.h"
#include "ChargeBase.h"

#include "tariffs/TariffText.h"

#include <QHash>
#include <QStringList>

namespace tarvex::calc {
namespace {

// Any kind other than NT or TC is named GT, including a value outside the listed ones.
QString kindName(tariffs::TonnageKind kind)
{
    switch (kind) {
    case tariffs::TonnageKind::NT:
        return QStringLiteral("NT");
    case tariffs::TonnageKind::TC:
        return QStringLiteral("TC");
    case tariffs::TonnageKind::GT:
        break;
    }
    return QStringLiteral("GT");
}

} // namespace

void FeeBasisBuilder::describeCharge(FeeBasis& basis, const QString& rateFormula, const QString& unit,
                                     const EvaluatePart& evaluate)
{
    // When the callback cannot evaluate the rate formula on its own, the rate stays empty and
    // FeeBasisText falls back to showing the whole formula.
    basis.rate = evaluate(rateFormula, &basis.rateSubstituted);
    QStringList per;
    for (const ChargeBase::Factor& factor : ChargeBase::factors(unit)) {
        per.append(factor.per);
        // A multiplier that does not evaluate counts as 0 and is not left out, so quantity keeps
        // one entry per factor.
        basis.quantity.append({factor.quantity, evaluate(factor.expression, nullptr).value_or(0.0)});
    }
    // Example: factors with the words "per GT" and "per day" give "per GT per day".
    basis.chargeBase = per.isEmpty() ? QStringLiteral("per call") : per.join(QLatin1Char(' '));
}

FeeBasis::Match FeeBasisBuilder::match(const RowCells& row, const QString& vesselType,
                                       const CalcVariables& vars, int validDays)
{
    FeeBasis::Match m;
    m.vesselTypeRule = row.vesselType.trimmed();
    m.vesselType = vesselType;
    m.tonnageRange = row.tonnageRange.trimmed();
    // The kind is read from the untrimmed cell. The figure follows the kind: NT reads vars.nt, TC
    // reads vars.tc, and anything else reads vars.gt.
    const tariffs::TonnageKind kind = tariffs::readTonnageRange(row.tonnageRange).kind;
    m.tonnageKind = kindName(kind);
    m.tonnage = kind == tariffs::TonnageKind::NT   ? vars.nt
                : kind == tariffs::TonnageKind::TC ? vars.tc
                                                   : vars.gt;
    m.loaRange = row.loaRange.trimmed();
    m.loa = vars.loa;
    m.validity = row.validity.trimmed();
    m.validDays = validDays;
    return m;
}

void FeeBasisBuilder::noteLaterChanges(QList<FeeBasis>& bases, const CellGrid& feesGrid)
{
    // Which lines a later rule changed, and the member of each group that kept its fee (the last one, among
    // equal fees), in one pass.
    QList<bool> changed(bases.size(), false);
    QHash<QString, QString> keepers;
    for (qsizetype i = 0; i < bases.size(); ++i) {
        FeeBasis& basis = bases[i];
        basis.amount = feesGrid.cell(2, static_cast<int>(i) + 1);
        // Changes are cleared first, so calling this again on the same bases does not stack the
        // group notes.
        basis.changes.clear();
        if (basis.group.isEmpty())
            continue;
        // Amounts are compared as text, so both sides must come from the same two-decimal
        // formatting. A line outside a group is never marked changed.
        changed[i] = basis.amount != basis.computedAmount();
        // Example: in group min(1), P10 is computed and charged at 100.00, while P20 is computed
        // at 150.00 but charged 0.00. P10 becomes the keeper and P20 is changed. A later
        // unchanged, nonzero member replaces an earlier keeper.
        if (!changed[i] && basis.amount != QLatin1String("0.00"))
            keepers.insert(basis.group, basis.code);
    }
    for (qsizetype i = 0; i < bases.size(); ++i) {
        if (!changed.at(i))
            continue;
        FeeBasis& basis = bases[i];
        // "group min(1) keeps P20": only the lowest (for max(), the highest) fee of a group is charged.
        QString text = QStringLiteral("group ") + basis.group + QStringLiteral(" keeps ");
        if (const QString keeper = keepers.value(basis.group); !keeper.isEmpty())
            text += keeper;
        else if (basis.group.contains(QLatin1String("min(")))
            text += QStringLiteral("the lowest fee");
        else
            text += QStringLiteral("the highest fee");
        basis.changes.append({QStringLiteral("group ") + basis.group, text, basis.amount});
    }
}

} // namespace tarvex::calc
