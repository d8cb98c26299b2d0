/*
 * Rebuilds a call description from the estimate JSON that an issued proforma kept, so the call can
 * be estimated again. description passes the record's estimate, vessel and call period to
 * fromEstimate. fromEstimate builds one JSON object from the estimate: the vessel type, the
 * numeric variables it maps to description keys, the two thruster flags, the ticked codes of each
 * slot, and an agency fee agreed by hand.
 */
#include "IssuedCall.h"

#include "IssuedProforma.h"

#include "calc/CalcText.h"
#include "calc/Sections.h"

#include <QJsonArray>

namespace tarvex::history {

QJsonObject IssuedCall::description(const IssuedProforma& issued)
{
    return fromEstimate(issued.estimate, issued.vessel, issued.callPeriod);
}

QJsonObject IssuedCall::fromEstimate(const QJsonObject& estimate, const QString& vessel,
                                     const QString& callPeriod)
{
    // An estimate without "variables" gives an empty object, so every lookup below reads an
    // undefined value.
    const QJsonObject variables = estimate.value(QStringLiteral("variables")).toObject();
    QJsonObject call{{QStringLiteral("efVesselName"), vessel},
                     {QStringLiteral("efCallPeriod"), callPeriod},
                     {QStringLiteral("vesselType"), estimate.value(QStringLiteral("vesselType")).toString()}};
    // Each pair maps an estimate variable to the description key that carries it; the two names
    // need not match, as with CTRSL and efVesselCTNL.
    const std::pair<const char*, const char*> numbers[] = {
        {"GT", "efVesselGT"},     {"NT", "efVesselNT"},      {"LOA", "efVesselLOA"},
        {"BEAM", "efVesselBEAM"}, {"HP", "efVesselHP"},      {"TCL", "efVesselTCL"},
        {"TCD", "efVesselTCD"},   {"CTRSL", "efVesselCTNL"}, {"CTRSD", "efVesselCTND"},
        {"WTRT", "efSvcWater"},   {"WTBH", "efSvcWaterBH"},  {"KWHS", "efSvcPower"},
        {"FBMTS", "efFBLength"},  {"REZT", "efResidColl"}};
    for (const auto& [variable, key] : numbers) {
        const QJsonValue value = variables.value(QLatin1String(variable));
        // Only a number is copied: a missing or non-numeric variable leaves its key out, so that
        // particular stays unset rather than zero.
        if (value.isDouble())
            call.insert(QLatin1String(key), value.toDouble());
    }
    // A thruster counts as fitted when its variable is a non-zero number; a missing one reads as
    // 0.0 and gives false, so both flags are always present.
    call.insert(QStringLiteral("cbfBowThruster"), variables.value(QStringLiteral("BTHR")).toDouble() != 0);
    call.insert(QStringLiteral("cbfSternThruster"), variables.value(QStringLiteral("STHR")).toDouble() != 0);

    QJsonObject ticks;
    const QJsonArray slots = estimate.value(QStringLiteral("slots")).toArray();
    for (const QJsonValue slotValue : slots) {
        const QJsonObject slotJson = slotValue.toObject();
        // An entry without a slot number reads -1 and, like any number outside 0 to SlotCount-1,
        // is skipped.
        const int slot = slotJson.value(QStringLiteral("slot")).toInt(-1);
        if (slot < 0 || slot >= calc::SlotCount)
            continue;
        // Each slot is read twice, once for its usual list and once for its special list, each
        // stored under calc's list name for that slot.
        for (const bool special : {false, true}) {
            QJsonArray codes;
            for (const QJsonValue item :
                 slotJson.value(special ? QStringLiteral("special") : QStringLiteral("usual")).toArray()) {
                // Only items marked ticked add their code, in the order the estimate lists them.
                if (item.toObject().value(QStringLiteral("ticked")).toBool())
                    codes.append(item.toObject().value(QStringLiteral("code")).toString());
            }
            // A list with no ticked code is left out of ticks rather than stored empty.
            if (!codes.isEmpty())
                ticks.insert(special ? calc::specialListName(slot) : calc::usualListName(slot), codes);
        }
    }
    // ticks is inserted even when empty, so the description always has the key.
    call.insert(QStringLiteral("ticks"), ticks);
    // An agency fee agreed by hand (one that differs from the fees computed) stays agreed.
    const QJsonObject totals = estimate.value(QStringLiteral("totals")).toObject();
    const QString agreed = totals.value(QStringLiteral("efr_AG")).toString();
    // The two texts are compared as written, not as numbers. Example: efr_AG "1200.00" against
    // efr_AF "1150.00" stores readNumber's reading of "1200.00". Equal texts or an empty efr_AG
    // leave the key out.
    if (!agreed.isEmpty() && agreed != totals.value(QStringLiteral("efr_AF")).toString())
        call.insert(QStringLiteral("efr_AG"), calc::text::readNumber(agreed));
    return call;
}

} // namespace tarvex::history
