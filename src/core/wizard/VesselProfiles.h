#pragma once

#include "storage/IRecordFile.h"

#include <QStringList>

namespace tarvex::storage {
class FolderSnapshot;
} // namespace tarvex::storage

namespace tarvex::wizard {

class EstimateModel;
class TugsScenarios;
class WizardFlow;

// Vessel profiles: an estimate's inputs kept as "<name>.vdt" in the data folder, saved from the totals
// page or at Finish and loaded from "Reload profile:" or a file handed to the program.
class VesselProfiles final
{
public:
    VesselProfiles(EstimateModel& model, WizardFlow& flow, TugsScenarios& scenarios, QString folder,
                   storage::RecordFileFactory files);

    // Refills both profile boxes; the chosen entry to load stays only when it is still listed.
    void listVesselProfiles();
    // Lists the folder through `snapshot` (null: from the folder each time); it must outlive this.
    void useSnapshot(storage::FolderSnapshot* snapshot) { m_snapshot = snapshot; }
    const QStringList& entries() const { return m_entries; }
    QString pathOf(const QString& name) const;

    enum class SaveResult { Saved, NotSaved, Declined };
    // "&Save profile as": saves under the flow's `profileToSave`; a blank name gives a message. Another
    // profile of that name (not the one this estimate was loaded from or saved to) is replaced only when
    // the operator agrees; Declined when not, nothing being written.
    SaveResult saveProfile();
    // The operator chose an entry of "Reload profile:"; the empty entry loads nothing.
    void chooseProfileToLoad(const QString& entry);
    // Loads a profile file (a handed-over one may lie anywhere) over an estimate started afresh. False,
    // after one message and with the estimate left as it was, when the tariffs charge in another currency
    // than the settings' (every fee would fail and the profile's ticks be dropped).
    bool loadProfile(const QString& path);
    // Whether the data folder holds a profile of that name (letter case ignored).
    bool exists(const QString& name) const;

    // Whether the file opens as a keyed data file and holds a profile's version or vessel name record. A
    // load of any other file keeps every field as it is, so a caller that must tell the user asks first.
    static bool holdsProfile(const QString& path, const storage::RecordFileFactory& files);
    // What keeps the file from being read as a whole profile: its damage (`IRecordFile::damage`), or no
    // profile record at all. Empty for a whole profile.
    static QStringList profileProblems(const QString& path, const storage::RecordFileFactory& files);

private:
    void writeCallChoices(storage::IRecordFile& f) const;
    void readCallChoices(storage::IRecordFile& f);
    bool mayWrite(const QString& path, const QString& name) const;

    EstimateModel& m_model;
    WizardFlow& m_flow;
    TugsScenarios& m_scenarios;
    QString m_folder;
    storage::RecordFileFactory m_files;
    QStringList m_entries;
    storage::FolderSnapshot* m_snapshot = nullptr;
};

} // namespace tarvex::wizard
