#include "FeeBasisBuilder.h"

#include "CalcVariables.h"
#include "CellGrid.h"
#include "ChargeBase.h"

#include "tariffs/TariffText.h"

#include <QStringList>

namespace tarvex::calc {
namespace {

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
    basis.rate = evaluate(rateFormula, &basis.rateSubstituted);
    QStringList per;
    for (const ChargeBase::Factor& factor : ChargeBase::factors(unit)) {
        per.append(factor.per);
        basis.quantity.append({factor.quantity, evaluate(factor.expression, nullptr).value_or(0.0)});
    }
    basis.chargeBase = per.isEmpty() ? QStringLiteral("per call") : per.join(QLatin1Char(' '));
}

FeeBasis::Match FeeBasisBuilder::match(const RowCells& row, const QString& vesselType,
                                       const CalcVariables& vars, int validDays)
{
    FeeBasis::Match m;
    m.vesselTypeRule = row.vesselType.trimmed();
    m.vesselType = vesselType;
    m.tonnageRange = row.tonnageRange.trimmed();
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
    for (qsizetype i = 0; i < bases.size(); ++i) {
        FeeBasis& basis = bases[i];
        basis.amount = feesGrid.cell(2, static_cast<int>(i) + 1);
        basis.changes.clear();
    }
    for (FeeBasis& basis : bases) {
        if (basis.amount == basis.computedAmount() || basis.group.isEmpty())
            continue;
        // The member of the group that kept its fee (the last one, among equal fees).
        QString keeper;
        for (const FeeBasis& other : std::as_const(bases)) {
            if (other.group == basis.group && other.amount == other.computedAmount() &&
                other.amount != QLatin1String("0.00"))
                keeper = other.code;
        }
        // "group min(1) keeps P20": only the lowest (for max(), the highest) fee of a group is charged.
        QString text = QStringLiteral("group ") + basis.group + QStringLiteral(" keeps ");
        if (!keeper.isEmpty())
            text += keeper;
        else if (basis.group.contains(QLatin1String("min(")))
            text += QStringLiteral("the lowest fee");
        else
            text += QStringLiteral("the highest fee");
        basis.changes.append({QStringLiteral("group ") + basis.group, text, basis.amount});
    }
}

} // namespace tarvex::calc
