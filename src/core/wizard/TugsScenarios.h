#pragma once

#include "calc/Sections.h"
#include "storage/IRecordFile.h"

#include <QStringList>

namespace tarvex::storage {
class FolderSnapshot;
} // namespace tarvex::storage
namespace tarvex::calc {
class TextGrid;
} // namespace tarvex::calc

namespace tarvex::wizard {

class EstimateModel;

// Named sets of tug rows kept as "<name>.tdt" in the data folder, loaded into and saved from the tugs grid
// of the movement chosen on the tugs and mooring page. The scenario box's text is the model's
// `scenarioBoxText`.
class TugsScenarios final
{
public:
    TugsScenarios(EstimateModel& model, QString folder, storage::RecordFileFactory files);

    // Lists the folder and reads the scenario files through `snapshot` (null: from the folder each time);
    // it must outlive this.
    void useSnapshot(storage::FolderSnapshot* snapshot) { m_snapshot = snapshot; }
    // Refills the box's entries from the folder; the box's text is kept.
    void listTugsScenarios();
    const QStringList& entries() const { return m_entries; }
    QString pathOf(const QString& name) const;

    // The operator chose an entry of the box: its text becomes the entry and the scenario is loaded.
    void choose(const QString& entry);
    // The box's change event: loads the entry the text names; a typed text that is not an entry loads
    // nothing.
    void scenarioBoxChanged();
    // Chooses and loads the scenario of that name into the chosen movement's grid; a blank or unknown name
    // does nothing.
    void selectTugsScenario(const QString& name);
    // Loads `name` into the given movement's grid (a scenario named by a tariff's remark); the incoming
    // movement is chosen afterwards.
    void selectForMovement(const QString& name, calc::Movement movement);

    // "&Save": asks before saving under the name the other movement uses (Yes copies the shown grid into
    // the other movement's grid first; No saves nothing).
    void saveClicked();
    // Saves the shown grid under the box's text; a blank box does nothing.
    void saveTugsScenario();
    // The scenario save of a vessel profile: as `saveTugsScenario`, but a scenario file that holds other
    // tugs than the shown grid (other calls may use it) is changed only when the operator agrees; on No
    // it stays as it is.
    void saveWithProfile();
    // "The tugs scenario ... may be used by other calls ..." asked by `saveWithProfile`.
    static QString changeSharedQuestion(const QString& name, calc::Movement movement);
    // "&Reset": the box emptied, the shown grid set to zeros; the scenario names stay.
    void resetClicked();

    // What was wrong with the scenario files that failed to load, one text per problem, in load order
    // ("tugs scenario T2in: no grid xsgTugs"). The windows show the load's message instead.
    const QStringList& problems() const { return m_problems; }

    // Writes a scenario file: its version record and the grid (title row first, one row per tug). False when
    // the file could not be written.
    static bool writeScenarioFile(storage::IRecordFile& file, const QString& path,
                                  const calc::TextGrid& grid);

private:
    void load(const QString& entry);
    // Whether the scenario file holds a grid of other tugs than `grid` (a damaged or gridless file does).
    bool holdsOtherTugs(const QString& path, const calc::TextGrid& grid) const;

    EstimateModel& m_model;
    QString m_folder;
    storage::RecordFileFactory m_files;
    QStringList m_entries;
    QStringList m_problems;
    storage::FolderSnapshot* m_snapshot = nullptr;
};

} // namespace tarvex::wizard
