#pragma once

#include "EstimateSettings.h"
#include "ParticularFields.h"
#include "calc/AgreedLine.h"
#include "calc/AppliedTariffs.h"
#include "calc/CalcVariables.h"
#include "calc/FormulaCheckLists.h"
#include "calc/ItemList.h"
#include "calc/Sections.h"
#include "calc/TextGrid.h"
#include "calc/Totals.h"
#include "calc/TugTotals.h"
#include "common/DateFormat.h"

#include "principals/Principal.h"

#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace tarvex {
class UserPrompt;
}

namespace tarvex::calc {
class CellGrid;
class IFormulaEvaluator;
class ITariffScriptRunner;
class TariffTextReadings;
} // namespace tarvex::calc

namespace tarvex::wizard {

// The estimate the call wizard shows: the particulars and calculation variables, the vessel type, the
// eleven pairs of item lists, the tugs grids, the fees of every page and the totals. A window only binds
// its controls to this model; every rule lives here.
//
// The tariffs sections are not owned: the model reads their cells and writes the applicability marks.
class EstimateModel final
{
public:
    struct Services
    {
        std::array<calc::CellGrid*, calc::SectionCount> sections{};
        calc::IFormulaEvaluator* evaluator = nullptr;
        calc::ITariffScriptRunner* scripts = nullptr; // may be null: script tariffs then fail
        UserPrompt* prompt = nullptr;
        // Where the tariff texts read before are kept; may be null: each marking and page reads them anew.
        calc::TariffTextReadings* readings = nullptr;
    };
    EstimateModel(const Services& services, EstimateSettings settings);
    ~EstimateModel();
    EstimateModel(const EstimateModel&) = delete;
    EstimateModel& operator=(const EstimateModel&) = delete;

    // --- Particulars -------------------------------------------------------------------------------
    QString vesselName;
    QString cargoName;
    QString callPeriod; // "date - date" in the machine's short date format
    double field(Field f) const { return m_fields.value(f); }
    // Sets a field as the operator would: a value outside its range is refused (false). The change runs
    // the refresh of input values (particulars) or of the supplies.
    bool setField(Field f, double value);
    bool bowThruster() const { return m_bowThruster; }
    bool sternThruster() const { return m_sternThruster; }
    // The thrusters refresh only the totals; BTHR and STHR follow at the next refresh of input values.
    void setBowThruster(bool on);
    void setSternThruster(bool on);

    const calc::CalcVariables& variables() const { return m_vars; }
    bool particularsComplete() const { return m_complete; }
    // Whether these GT, LOA and NT make the particulars complete: all greater than 0.
    static bool completeParticulars(double gt, double loa, double nt) { return gt > 0 && loa > 0 && nt > 0; }
    // The type list, the cargo, container, HP, beam and supply fields are enabled only then.
    bool dependentFieldsEnabled() const { return m_complete; }
    QString caption() const { return m_caption; }

    void refreshInputValues();
    void refreshPortSuppliesValues();

    // --- Vessel type -------------------------------------------------------------------------------
    const QStringList& vesselTypes() const { return m_types; }
    bool isTypeTicked(int index) const { return m_typeTicks.value(index); }
    // Ticks or unticks an item and runs the type selection.
    void setTypeTicked(int index, bool ticked);
    QString currentVesselType() const { return m_currentType; }
    int currentVesselTypeIndex() const { return m_currentTypeIndex; }
    bool hasVesselType() const { return m_currentTypeIndex >= 0; }
    void refillVesselTypes();
    // Runs the type selection again with the items ticked now (the profile loader does).
    void reselectVesselType() { typeSelectionChanged(); }

