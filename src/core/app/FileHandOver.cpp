#include "FileHandOver.h"

namespace tarvex::app {

FileHandOver::Decision FileHandOver::ProcessParams(const QStringList& arguments,
                                                   const QString& currentTariffsPath, bool wizardVisible)
{
    if (PendingFile.isEmpty() && !arguments.isEmpty())
        PendingFile = arguments.first();
    if (PendingFile.isEmpty())
        return {};
    m_lastHandedBefore = LastHandedFile;
    m_profileBefore = ProfileToOpen;
    LastHandedFile = PendingFile;
    const QString lower = PendingFile.toLower();
    if (lower.endsWith(QLatin1String(".vdt"))) {
        // Handing the same profile twice does nothing only while the wizard is still open on it: a profile
        // handed again after its wizard was closed opens the wizard again.
        if (wizardVisible && ProfileToOpen == PendingFile)
            return {};
        ProfileToOpen = PendingFile;
        return {wizardVisible ? Action::ResetWizard : Action::ShowWizard, ProfileToOpen};
    }
    if (lower.endsWith(QLatin1String(".trf")) && currentTariffsPath != PendingFile)
        return {Action::LoadTariffs, PendingFile, wizardVisible};
    return {};
}

void FileHandOver::decline()
{
    LastHandedFile = m_lastHandedBefore;
    ProfileToOpen = m_profileBefore;
}

} // namespace tarvex::app
