/*
 * Drives a page-by-page estimate wizard over an EstimateModel. show sets the section captions and
 * clears the vessel and call data, then resetWizard returns to the vessel page. next and back move
 * one page at a time through goToPage, which runs leavePage on the old page and enterPage on the
 * new one. enterPage sets the button caption and flags. When a vessel type is set, the particulars
 * are complete and no profile is loading, it also calculates the entered section's slots or
 * refreshes the totals. finish and cancel end a run with Result::Ok or Result::Cancel; optional
 * hooks list, load, save and export profiles.
 */
#include "WizardFlow.h"

#include "EstimateModel.h"
#include "FeeCalculator.h"

#include "common/UserPrompt.h"

#include <cmath>

namespace tarvex::calc {
namespace {

// Captions of the nine sections, in section order, used until show passes others.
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
    // Rounds to the nearest whole number in the current rounding mode; by default ties go to even,
    // so 12.5 gives "12" and 13.5 gives "14".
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
    // Section s is page s + 1; enterPage turns a page back into its section with to - 1.
    return static_cast<WizardPage>(section + 1);
}

void WizardFlow::show(const QStringList& sectionCaptions)
{
    // Only the first nine captions are used; a shorter list leaves the remaining headers as they
    // were.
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
    // When the wizard is already on the vessel page, this only re-enters it; from any other page,
    // that page is left first.
    goToPage(WizardPage::VesselPart);
    m_model.resetParticulars();
    for (int s = 0; s < SlotCount; ++s)
        m_model.setSubtotal(s, 0.0);
    m_model.setAdjustedAgencyFees(0.0);
    m_model.setScenarioName(Movement::Incoming, QString());
    m_model.setScenarioName(Movement::Outgoing, QString());
    m_model.resetTugsGrid();
    if (hooks.listProfilesAndScenarios)
        hooks.listProfilesAndScenarios();
    // The refilled list has no item ticked, so no type is current any more.
    m_model.clearVesselType();
    m_model.refillVesselTypes();
    // The handed profile is loaded last, after the type list has been refilled, and only when a
    // load hook is set.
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
    // Totals is the last page, so next goes no further.
    if (m_page == WizardPage::Totals)
        return false;
    // Only the first page is gated; any later page moves on unconditionally.
    if (m_page == WizardPage::VesselPart && !readyToLeaveFirstPage())
        return false;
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
    // Re-entering the current page reruns enterPage without leavePage, so the first page's input
    // values are not refreshed.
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
        // The end button is offered on the first page only while no profile is loaded.
        m_endEnabled = !m_model.profileLoaded;
        return;
    }
    if (to == WizardPage::Totals) {
        m_debriefCaption = QStringLiteral("&Print");
        m_endEnabled = false;
        // The caption and flag are set even when the totals are skipped.
        if (!m_model.hasVesselType() || !m_model.particularsComplete() || m_model.profileLoading)
            return;
        // A non-blank name to load wins; otherwise a name is proposed from the vessel's figures or
        // the date pattern.
        profileToSave = profileToLoad.trimmed().isEmpty() ? proposedProfileName() : profileToLoad;
        exportFormat = m_model.settings().defaultExportFormat;
        m_model.refreshTotals();
        return;
    }
    m_debriefCaption = QStringLiteral("&Debrief");
    m_endEnabled = true;
    if (!m_model.hasVesselType() || !m_model.particularsComplete() || m_model.profileLoading)
        return;
    // For example, page 4 is section 3. Pilotage and TugsMooring each fill two slots, the first
    // and the next.
    const int section = static_cast<int>(to) - 1;
    const int first = firstSlotOf(section);
    m_model.calculateSlot(first);
    if (section == section::Pilotage || section == section::TugsMooring)
        m_model.calculateSlot(first + 1);
}

QString WizardFlow::proposedProfileName(const QDateTime& now) const
{
    const QString pattern = m_model.settings().uniqueIdPattern;
    const CalcVariables& v = m_model.variables();
    QString name;
    // Without "YYYY" the name is gt.loa.tc rounded; for example, gt 12000.4, loa 180.6 and tc 9.5
    // give "12000.181.10".
    if (!pattern.contains(QLatin1String("YYYY"))) {
        name =
            wholeNumber(v.gt) + QLatin1Char('.') + wholeNumber(v.loa) + QLatin1Char('.') + wholeNumber(v.tc);
    } else {
        QString datePattern = pattern;
        // ".TYPE" in any case is dropped because the type is always appended at the end.
        datePattern.remove(QLatin1String(".TYPE"), Qt::CaseInsensitive);
        QStringList parts;
        bool afterHour = false;
        // Tokens match in upper case, and any other token is kept as written. "MM" means month
        // until "HH" has been seen and minutes after it, so "DD.MM.YYYY.HH.MM" gives day, month,
        // year, hour, minutes.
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
    // Only the type's first word is appended: "Tanker (LPG) <mer>" adds "Tanker". An empty type
    // leaves the name ending in '.'.
    return name + QLatin1Char('.') + (blank < 0 ? type : type.left(blank));
}

void WizardFlow::finish()
{
    // A blank name only warns: the export and the reset below still run, and the result is still
    // Ok.
    if (profileToSave.trimmed().isEmpty()) {
        m_model.prompt().inform(MessageKind::Warning,
                                QStringLiteral("You have to name this profile before saving it !"));
    } else if (hooks.saveProfile) {
        hooks.saveProfile();
    }
    if (m_model.settings().exportOnFinish && hooks.exportProforma)
        hooks.exportProforma();
    m_model.setSubtotal(slot::AgencyFees, 0.0);
    m_model.setAdjustedAgencyFees(0.0);
    m_model.tariffsSaved = false;
    m_result = Result::Ok;
}

void WizardFlow::cancel()
{
    m_model.clearVesselType();
    m_model.setCaption(QStringLiteral("Type: cancelled"));
    m_model.setSubtotal(slot::AgencyFees, 0.0);
    m_model.setAdjustedAgencyFees(0.0);
    m_model.clearMarksAndCachedResults();
    // Unlike finish, cancel also forgets the saved profile path and the last calculation.
    savedProfilePath.clear();
    m_model.forgetLastCalculated();
    m_model.tariffsSaved = false;
    m_result = Result::Cancel;
}

void WizardFlow::debrief()
{
    // Copies the fee grid's values into the check lists.
    m_model.checkLists().copyValuesFrom(m_model.feesGrid());
}

} // namespace tarvex::calc
