/*
 * Holds one port call's estimate: its particulars fields, derived variables, vessel type ticks,
 * the usual and special item lists of each slot, the two tugs grids, and each slot's subtotal and
 * fee results. Changing a particular runs refreshInputValues, which derives the variables, marks
 * the applicable tariffs and refills the slot lists. Ticking an item recalculates that slot, and
 * refreshTotals rebuilds the totals from the subtotals. While `profileLoading` or `m_fillingLists`
 * is set, `calculateSlot` does nothing, so bulk changes are calculated afterwards. The vessel type
 * and complete particulars must be in place before marking or calculating.
 */
#include "EstimateModel.h"

#include "tariffs/TariffSections.h"

#include "calc/ApplicabilityMarker.h"
#include "calc/CalcText.h"
#include "calc/CellGrid.h"
#include "calc/FeeCalculator.h"
#include "calc/ITariffScriptRunner.h"
#include "calc/SectionListFiller.h"
#include "calc/TariffTextReadings.h"

#include "common/DateFormat.h"
#include "common/Period.h"
#include "common/UserPrompt.h"
#include "principals/AgreedRates.h"
#include "tariffs/VesselTypes.h"

#include <QScopeGuard>

namespace tarvex::wizard {
namespace {

// A tugs grid is a title row, two data rows and an empty fourth row. The incoming grid starts with
// preset values in its data rows; the outgoing grid starts with zeros.
calc::TextGrid tugsGridContent(calc::Movement m)
{
    const QStringList& titles = calc::tugsColumnTitles();
    if (m == calc::Movement::Incoming) {
        return calc::TextGrid::fromRows(
            {titles,
             {QStringLiteral("1"), QStringLiteral("60"), QStringLiteral("1200"), QStringLiteral("1")},
             {QStringLiteral("1"), QStringLiteral("60"), QStringLiteral("1200"), QStringLiteral("0")},
             QStringList(4)});
    }
    const QStringList zeros(4, QStringLiteral("0"));
    return calc::TextGrid::fromRows({titles, zeros, zeros, QStringList(4)});
}

// Shows a message with only an OK button; the answer is not read.
void warn(UserPrompt& prompt, const QString& text, MessageKind kind = MessageKind::Warning)
{
    UserMessage m;
    m.kind = kind;
    m.text = text;
    m.buttons = DialogButton::Ok;
    prompt.ask(m);
}

// The vessel particulars that survive `resetParticulars`. `refreshInputValues` copies them into
// `m_kept`, and `resetParticulars` writes them back.
const Field KeptFields[8] = {Field::VesselGT,  Field::VesselLOA,  Field::VesselNT,   Field::VesselTCL,
                             Field::VesselTCD, Field::VesselCTNL, Field::VesselCTND, Field::VesselBEAM};

} // namespace

EstimateModel::EstimateModel(const Services& services, EstimateSettings settings)
    : m_services(services), m_settings(std::move(settings))
{
    // Every pays flag starts true, as `clearCallInputs` sets it again.
    m_pays.fill(true);
    m_tugs[0] = tugsGridContent(calc::Movement::Incoming);
    m_tugs[1] = tugsGridContent(calc::Movement::Outgoing);
    // The working fees grid and each slot's grid start in the reset state, so unread results are
    // empty grids.
    calc::FeeCalculator::resetFeesGrid(m_fees);
    for (SlotResult& r : m_slotResults)
        calc::FeeCalculator::resetFeesGrid(r.fees);
}

EstimateModel::~EstimateModel() = default;

// A value that `set` refuses changes nothing and refreshes nothing. Supply fields recalculate only
// the port utilities; any other field runs the full refresh.
bool EstimateModel::setField(Field f, double value)
{
    if (!m_fields.set(f, value))
        return false;
    if (ParticularFields::isSupply(f))
        refreshPortSuppliesValues();
    else
        refreshInputValues();
    return true;
}

// Only the totals are refreshed. The `bthr` and `sthr` variables take the new flag at the next
// `refreshInputValues`.
void EstimateModel::setBowThruster(bool on)
{
    m_bowThruster = on;
    refreshTotals();
}

void EstimateModel::setSternThruster(bool on)
{
    m_sternThruster = on;
    refreshTotals();
}

// Drops the period, every field and the five supply variables, then writes back the kept vessel
// particulars, so the vessel's figures outlast a reset while the call's own inputs do not.
void EstimateModel::resetParticulars()
{
    callPeriod.clear();
    m_fields.clear();
    m_vars.wtrt = m_vars.wtbh = m_vars.kwhs = m_vars.fbmts = m_vars.rezt = 0;
    for (int i = 0; i < 8; ++i)
        m_fields.set(KeptFields[i], m_kept.at(static_cast<std::size_t>(i)));
    m_complete = completeParticulars(field(Field::VesselGT), field(Field::VesselLOA), field(Field::VesselNT));
}

void EstimateModel::refreshInputValues()
{
    // `m_kept` is taken before any early return, so even incomplete particulars are kept for the
    // next reset.
    for (int i = 0; i < 8; ++i)
        m_kept.at(static_cast<std::size_t>(i)) = field(KeptFields[i]);
    m_complete = completeParticulars(field(Field::VesselGT), field(Field::VesselLOA), field(Field::VesselNT));
    // With an empty period or incomplete particulars, the derived variables and marks stay as they
    // were.
    if (callPeriod.trimmed().isEmpty() || !m_complete)
        return;

    // The dates are emptied first, so a period that cannot be read leaves them empty.
    m_vars.firstDay = QDate();
    m_vars.lastDay = QDate();
    std::optional<Period> period;
    // When readings are present, they follow the current date format and read the period as
    // written; otherwise `Period::read` reads it.
    if (m_services.readings) {
        m_services.readings->followDateFormat(dates());
        period = m_services.readings->periodAsWritten(callPeriod);
    } else {
        period = Period::read(callPeriod, dates());
    }
    if (!period) {
        const QString f = dates().readableForm();
        // The parts as found; a text without " - " shows an empty first part and the text from its third
        // character, as the position arithmetic of the period's reading gives them.
        const auto texts = Period::split(callPeriod);
        const QString a = texts ? texts->first : QString();
        const QString b = texts ? texts->last : callPeriod.mid(2);
        warn(prompt(),
             QLatin1String("You have errors in the period of call days!\r\nPlease correct them before going "
                           "forward.\r\nThe correct format (on this computer) is:\r\n") +
                 f + QLatin1String(" - ") + f + QLatin1String("\r\n") +
                 QLatin1String("and the format found is:\r\n") + a.toUpper() + QLatin1String(" - ") +
                 b.toUpper(),
             MessageKind::Error);
        return;
    }
    m_vars.firstDay = period->first;
    m_vars.lastDay = period->last;
    // Reversed dates are warned about but still used, so `days` can be zero or negative.
    if (period->last < period->first)
        warn(prompt(), QStringLiteral("The arrival date is after the departure date.\r\n              Please "
                                      "correct them !"));
    // Both days count: arrival on the 10th and departure on the 12th give days 3 and daysM1 2. A
    // one-day call gives days 1, and its 0 for daysM1 is raised to 1.
    m_vars.days = static_cast<int>(period->first.daysTo(period->last)) + 1;
    m_vars.daysM1 = m_vars.days - 1 <= 0 ? 1 : m_vars.days - 1;
    m_vars.gt = field(Field::VesselGT);
    m_vars.loa = field(Field::VesselLOA);
    m_vars.nt = field(Field::VesselNT);
    m_vars.tcl = field(Field::VesselTCL);
    m_vars.tcd = field(Field::VesselTCD);
    m_vars.ctrsl = field(Field::VesselCTNL);
    m_vars.ctrsd = field(Field::VesselCTND);
    m_vars.hp = field(Field::VesselHP);
    m_vars.beam = field(Field::VesselBEAM);
    // The totals of cargo and containers are the sums of their loaded and discharged parts.
    m_vars.tc = m_vars.tcl + m_vars.tcd;
    m_vars.ctrs = m_vars.ctrsl + m_vars.ctrsd;
    m_vars.bthr = m_bowThruster ? 1 : 0;
    m_vars.sthr = m_sternThruster ? 1 : 0;

    // Without a vessel type, the variables are set but the marks, subtotals and lists are left
    // untouched.
    if (!hasVesselType())
        return;
    m_caption = particularsCaption();
    markApplicableTariffs();
    // New marks make every earlier subtotal stale: the subtotals are zeroed and each slot is
    // marked uncalculated, then the lists are refilled from the new marks.
    m_subtotals.fill(0.0);
    m_calculated.fill(false);
    refreshCheckItemsInPages();
}

void EstimateModel::refreshPortSuppliesValues()
{
    // Supplies need a vessel type and complete particulars; only the PortUtilities slot is
    // recalculated from them.
    if (!hasVesselType() || !m_complete)
        return;
    m_vars.wtrt = field(Field::SvcWater);
    m_vars.wtbh = field(Field::SvcWaterBH);
    m_vars.kwhs = field(Field::SvcPower);
    m_vars.fbmts = field(Field::FBLength);
    m_vars.rezt = field(Field::ResidColl);
    calculateSlot(calc::slot::PortUtilities);
}

QString EstimateModel::particularsCaption() const
{
    using calc::text::captionNumber;
    return QLatin1String("Type: ") + m_currentType + QLatin1String(", GT: ") + captionNumber(m_vars.gt) +
           QLatin1String(", LOA: ") + captionNumber(m_vars.loa) + QLatin1String(", NT: ") +
           captionNumber(m_vars.nt) + QLatin1String(", TC: ") + captionNumber(m_vars.tc) +
           QLatin1String(", Days: ") + captionNumber(m_vars.days);
}

void EstimateModel::refillVesselTypes()
{
    // The "Vessel type" cells of the nine sections; a grid without that column gives none.
    QList<QStringList> cells(calc::SectionCount);
    // A section without a grid, or a grid without the vessel type column, adds no cells. Row 0 is
    // the title row and is skipped.
    for (int s = 0; s < calc::SectionCount; ++s) {
        const calc::CellGrid* grid = m_services.sections.at(static_cast<std::size_t>(s));
        const int col =
            grid ? grid->findColumnByTitle(tariffs::columnTitle(tariffs::column::VesselType)) : -1;
        for (int r = 1; col >= 0 && r < grid->rowCount(); ++r)
            cells[s].append(grid->cell(col, r));
    }
    m_types = tariffs::VesselTypes::taggedList(cells);
    // A refill unticks every type and gives one tick per listed type.
    m_typeTicks = QList<bool>(m_types.size(), false);
}

void EstimateModel::clearVesselType()
{
    m_currentType.clear();
    m_currentTypeIndex = -1;
}

void EstimateModel::setTypeTicked(int index, bool ticked)
{
    // An index out of range is ignored and the selection is not evaluated again.
    if (index < 0 || index >= m_typeTicks.size())
        return;
    m_typeTicks[index] = ticked;
    typeSelectionChanged();
}

void EstimateModel::typeSelectionChanged()
{
    int count = 0;
    if (m_types.size() >= 2) {
        for (bool t : m_typeTicks)
            count += t ? 1 : 0;
    }
    // No tick leaves no type: the type, marks and cached results are cleared. The warning and the
    // caption are skipped while a profile loads.
    if (count == 0) {
        clearVesselType();
        clearMarksAndCachedResults();
        if (!profileLoading) {
            m_caption = QStringLiteral("Type: not chosen yet");
            warn(prompt(),
                 QStringLiteral("     CHOOSE (ONLY) ONE TYPE !!!\r\n\r\nIf the vessel you want to choose "
                                "is a \r\n  sub-type, please choose the item \r\n   which comprise the "
                                "type and the \r\n    sub-type between parenthesis:\r\n\r\n            "
                                "e.g.  Tanker (LPG)"));
        }
    } else if (count == 1) {
        // With one tick, that item becomes the type. The marks and the agency fees subtotal and
        // adjusted value are reset for the new type.
        m_currentTypeIndex = static_cast<int>(m_typeTicks.indexOf(true));
        m_currentType = m_types.at(m_currentTypeIndex).trimmed();
        m_caption = particularsCaption();
        clearMarksAndCachedResults();
        setSubtotal(calc::slot::AgencyFees, 0.0);
        m_totals.setAdjustedAgencyFees(0.0);
    } else if (count == 2) {
        clearMarksAndCachedResults();
        // The previous type is unticked first, so the newly ticked item is the one left. With type
        // 1 current and item 4 ticked, the ticks at 1 and 4 become just 4. Three or more ticks
        // match no branch and change nothing.
        if (m_currentTypeIndex >= 0 && m_currentTypeIndex < m_typeTicks.size())
            m_typeTicks[m_currentTypeIndex] = false;
        // Two ticks without a previous type (a profile ticks items while none is current): the first stays.
        int kept = static_cast<int>(m_typeTicks.indexOf(true));
        for (int i = kept + 1; i < m_typeTicks.size(); ++i)
            m_typeTicks[i] = false;
        m_currentTypeIndex = kept;
        m_currentType = m_types.at(kept).trimmed();
        m_caption = QLatin1String("Type: ") + m_currentType;
    }
}

void EstimateModel::clearMarksAndCachedResults()
{
    // A marker is built only to clear the sections' marks; cached script results go with them.
    calc::ApplicabilityMarker(m_services.sections, prompt()).clearMarks();
    if (m_services.scripts)
        m_services.scripts->clearCachedResults();
}

void EstimateModel::markApplicableTariffs()
{
    // Cached script results are cleared before marking, so the marking reads none from an earlier
    // call.
    if (m_services.scripts)
        m_services.scripts->clearCachedResults();
    calc::ApplicabilityMarker marker(m_services.sections, prompt());
    marker.setReadings(m_services.readings);
    marker.setDates(dates());
    if (markingProgress)
        marker.setProgress(markingProgress);
    marker.markApplicableTariffs(
        {m_vars.firstDay, m_vars.lastDay, m_vars.gt, m_vars.nt, m_vars.tc, m_vars.loa, m_currentType});
}

void EstimateModel::refreshCheckItemsInPages()
{
    // A scenario named by a remark is loaded while the lists are being filled; its movement is calculated
    // once its page is entered (or the totals are), with every list filled.
    m_fillingLists = true;
    // The guard clears the flag on every exit. While the flag is set, `calculateSlot` returns at
    // once.
    const auto filled = qScopeGuard([this] { m_fillingLists = false; });
    for (int s = 0; s < calc::SlotCount; ++s) {
        const calc::CellGrid* grid =
            m_services.sections.at(static_cast<std::size_t>(calc::slotInfo(s).section));
        // A slot whose section has no grid gets empty lists.
        if (!grid) {
            usualList(s).clear();
            specialList(s).clear();
            continue;
        }
        calc::SectionListFiller::ScenariosNamed named;
        // Only tugs slots pass a callback for scenarios named by remarks. An empty name is
        // skipped, and without the `selectTugsScenario` hook nothing is selected.
        if (calc::isTugsSlot(s)) {
            named = [this](const QString& in, const QString& out) {
                if (!selectTugsScenario)
                    return;
                if (!in.isEmpty())
                    selectTugsScenario(in, calc::Movement::Incoming);
                if (!out.isEmpty())
                    selectTugsScenario(out, calc::Movement::Outgoing);
            };
        }
        calc::SectionListFiller::fill(*grid, usualList(s), specialList(s), named);
    }
}

void EstimateModel::setItemTicked(int slot, bool special, int index, bool ticked)
{
    (special ? specialList(slot) : usualList(slot)).setTicked(index, ticked);
    // A tick recalculates the slot at once, unless a profile is loading or the lists are being
    // filled.
    calculateSlot(slot);
}

void EstimateModel::computeTugTotals(calc::Movement m)
{
    // The tug totals of the given movement's grid go into the variables that later fee expressions
    // read.
    m_tugTotals = calc::TugTotals::compute(tugsGrid(m));
    applyTugTotals();
}

void EstimateModel::applyTugTotals()
{
    m_vars.tugs = m_tugTotals.tugs;
    m_vars.tthrs = m_tugTotals.tthrs;
    m_vars.ttmns = m_tugTotals.ttmns;
    m_vars.ttls = m_tugTotals.ttls;
    m_vars.tthp = m_tugTotals.tthp;
}

void EstimateModel::calculateSlot(int slot)
{
    // During a profile load or a list fill the slot is left uncalculated, and
    // `calculateSlotsNotCalculated` picks it up later.
    if (profileLoading || m_fillingLists)
        return;
    const calc::CellGrid* grid =
        m_services.sections.at(static_cast<std::size_t>(calc::slotInfo(slot).section));
    const calc::Movement movement = calc::slotInfo(slot).movement;
    // Tug totals are taken even when the grid or the evaluator is missing and no fees are
    // calculated.
    if (calc::isTugsSlot(slot))
        computeTugTotals(movement);
    if (!grid || !m_services.evaluator)
        return;
    std::optional<principals::AgreedRates> agreement;
    // Agreed rates apply only when a principal is set, over the call's days. Otherwise the context
    // gets a null pointer.
    if (m_principal)
        agreement.emplace(*m_principal, m_vars.firstDay, m_vars.lastDay, dates());
    calc::FeeContext context{m_vars, m_settings.currencyName,
                             calc::isTugsSlot(slot) ? &tugsGrid(movement) : nullptr,
                             m_tugTotals.tugValuesText, agreement ? &*agreement : nullptr};
    context.vesselType = hasVesselType() ? m_currentType.trimmed() : QString();
    calc::FeeCalculator calculator(*m_services.evaluator, m_services.scripts, m_services.readings);
    calculator.setDates(dates());
    // The calculator writes into the shared fees grid, applied items and check lists. The fees and
    // errors are then copied into this slot's result, so each slot keeps its own, while `m_fees`
    // shows the slot calculated last.
    const auto outcome = calculator.calculateSection(slot, *grid, usualList(slot), specialList(slot), context,
                                                     {m_fees, m_applied, m_checkLists});
    m_subtotals.at(static_cast<std::size_t>(slot)) = outcome.subtotal;
    m_calculated.at(static_cast<std::size_t>(slot)) = true;
    m_lastCalculated = slot;
    SlotResult& result = m_slotResults.at(static_cast<std::size_t>(slot));
    result.fees = m_fees;
    result.errors = m_checkLists.errors();
    result.agreed = outcome.agreed;
    // Errors are shown only when the `showErrors` hook is set.
    if (outcome.hasErrors && showErrors)
        showErrors(QStringLiteral("Parsing expressions - Errors"));
}

QString EstimateModel::subtotalLabel(int section) const
{
    // For pilotage and tugs, the label shows the chosen movement: the section's first slot for
    // incoming and the next slot for outgoing.
    int s = calc::firstSlotOf(section);
    if ((section == calc::section::Pilotage && m_pilotMovement == calc::Movement::Outgoing) ||
        (section == calc::section::TugsMooring && m_tugsMovement == calc::Movement::Outgoing))
        ++s;
    return calc::text::fixed2(subtotal(s));
}

void EstimateModel::choosePilotageMovement(calc::Movement m)
{
    // Choosing the current movement again does not recalculate.
    if (m == m_pilotMovement)
        return;
    m_pilotMovement = m;
    calculateSlot(m == calc::Movement::Incoming ? calc::slot::PilotageIn : calc::slot::PilotageOut);
}

void EstimateModel::chooseTugsMovement(calc::Movement m)
{
    if (m == m_tugsMovement)
        return;
    m_tugsMovement = m;
    // The scenario box follows the movement, so it shows that movement's scenario name.
    scenarioBoxText = scenarioName(m);
    calculateSlot(m == calc::Movement::Incoming ? calc::slot::TugsIn : calc::slot::TugsOut);
}

void EstimateModel::setTugsMovementQuietly(calc::Movement m)
{
    // Same as `chooseTugsMovement` without the recalculation.
    if (m == m_tugsMovement)
        return;
    m_tugsMovement = m;
    scenarioBoxText = scenarioName(m);
}

void EstimateModel::tugsGridChanged(calc::Movement m)
{
    calculateSlot(m == calc::Movement::Incoming ? calc::slot::TugsIn : calc::slot::TugsOut);
}

void EstimateModel::resetTugsGrid()
{
    calc::TextGrid& grid = tugsGrid(m_tugsMovement);
    // Only the data rows of the chosen movement's grid become "0"; the title row is kept.
    for (int r = 1; r < grid.rowCount(); ++r) {
        for (int c = 0; c < grid.columnCount(); ++c)
            grid.setCell(c, r, QStringLiteral("0"));
    }
}

void EstimateModel::clearCallInputs()
{
    const QStringList zeros(4, QStringLiteral("0"));
    for (calc::Movement m : {calc::Movement::Incoming, calc::Movement::Outgoing}) {
        // Both grids get the title row and three zero rows, with no incoming presets. The scenario
        // names, thrusters, pays flags and counted flags are reset as well, and nothing is
        // recalculated.
        tugsGrid(m) = calc::TextGrid::fromRows({tugsGridContent(m).rows().constFirst(), zeros, zeros, zeros});
        setScenarioName(m, QString());
    }
    scenarioBoxText.clear();
    m_bowThruster = false;
    m_sternThruster = false;
    m_pays.fill(true);
    pilotageInCounted = pilotageOutCounted = tugsInCounted = tugsOutCounted = true;
}

void EstimateModel::calculateAllSections()
{
    // The slots are calculated in slot order, with the tugs slots moved between pilotage and the
    // naval authority so each is done with its movement chosen. This relies on the slot numbering.
    for (int s = calc::slot::PortAccess; s <= calc::slot::PilotageOut; ++s)
        calculateSlot(s);
    // Each movement is calculated once with its radio button chosen. Choosing a movement would calculate
    // it again with the same result; only its tug totals, which later pages may read, are taken again.
    setTugsMovementQuietly(calc::Movement::Incoming);
    calculateSlot(calc::slot::TugsIn);
    setTugsMovementQuietly(calc::Movement::Outgoing);
    calculateSlot(calc::slot::TugsOut);
    setTugsMovementQuietly(calc::Movement::Incoming);
    // Incoming is chosen again at the end, and its tug totals are recomputed, because the outgoing
    // calculation left the variables on outgoing.
    computeTugTotals(calc::Movement::Incoming);
    for (int s = calc::slot::NavalAuthority; s <= calc::slot::AgencyFees; ++s)
        calculateSlot(s);
    refreshTotals();
}

void EstimateModel::calculateSlotsNotCalculated()
{
    // While a profile loads, nothing is calculated.
    if (profileLoading)
        return;
    // The debrief keeps showing the page the operator calculated last.
    const calc::TextGrid fees = m_fees;
    // The shown grid, check lists and last slot are saved and restored after the loop. If slot 3
    // was calculated last and the loop calculates slots 5 and 7, `m_fees` shows slot 3 again. With
    // no earlier slot, the last calculation stays shown.
    const calc::FormulaCheckLists checkLists = m_checkLists;
    const int last = m_lastCalculated;
    bool any = false;
    bool tugs = false;
    for (int s = 0; s < calc::SlotCount; ++s) {
        if (slotCalculated(s))
            continue;
        calculateSlot(s);
        any = true;
        tugs = tugs || calc::isTugsSlot(s);
    }
    // The tug totals describe the movement chosen on the tugs page again, as after its own calculation.
    if (tugs)
        computeTugTotals(m_tugsMovement);
    if (any && last >= 0) {
        m_fees = fees;
        m_checkLists = checkLists;
        m_lastCalculated = last;
    }
}

calc::Totals::Input EstimateModel::totalsInput() const
{
    calc::Totals::Input in;
    // The totals are built from the subtotals, the pays flags and the four counted flags of
    // pilotage and tugs movements.
    in.subtotals = m_subtotals;
    in.pays = m_pays;
    in.pilotageIn = pilotageInCounted;
    in.pilotageOut = pilotageOutCounted;
    in.tugsIn = tugsInCounted;
    in.tugsOut = tugsOutCounted;
    return in;
}

void EstimateModel::refreshTotals()
{
    m_totals.refresh(totalsInput());
}

void EstimateModel::setAdjustedAgencyFees(double value)
{
    // The adjusted agency fees are set before the totals are rebuilt, so the new totals include
    // them.
    m_totals.setAdjustedAgencyFees(value);
    refreshTotals();
}

} // namespace tarvex::wizard
