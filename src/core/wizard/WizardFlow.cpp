/*
 * Drives the call wizard over one EstimateModel. `show` clears the estimate and calls
 * `resetWizard`, which blanks the inputs, has the hooks refill the profile lists and load any
 * handed profile, and snapshots the inputs as saved. Every page move goes through `goToPage`: it
 * runs `leavePage` for the old page and `enterPage` for the new one, which set the bound captions
 * and buttons and calculate the entered section's slots, or the totals. `finish` and `cancel` end
 * the run, and `inputsImage` snapshots are compared to detect unsaved changes.
 */
#include "WizardFlow.h"

#include "EstimateModel.h"
#include "calc/FeeCalculator.h"

#include "common/UserPrompt.h"

#include <cmath>

namespace tarvex::wizard {
namespace {

// Default headers, one per section page in page order after VesselPart. The doubled ampersand
// shows as a single "&" in a Qt label rather than marking a shortcut.
const char* const DefaultHeaders[9] = {"Port Access - entry operations",
                                       "Quay - operations",
                                       "Basin - operations",
                                       "Pilotage services",
                                       "Tugs && Mooring assistance",
                                       "Naval Authority's services",
                                       "Port structure use (spec.cases)",
                                       "Port Utilities or Supplies",
                                       "Agency fees"};

QString wholeNumber(double v)
{
    // Rounds to the nearest whole number before truncating to an integer, e.g. 12345.6 gives
    // "12346".
    return QString::number(static_cast<qlonglong>(std::nearbyint(v)));
}

} // namespace

WizardFlow::WizardFlow(EstimateModel& model) : m_model(model)
{
    for (int s = 0; s < 9; ++s)
        m_headers.at(static_cast<std::size_t>(s)) = QLatin1String(DefaultHeaders[s]);
}

WizardPage WizardFlow::pageOfSection(int section)
{
    // VesselPart is page 0, so section s is page s+1; e.g. section 0 gives PortAccess and section
    // 8 gives AgencyFees.
    return static_cast<WizardPage>(section + 1);
}

void WizardFlow::show(const QStringList& sectionCaptions)
{
    // Captions past the ninth are ignored. With fewer captions, the remaining headers keep their
    // current text.
    for (int s = 0; s < 9 && s < sectionCaptions.size(); ++s)
        m_headers.at(static_cast<std::size_t>(s)) = sectionCaptions.at(s);
    m_model.clearVesselType();
    m_model.clearKeptParticulars();
    savedProfilePath.clear();
    m_model.setCaption(QStringLiteral("New vessel & call"));
    m_model.vesselName.clear();
    m_model.cargoName.clear();
    resetWizard();
}

void WizardFlow::resetWizard()
{
    m_result = Result::None;
    // This runs before the particulars are reset. Leaving a section page here still runs
    // `leavePage`, and landing on the first page resets the button states.
    goToPage(WizardPage::VesselPart);
    m_model.resetParticulars();
    for (int s = 0; s < calc::SlotCount; ++s)
        m_model.setSubtotal(s, 0.0);
    m_model.setAdjustedAgencyFees(0.0);
    // A new estimate: nothing of the previous call's tugs, thrusters and choices, nor its profile's name.
    m_model.clearCallInputs();
    profileToLoad.clear();
    profileToSave.clear();
    estimateProfilePath.clear();
    // `profileToLoad` is already blank here, so the refilled load box has no chosen entry.
    if (hooks.listProfilesAndScenarios)
        hooks.listProfilesAndScenarios();
    // The refilled list has no item ticked, so no type is current any more.
    m_model.clearVesselType();
    m_model.refillVesselTypes();
    // The blank estimate is the saved state, so `inputsUnsaved` stays false until the operator
    // changes something.
    markInputsSaved();
    // The handed profile is loaded again on every reset for as long as `handedProfilePath` is set.
    if (!handedProfilePath.isEmpty() && hooks.loadHandedProfile)
        hooks.loadHandedProfile(handedProfilePath);
}

bool WizardFlow::readyToLeaveFirstPage() const
{
    return !m_model.callPeriod.trimmed().isEmpty() && m_model.particularsComplete() &&
           m_model.hasVesselType();
}

bool WizardFlow::next()
{
    if (m_page == WizardPage::Totals)
        return false;
    if (m_page == WizardPage::VesselPart && !readyToLeaveFirstPage())
        return false;
    // Pages follow enum order, so +1 is the next page.
    goToPage(static_cast<WizardPage>(static_cast<int>(m_page) + 1));
    return true;
}

bool WizardFlow::back()
{
    if (m_page == WizardPage::VesselPart)
        return false;
    goToPage(static_cast<WizardPage>(static_cast<int>(m_page) - 1));
    return true;
}

void WizardFlow::goToPage(WizardPage page)
{
    // Re-entering the current page skips `leavePage` but still runs `enterPage`, which
    // recalculates.
    if (page == m_page) {
        enterPage(page);
        return;
    }
    leavePage(m_page);
    m_page = page;
    enterPage(page);
}

void WizardFlow::leavePage(WizardPage from)
{
    // Only the first page has exit work. Its inputs reach the model before any section is
    // calculated.
    if (from != WizardPage::VesselPart)
        return;
    m_debriefCaption = QStringLiteral("&Debrief");
    m_model.refreshInputValues();
    m_startEnabled = true;
}

void WizardFlow::enterPage(WizardPage to)
{
    if (to == WizardPage::VesselPart) {
        m_debriefCaption = QStringLiteral("&Tariffs");
        m_startEnabled = false;
        m_endEnabled = !m_model.profileLoaded;
        return;
    }
    if (to == WizardPage::Totals) {
        m_debriefCaption = QStringLiteral("&Print");
        m_endEnabled = false;
        // Nothing is calculated without a type and complete particulars, or while a profile is
        // loading.
        if (!m_model.hasVesselType() || !m_model.particularsComplete() || m_model.profileLoading)
            return;
        // An entry chosen to load is proposed for saving under its own name; otherwise a generated
        // name not yet in the folder is used.
        profileToSave = profileToLoad.trimmed().isEmpty() ? freeProposedName() : profileToLoad;
        exportFormat = m_model.settings().defaultExportFormat;
        m_model.calculateSlotsNotCalculated();
        m_model.refreshTotals();
        return;
    }
    m_debriefCaption = QStringLiteral("&Debrief");
    m_endEnabled = true;
    if (!m_model.hasVesselType() || !m_model.particularsComplete() || m_model.profileLoading)
        return;
    const int section = static_cast<int>(to) - 1;
    const int first = calc::firstSlotOf(section);
    m_model.calculateSlot(first);
    // Pilotage and TugsMooring each use two consecutive slots, and both are calculated.
    if (section == calc::section::Pilotage || section == calc::section::TugsMooring)
        m_model.calculateSlot(first + 1);
}

QString WizardFlow::proposedProfileName(const QDateTime& now) const
{
    const QString pattern = m_model.settings().uniqueIdPattern;
    const calc::CalcVariables& v = m_model.variables();
    QString name;
    if (!pattern.contains(QLatin1String("YYYY"))) {
        // Example: gt 12345.6, loa 180.2, tc 9.4 gives "12346.180.9".
        name =
            wholeNumber(v.gt) + QLatin1Char('.') + wholeNumber(v.loa) + QLatin1Char('.') + wholeNumber(v.tc);
    } else {
        QString datePattern = pattern;
        // ".TYPE" is dropped here because the type word is appended at the end.
        datePattern.remove(QLatin1String(".TYPE"), Qt::CaseInsensitive);
        QStringList parts;
        bool afterHour = false;
        for (const QString& token : datePattern.split(QLatin1Char('.'))) {
            const QString t = token.toUpper();
            if (t == QLatin1String("DD"))
                parts << now.toString(QStringLiteral("dd"));
            else if (t == QLatin1String("YYYY"))
                parts << now.toString(QStringLiteral("yyyy"));
            else if (t == QLatin1String("HH")) {
                parts << now.toString(QStringLiteral("HH"));
                afterHour = true;
            } else if (t == QLatin1String("MM"))
                parts << now.toString(afterHour ? QStringLiteral("mm") : QStringLiteral("MM"));
            else
                parts << token;
        }
        name = parts.join(QLatin1Char('.'));
    }
    const QString type = m_model.currentVesselType();
    const qsizetype blank = type.indexOf(QLatin1Char(' '));
    // Only the type's first word is used, e.g. "Bulk carrier" adds ".Bulk".
    return name + QLatin1Char('.') + (blank < 0 ? type : type.left(blank));
}

// The proposed name, told apart from every profile of the data folder: a new estimate never proposes to
// replace another vessel's profile.
QString WizardFlow::freeProposedName() const
{
    const QString name = proposedProfileName();
    QString free = name;
    // Tries " (2)" up to " (999)" and stops at the first name the hook does not report. If all are
    // taken, " (999)" is returned anyway. Without the hook, the plain name is returned.
    for (int n = 2; hooks.profileExists && hooks.profileExists(free) && n < 1000; ++n)
        free = name + QStringLiteral(" (%1)").arg(n);
    return free;
}

QStringList WizardFlow::inputsImage() const
{
    const EstimateModel& m = m_model;
    QStringList image{m.vesselName, m.cargoName, m.callPeriod, m.currentVesselType()};
    for (int f = 0; f < FieldCount; ++f)
        image << QString::number(m.field(static_cast<Field>(f)), 'g', 17);
    image << QString::number(int(m.bowThruster())) << QString::number(int(m.sternThruster()));
    for (int s = 0; s < calc::SlotCount; ++s) {
        image << m.usualList(s).tickedCodes().join(QLatin1Char(' '))
              << m.specialList(s).tickedCodes().join(QLatin1Char(' '));
    }
    for (calc::Movement movement : {calc::Movement::Incoming, calc::Movement::Outgoing}) {
        for (const QStringList& row : m.tugsGrid(movement).rows())
            image << row.join(QLatin1Char('\t'));
    }
    for (int s = 0; s < calc::SectionCount; ++s)
        image << QString::number(int(m.pays(s)));
    // The four counted flags are packed as bits, e.g. pilotage in plus tugs out gives 1 + 8 = 9.
    image << QString::number(int(m.pilotageInCounted) + 2 * int(m.pilotageOutCounted) +
                             4 * int(m.tugsInCounted) + 8 * int(m.tugsOutCounted))
          << QString::number(m.totals().adjustedAgencyFees(), 'g', 17);
    return image;
}

bool WizardFlow::finish()
{
    // A blank name only warns: the finish goes on without saving.
    if (profileToSave.trimmed().isEmpty()) {
        m_model.prompt().inform(MessageKind::Warning,
                                QStringLiteral("You have to name this profile before saving it !"));
    } else if (hooks.saveProfile && !hooks.saveProfile()) {
        // The save hook declined, so the wizard stays open with nothing exported or cleared.
        return false;
    }
    if (m_model.settings().exportOnFinish && hooks.exportProforma)
        hooks.exportProforma();
    // The agency fees are cleared after the save and export, so the next estimate does not carry
    // them.
    m_model.setSubtotal(calc::slot::AgencyFees, 0.0);
    m_model.setAdjustedAgencyFees(0.0);
    m_model.tariffsSaved = false;
    m_result = Result::Ok;
    return true;
}

void WizardFlow::cancel()
{
    m_model.clearVesselType();
    m_model.setCaption(QStringLiteral("Type: cancelled"));
    m_model.setSubtotal(calc::slot::AgencyFees, 0.0);
    m_model.setAdjustedAgencyFees(0.0);
    m_model.clearMarksAndCachedResults();
    savedProfilePath.clear();
    // Unlike `finish`, cancelling also drops the marks, cached results and last-calculated record.
    m_model.forgetLastCalculated();
    m_model.tariffsSaved = false;
    m_result = Result::Cancel;
}

void WizardFlow::debrief()
{
    // Copies the fees grid into the check lists' values.
    m_model.checkLists().copyValuesFrom(m_model.feesGrid());
}

} // namespace tarvex::wizard
