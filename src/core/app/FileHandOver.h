#pragma once

#include <QString>
#include <QStringList>

namespace tarvex::app {

// What the program does with a file handed to it (the first start parameter, a second start, a recent file
// picked from the menu): the decisions of the parameter processing, so that the single-instance and window
// code only forward and carry them out.
class FileHandOver final
{
public:
    QString PendingFile;    // the file handed over and not yet processed
    QString LastHandedFile; // the file processed last
    QString ProfileToOpen;  // the vessel profile the call wizard loads when it starts or resets

    enum class Action {
        None,
        ShowWizard,  // show the call wizard modally on `path` (ProfileToOpen)
        ResetWizard, // reset the visible call wizard onto `path` and bring it to the front
        LoadTariffs, // make `path` the current tariffs file and load it
    };
    struct Decision
    {
        Action action = Action::None;
        QString path;
        // With LoadTariffs: the visible wizard is reset afterwards (onto ProfileToOpen) to reread the
        // tariffs.
        bool resetWizard = false;

        // Whether carrying it out replaces the call shown in the wizard.
        bool replacesCall() const
        {
            return action == Action::ResetWizard || (action == Action::LoadTariffs && resetWizard);
        }
    };

    // `arguments` are this instance's start parameters (after the program's path); the first one is taken
    // when nothing is pending. Paths compare exactly, letter case significant.
    //
    // A ".vdt" opens the wizard on that profile; while the wizard is visible it is reset onto the profile,
    // unless it is already open on that very profile. A ".trf" becomes the current tariffs file unless it is
    // already. Any other file does nothing.
    Decision ProcessParams(const QStringList& arguments, const QString& currentTariffsPath,
                           bool wizardVisible);

    // The operator kept the call the wizard shows: the last decision is not carried out, and handing the same
    // file again asks again.
    void decline();

    // "Calculate D/A": the wizard starts without a profile.
    void newEstimate() { ProfileToOpen.clear(); }

private:
    // LastHandedFile and ProfileToOpen before the last decision.
    QString m_lastHandedBefore;
    QString m_profileBefore;
};

} // namespace tarvex::app
