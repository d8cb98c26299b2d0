#pragma once

#include <QString>
#include <QStringList>

namespace tarvex::calc {

// What the program does with a file handed to it (first parameter, a second start, a recent file): the
// decisions of the parameter processing, so that the single-instance and window code only forward.
class FileHandOver final
{
public:
    QString PendingFile;    // the file handed over and not yet processed
    QString LastHandedFile; // the file processed last
    QString ProfileToOpen;  // the vessel profile the call wizard loads when it starts or resets

    enum class Action {
        None,
        OpenProfile, // show the call wizard on ProfileToOpen, or reset it onto it when it is visible
        LoadTariffs, // make `path` the current tariffs file, load it, and reset a visible wizard
    };
    struct Decision
    {
        Action action = Action::None;
        QString path;
    };

    // `arguments` are this instance's command-line parameters (after the program's path). Handing the same
    // file twice in a row does nothing; so does a file of another kind, or the tariffs file already current.
    Decision ProcessParams(const QStringList& arguments, const QString& currentTariffsPath);

    // "Calculate D/A": the wizard starts without a profile.
    void newEstimate() { ProfileToOpen.clear(); }
};

} // namespace tarvex::calc
