/*
 * Builds the estimate model, its flow, its tugs scenarios and its vessel profiles over one data
 * folder, and connects them through callbacks. The flow lists, loads, saves and checks profiles
 * through hooks that call the profiles and scenarios. The model selects tugs scenarios through a
 * hook into the scenarios. The members are built in the order model, flow, scenarios, profiles,
 * because each later one takes the earlier ones. The hooks capture `this`, and the class cannot be
 * copied.
 */
#include "CallWizard.h"

namespace tarvex::wizard {

CallWizard::CallWizard(const EstimateModel::Services& services, EstimateSettings settings,
                       const QString& dataFolder, storage::RecordFileFactory files)
    : m_model(services, std::move(settings)), m_flow(m_model), m_scenarios(m_model, dataFolder, files),
      m_profiles(m_model, m_flow, m_scenarios, dataFolder, files)
{
    m_model.selectTugsScenario = [this](const QString& name, calc::Movement m) {
        m_scenarios.selectForMovement(name, m);
    };
    m_flow.hooks.listProfilesAndScenarios = [this] {
        m_profiles.listVesselProfiles();
        m_scenarios.listTugsScenarios();
    };
    m_flow.hooks.loadHandedProfile = [this](const QString& path) { m_profiles.loadProfile(path); };
    m_flow.hooks.saveProfile = [this] {
        // Any save result other than Declined counts as done for the flow.
        return m_profiles.saveProfile() != VesselProfiles::SaveResult::Declined;
    };
    m_flow.hooks.profileExists = [this](const QString& name) { return m_profiles.exists(name); };
}

void CallWizard::start(const QString& profileToOpen, const QStringList& sectionCaptions)
{
    // Marks and cached script results from an earlier run are dropped before the flow shows.
    m_model.clearMarksAndCachedResults();
    m_flow.handedProfilePath = profileToOpen;
    m_flow.show(sectionCaptions);
}

void CallWizard::resetOnto(const QString& profileToOpen)
{
    m_flow.handedProfilePath = profileToOpen;
    m_flow.resetWizard();
}

QString CallWizard::profileForRecentFiles() const
{
    // The saved path is offered only when the flow closed with Ok. Any other result gives an empty
    // string.
    return m_flow.result() == WizardFlow::Result::Ok ? m_flow.savedProfilePath : QString();
}

} // namespace tarvex::wizard