    // --- Lists and calculation ---------------------------------------------------------------------
    calc::ItemList& usualList(int slot) { return m_usual.at(static_cast<std::size_t>(slot)); }
    calc::ItemList& specialList(int slot) { return m_special.at(static_cast<std::size_t>(slot)); }
    const calc::ItemList& usualList(int slot) const { return m_usual.at(static_cast<std::size_t>(slot)); }
    const calc::ItemList& specialList(int slot) const { return m_special.at(static_cast<std::size_t>(slot)); }
    // Ticks or unticks an item of a page list, then calculates that page and movement.
    void setItemTicked(int slot, bool special, int index, bool ticked);
    void markApplicableTariffs();
    void clearMarksAndCachedResults();
    void refreshCheckItemsInPages();
    // Calculates one slot (nothing while a profile is being loaded) and stores its subtotal.
    void calculateSlot(int slot);
    void calculateAllSections();
    // Calculates every slot not calculated since its subtotal was last set to 0 (a refresh of input
    // values, a reset, a new type): the totals then hold every page, however the operator reached them.
    void calculateSlotsNotCalculated();
    bool slotCalculated(int slot) const { return m_calculated.at(static_cast<std::size_t>(slot)); }
    double subtotal(int slot) const { return m_subtotals.at(static_cast<std::size_t>(slot)); }
    // A subtotal set from outside a calculation: the slot counts as not calculated.
    void setSubtotal(int slot, double value)
    {
        m_subtotals.at(static_cast<std::size_t>(slot)) = value;
        m_calculated.at(static_cast<std::size_t>(slot)) = false;
    }
    // The page's subtotal label ("0.00"), for the movement chosen on the two-movement pages.
    QString subtotalLabel(int section) const;
    int lastCalculatedSlot() const { return m_lastCalculated; }
    void forgetLastCalculated() { m_lastCalculated = -1; }

    const calc::TextGrid& feesGrid() const { return m_fees; } // CSG
    const calc::AppliedTariffs& appliedTariffs() const { return m_applied; }
    calc::FormulaCheckLists& checkLists() { return m_checkLists; }
    const calc::FormulaCheckLists& checkLists() const { return m_checkLists; }
    // The fees grid and the errors that each slot's own last calculation left.
    struct SlotResult
    {
        calc::TextGrid fees;
        QList<calc::FormulaCheckLists::Error> errors;
        QList<calc::AgreedLine> agreed; // the lines of `fees` an agreed rule changed
    };
    const SlotResult& slotResult(int slot) const { return m_slotResults.at(static_cast<std::size_t>(slot)); }

    // --- Principal ---------------------------------------------------------------------------------
    // The principal whose agreed rates apply to the pages calculated from now on; none: the tariffs'
    // amounts. The caller recalculates the pages.
    void setPrincipal(std::optional<principals::Principal> principal) { m_principal = std::move(principal); }
    const std::optional<principals::Principal>& principal() const { return m_principal; }

    // --- Pays, movements, tugs ---------------------------------------------------------------------
    bool pays(int section) const { return m_pays.at(static_cast<std::size_t>(section)); }
    void setPays(int section, bool paid) { m_pays.at(static_cast<std::size_t>(section)) = paid; }
    calc::Movement pilotageMovement() const { return m_pilotMovement; }
    calc::Movement tugsMovement() const { return m_tugsMovement; }
    // The radio buttons of the pilotage page: shows the movement's lists and calculates it.
    void choosePilotageMovement(calc::Movement m);
    // The radio buttons of the tugs page: shows the movement's grid and lists, puts its scenario name into
    // the scenario box and calculates it. Choosing the movement already chosen does nothing.
    void chooseTugsMovement(calc::Movement m);
    calc::TextGrid& tugsGrid(calc::Movement m) { return m_tugs.at(static_cast<std::size_t>(m)); }
    const calc::TextGrid& tugsGrid(calc::Movement m) const { return m_tugs.at(static_cast<std::size_t>(m)); }
    // After the operator changed a tugs grid (cell edit, row deletion, load): recalculates its list.
    void tugsGridChanged(calc::Movement m);
    void computeTugTotals(calc::Movement m);
    const calc::TugTotals& tugTotals() const { return m_tugTotals; }
    QString scenarioName(calc::Movement m) const { return m_scenarioNames.at(static_cast<std::size_t>(m)); }
    void setScenarioName(calc::Movement m, const QString& name)
    {
        m_scenarioNames.at(static_cast<std::size_t>(m)) = name;
    }
    // The scenario box of the tugs page.
    QString scenarioBoxText;
    // Every data cell of the chosen movement's grid := "0".
    void resetTugsGrid();
    // What a new estimate and a profile load start from, whatever the previous call left: both tugs grids
    // empty (three rows of zeros) without scenario names, the thrusters unticked, every "Pays" ticked and
    // both movements of pilotage and tugs counted on the totals page.
    void clearCallInputs();
    // Loads scenarios named by a tariff remark; set by the owner of the scenario files.
    std::function<void(const QString& name, calc::Movement m)> selectTugsScenario;

