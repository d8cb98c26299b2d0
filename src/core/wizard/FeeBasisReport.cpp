#include "FeeBasisReport.h"

#include "EstimateModel.h"

#include "calc/FeeBasisJson.h"

#include <QJsonArray>

namespace tarvex::wizard {
namespace {

const QString Basis = QStringLiteral("basis");

// Applies `change` to each fee entry of each slot of the report; the entries' order is the fees grid's
// order of the rows that have a code. `change` gets the slot, the grid row and the entry.
template <typename Change>
void eachFee(QJsonObject& report, Change change)
{
    QJsonArray slots = report.value(QStringLiteral("slots")).toArray();
    for (qsizetype s = 0; s < slots.size(); ++s) {
        QJsonObject slotObject = slots.at(s).toObject();
        QJsonArray fees = slotObject.value(QStringLiteral("fees")).toArray();
        for (qsizetype f = 0; f < fees.size(); ++f) {
            QJsonObject fee = fees.at(f).toObject();
            change(static_cast<int>(slotObject.value(QStringLiteral("slot")).toInt(static_cast<int>(s))),
                   static_cast<int>(f), fee);
            fees.replace(f, fee);
        }
        slotObject.insert(QStringLiteral("fees"), fees);
        slots.replace(s, slotObject);
    }
    report.insert(QStringLiteral("slots"), slots);
}

} // namespace

void FeeBasisReport::addTo(QJsonObject& report, const EstimateModel& model)
{
    // The entry index of each basis: the fees grid's rows with a code, in order.
    eachFee(report, [&model](int slot, int entry, QJsonObject& fee) {
        if (slot < 0 || slot >= calc::SlotCount)
            return;
        const calc::TextGrid& grid = model.slotResult(slot).fees;
        const QList<calc::FeeBasis>& bases = model.appliedTariffs().bases(slot);
        int seen = -1;
        for (int row = 1; row < grid.rowCount(); ++row) {
            if (grid.cell(1, row).isEmpty() || ++seen != entry)
                continue;
            const qsizetype index = row - 1;
            if (index < bases.size() && bases.at(index).code == fee.value(QStringLiteral("code")).toString())
                fee.insert(Basis, calc::FeeBasisJson::toJson(bases.at(index)));
            return;
        }
    });
}

void FeeBasisReport::removeFrom(QJsonObject& report)
{
    eachFee(report, [](int, int, QJsonObject& fee) { fee.remove(Basis); });
}

} // namespace tarvex::wizard
