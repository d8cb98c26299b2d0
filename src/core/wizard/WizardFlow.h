#pragma once

#include "common/Clock.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace tarvex::wizard {

class EstimateModel;

// The pages of the call wizard, in their order.
enum class WizardPage {
    VesselPart,
    PortAccess,
    Quay,
    Basin,
    Pilotage,
    TugsMooring,
    NavalAuth,
    SpecialCases,
    PortUtil,
    AgencyFees,
    Totals,
};
inline constexpr int WizardPageCount = 11;

// The wizard's life and moves over an estimate: showing, reset, page entry and exit, finish and cancel.
// What a window shows of the flow (the debrief button's caption, which buttons are enabled, the proposed
// profile name) is kept here for it to bind to.
class WizardFlow final
{
public:
    enum class Result { None, Ok, Cancel };

    explicit WizardFlow(EstimateModel& model);

    // Work done by others at the reset, finish and load: the profile and scenario lists, the profile
    // loader, the profile save and the export. Unset hooks do nothing.
    struct Hooks
    {
        std::function<void()> listProfilesAndScenarios;
        std::function<void(const QString& path)> loadHandedProfile;
        // Saves under `profileToSave`; false when the operator would rather give another name than replace
        // another profile (nothing was written).
        std::function<bool()> saveProfile;
        std::function<void()> exportProforma;
        // Whether the data folder holds a profile of that name.
        std::function<bool(const QString& name)> profileExists;
    };
    Hooks hooks;

    // Showing the wizard: section captions from the tariffs window's tabs (nine, may be empty), the
    // estimate cleared, then the reset.
    void show(const QStringList& sectionCaptions = {});
    void resetWizard();

    WizardPage page() const { return m_page; }
    // "&Next >": refused on the first page (silently) while the period, the particulars or the type are
    // missing. Returns whether the page changed.
    bool next();
    bool back();
    // Any other way to a page (start and end buttons, totals labels, a profile load).
    void goToPage(WizardPage page);
    static WizardPage pageOfSection(int section);

    // Texts and states the window binds to.
    QString debriefCaption() const { return m_debriefCaption; } // "&Tariffs", "&Debrief", "&Print"
    bool startPageEnabled() const { return m_startEnabled; }
    bool endPageEnabled() const { return m_endEnabled; }
    QString pageHeader(int section) const { return m_headers.at(static_cast<std::size_t>(section)); }

    // The profile name boxes: the entry chosen in "Reload profile:" and the name to save under.
    QString profileToLoad;
    QString profileToSave;
    int exportFormat = 0;
    // Path of a profile handed to the program (empty when none), and of the profile saved last.
    QString handedProfilePath;
    QString savedProfilePath;
    // The profile this estimate was loaded from or last saved to; empty for a new estimate. Saving over any
    // other profile asks first.
    QString estimateProfilePath;

    // Whether the operator's inputs (particulars, type, supplies, ticks, tugs, totals choices) changed since
    // the estimate was reset, loaded or saved.
    bool inputsUnsaved() const { return inputsImage() != m_savedInputs; }
    // The inputs as they are now count as saved (a reset, a profile load or save).
    void markInputsSaved() { m_savedInputs = inputsImage(); }

    // GT.LOA.TC.TYPE, or the date pattern of the settings, then "." and the type's first word.
    QString proposedProfileName(const QDateTime& now = Clock::now()) const;

    // Finish: false when the operator went back to the profile name rather than replace another profile;
    // the wizard then stays open.
    bool finish();
    void cancel();
    Result result() const { return m_result; }

    // The debrief command: the fees grid of the page calculated last copied into the value list.
    void debrief();

private:
    void leavePage(WizardPage from);
    void enterPage(WizardPage to);
    bool readyToLeaveFirstPage() const;
    QString freeProposedName() const;
    QStringList inputsImage() const;

    EstimateModel& m_model;
    WizardPage m_page = WizardPage::VesselPart;
    QString m_debriefCaption = QStringLiteral("&Tariffs");
    bool m_startEnabled = false;
    bool m_endEnabled = true;
    std::array<QString, 9> m_headers;
    Result m_result = Result::None;
    QStringList m_savedInputs;
};

} // namespace tarvex::wizard
