/*
 * Snapshots an estimate into a plain ProformaSource: wizard texts, thruster flags, calculation
 * variables, and for each section slot its name, total text, records, optional fee bases and
 * agreed lines, followed by the principal, grand total and breakdown. Totals become text through
 * totalText with the estimate's decimal separator. The composer later reads those same texts back
 * with isZeroTotal using that separator.
 */
#include "ProformaSource.h"

#include "tariffs/TariffText.h"
#include "wizard/EstimateModel.h"

namespace tarvex::proforma {

QString ProformaSource::totalText(double value, QChar decimal)
{
    // The '.' in formatNumber's text is replaced by the given point, so with ',' a '.' point
    // becomes ','. A null separator leaves the text unchanged.
    QString text = tariffs::formatNumber(value);
    if (!decimal.isNull())
        text.replace(QLatin1Char('.'), decimal);
    return text;
}

ProformaSource ProformaSource::fromEstimate(const wizard::EstimateModel& model,
                                            const QStringList& sectionNames, bool withBases)
{
    ProformaSource source;
    source.callPeriod = model.callPeriod;
    source.vesselName = model.vesselName;
    source.cargoName = model.cargoName;
    // Empty when no vessel type is chosen.
    source.vesselType = model.hasVesselType() ? model.currentVesselType().trimmed() : QString();
    source.bowThruster = model.bowThruster();
    source.sternThruster = model.sternThruster();
    source.decimalSeparator = model.settings().regional.decimalSeparator;

    const calc::CalcVariables& v = model.variables();
    source.days = v.days;
    source.daysM1 = v.daysM1;
    source.gt = v.gt;
    source.nt = v.nt;
    source.loa = v.loa;
    source.beam = v.beam;
    source.hp = v.hp;
    source.tcl = v.tcl;
    source.tcd = v.tcd;
    source.tc = v.tc;
    source.ctrsl = v.ctrsl;
    source.ctrsd = v.ctrsd;
    source.ctrs = v.ctrs;

    const calc::Totals& totals = model.totals();
    for (int s = 0; s < calc::SlotCount; ++s) {
        Slot& slot = source.slots.at(static_cast<std::size_t>(s));
        // Both slots of pilotage, and both of tugs and mooring, map to one section, so they get
        // the same name and total.
        const int section = calc::slotInfo(s).section;
        // value() returns an empty name for an index past the end of the list.
        slot.name = sectionNames.value(section);
        // The agency fees print the adjusted fees, the ones the grand total carries.
        slot.total = totalText(section == calc::section::AgencyFees ? totals.adjustedAgencyFees()
                                                                    : totals.section(section),
                               source.decimalSeparator);
        slot.records = model.appliedTariffs().records(s);
        // Without bases the list stays empty, so the composer's index check prints no basis lines.
        if (withBases)
            slot.bases = model.appliedTariffs().bases(s);
        slot.agreed = model.slotResult(s).agreed;
    }
    // With no principal the name stays empty. The composer then prints no principal line, and
    // ProformaText keeps the default Mark.
    if (model.principal())
        source.principalName = model.principal()->name;
    source.grandTotal = totalText(totals.grandTotal(), source.decimalSeparator);
    source.breakdown = CostBreakdown::of(totals, sectionNames);
    return source;
}

} // namespace tarvex::proforma
