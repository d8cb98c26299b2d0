#pragma once

#include "EstimateModel.h"
#include "WizardFlow.h"
#include "storage/IRecordFile.h"
#include "wizard/TugsScenarios.h"
#include "wizard/VesselProfiles.h"

#include <QString>

namespace tarvex::wizard {

// The call wizard's core: the estimate, its flow, its tugs scenarios and its vessel profiles, wired
// together over one data folder. The window and the command line drive it.
class CallWizard final
{
public:
    CallWizard(const EstimateModel::Services& services, EstimateSettings settings, const QString& dataFolder,
               storage::RecordFileFactory files);
    CallWizard(const CallWizard&) = delete;
    CallWizard& operator=(const CallWizard&) = delete;

    EstimateModel& model() { return m_model; }
    WizardFlow& flow() { return m_flow; }
    TugsScenarios& scenarios() { return m_scenarios; }
    VesselProfiles& profiles() { return m_profiles; }

    // Lists the data folder and reads its scenario files through `snapshot` (the calls of one matrix
    // worker share one); it must outlive the wizard.
    void useFolderSnapshot(storage::FolderSnapshot* snapshot)
    {
        m_scenarios.useSnapshot(snapshot);
        m_profiles.useSnapshot(snapshot);
    }
    // "Calculate D/A": the marks emptied, the wizard shown without a profile (`profileToOpen` empty) or on
    // the profile handed over.
    void start(const QString& profileToOpen = {}, const QStringList& sectionCaptions = {});
    // A profile handed over while the wizard is visible: the wizard is reset onto it.
    void resetOnto(const QString& profileToOpen);
    // After the wizard closed: the profile to add to the recent files (empty unless it closed with OK
    // and a profile was saved).
    QString profileForRecentFiles() const;

private:
    EstimateModel m_model;
    WizardFlow m_flow;
    TugsScenarios m_scenarios;
    VesselProfiles m_profiles;
};

} // namespace tarvex::wizard
