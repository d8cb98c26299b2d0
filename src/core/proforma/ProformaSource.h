#pragma once

#include "CostBreakdown.h"

#include "calc/AgreedLine.h"
#include "calc/AppliedTariffs.h"
#include "calc/Sections.h"
#include "common/RegionalSettings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace tarvex::wizard {
class EstimateModel;
} // namespace tarvex::wizard

namespace tarvex::proforma {

// What the proforma reads from the estimate and the other windows at the moment it is composed: plain
// values, so that a proforma can be composed from a hand-built estimate as well as from the wizard's.
struct ProformaSource
{
    // The tariffs file's subject (`cbxSubjOpName`, `efSubjName`).
    QString subjectOperation;
    QString subjectName;
    // The wizard's texts (`efCallPeriod`, `efVesselName`, `efCargoName`) and the current vessel type with its
    // purpose tag ("Tanker <mer>"), empty when none is chosen.
    QString callPeriod;
    QString vesselName;
    QString cargoName;
    QString vesselType;
    bool bowThruster = false;
    bool sternThruster = false;
    // The calculation variables the proforma prints.
    int days = 0;
    int daysM1 = 0;
    double gt = 0, nt = 0, loa = 0, beam = 0, hp = 0;
    double tcl = 0, tcd = 0, tc = 0;
    double ctrsl = 0, ctrsd = 0, ctrs = 0;
    // The operator and agency names selected in the settings (empty when none is selected).
    QString userName;
    QString agencyName;
    // The name the vessel profile is saved under (names the exported files).
    QString profileName;

    // The decimal separator of the estimate's regional settings: the totals are written with it.
    QChar decimalSeparator = RegionalSettings::machine().decimalSeparator;

    // One per section slot: the name shown for the section (the totals page label) and the total as the
    // totals page shows it (two decimals, `decimalSeparator`). The two slots of pilotage, and
    // the two of tugs and mooring, carry the same name and total.
    struct Slot
    {
        QString name;
        QString total;
        QList<calc::TSecItem> records;
        // The basis of each fee line, record i's first (calc::AppliedTariffs::bases).
        QList<calc::FeeBasis> bases;
        // The records an agreed rule changed (`row` 1 is record 0).
        QList<calc::AgreedLine> agreed;
    };
    std::array<Slot, calc::SlotCount> slots;
    QString grandTotalName = QStringLiteral("Grand Total");
    QString grandTotal;
    // The principal the estimate is made for; empty: none, and nothing of agreements is printed.
    QString principalName;
    // The section subtotals as the totals page's chart shows them (the pages not paid left out).
    CostBreakdown breakdown;

    // The estimate's values as the wizard holds them. `sectionNames` are the nine totals page labels
    // (port access to agency fees; missing ones stay empty).
    // `withBases`: the basis of each fee line is copied too (worked out then, when the estimate had not yet).
    static ProformaSource fromEstimate(const wizard::EstimateModel& model, const QStringList& sectionNames,
                                       bool withBases = true);
    // A total as the totals page shows it: "0.00" with `decimal` as its point.
    static QString totalText(double value, QChar decimal = RegionalSettings::machine().decimalSeparator);
};

} // namespace tarvex::proforma