    // --- Totals ------------------------------------------------------------------------------------
    bool pilotageInCounted = true, pilotageOutCounted = true; // cbfPSTIn, cbfPSTOut
    bool tugsInCounted = true, tugsOutCounted = true;         // cbfTMSTIn, cbfTMSTOut
    const calc::Totals& totals() const { return m_totals; }
    // The operator's value for efr_AG (then the totals are refreshed).
    void setAdjustedAgencyFees(double value);
    void refreshTotals();

    // --- State -------------------------------------------------------------------------------------
    bool profileLoading = false;
    bool profileLoaded = false;
    bool tariffsSaved = false;
    EstimateSettings& settings() { return m_settings; }
    const EstimateSettings& settings() const { return m_settings; }
    // The estimate's date format (its regional settings').
    DateFormat dates() const { return DateFormat::of(m_settings.regional); }
    UserPrompt& prompt() { return *m_services.prompt; }
    const std::array<calc::CellGrid*, calc::SectionCount>& sections() const { return m_services.sections; }
    // Progress of the applicability marking, and the formula check window's error view.
    std::function<void(int position, int maximum, const QString& caption)> markingProgress;
    std::function<void(const QString& caption)> showErrors;

    // The particulars kept for the applicability rules (GT, LOA, NT, TCL, TCD, CTNL, CTND, BEAM).
    void clearKeptParticulars() { m_kept.fill(0.0); }
    // The reset's part on the particulars: period and fields cleared, the kept particulars put back.
    void resetParticulars();
    void setCaption(const QString& caption) { m_caption = caption; }
    void clearVesselType();
    // The caption "Type: ..., GT: ..., Days: ..." from the variables as last refreshed.
    QString particularsCaption() const;

private:
    void typeSelectionChanged();
    // The radio button and scenario box of a movement, without its calculation.
    void setTugsMovementQuietly(calc::Movement m);
    void applyTugTotals();
    calc::Totals::Input totalsInput() const;

    Services m_services;
    EstimateSettings m_settings;
    ParticularFields m_fields;
    bool m_bowThruster = false;
    bool m_sternThruster = false;
    calc::CalcVariables m_vars;
    bool m_complete = false;
    QString m_caption;
    std::array<double, 8> m_kept{};

    QStringList m_types;
    QList<bool> m_typeTicks;
    QString m_currentType;
    int m_currentTypeIndex = -1;

    std::array<calc::ItemList, calc::SlotCount> m_usual;
    std::array<calc::ItemList, calc::SlotCount> m_special;
    std::array<double, calc::SlotCount> m_subtotals{};
    std::array<bool, calc::SlotCount> m_calculated{};
    bool m_fillingLists = false;
    std::array<SlotResult, calc::SlotCount> m_slotResults;
    int m_lastCalculated = -1;
    calc::TextGrid m_fees;
    calc::AppliedTariffs m_applied;
    calc::FormulaCheckLists m_checkLists;

    std::array<bool, calc::SectionCount> m_pays;
    calc::Movement m_pilotMovement = calc::Movement::Incoming;
    calc::Movement m_tugsMovement = calc::Movement::Incoming;
    std::array<calc::TextGrid, 2> m_tugs;
    std::array<QString, 2> m_scenarioNames;
    calc::TugTotals m_tugTotals;

    calc::Totals m_totals;
    std::optional<principals::Principal> m_principal;
};

} // namespace tarvex::wizard
