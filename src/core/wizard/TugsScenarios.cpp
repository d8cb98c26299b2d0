/*
 * Loads and saves tug scenarios, each a record file "<name>.tdt" in the folder that holds a
 * version record and a grid under the xsgTugs key. Scenarios move into or out of the model's tugs
 * grid for whichever movement the model has chosen. The model's box text names the scenario;
 * choose, scenarioBoxChanged and the select methods resolve it against m_entries and call load.
 * load reads through the snapshot when one is set, otherwise straight from the file. Saves drop
 * empty rows, write the file, name the scenario for the movement and relist the entries.
 */
#include "TugsScenarios.h"

#include "calc/TextGrid.h"
#include "storage/FolderEntries.h"
#include "storage/FolderSnapshot.h"
#include "wizard/EstimateModel.h"

#include "calc/CalcText.h"
#include "common/UserPrompt.h"

#include <QDir>
#include <QFileInfo>

namespace tarvex::wizard {
namespace {

// The grid's record key in every scenario file; load, holdsOtherTugs and writeScenarioFile all
// read or write it.
const QString GridKey = QStringLiteral("xsgTugs");

// The grid's defined content, written back after a failed load.
void writeDefinedContent(calc::TextGrid& grid, calc::Movement m)
{
    const QStringList titles{QStringLiteral("Hours"), QStringLiteral("Minutes"), QStringLiteral("HP"),
                             QStringLiteral("Lines")};
    // Incoming gets two fixed rows that differ only in the last cell; outgoing gets two rows of
    // four "0" cells.
    const QStringList rows[2] = {
        m == calc::Movement::Incoming ? QStringList{QStringLiteral("1"), QStringLiteral("60"),
                                                    QStringLiteral("1200"), QStringLiteral("1")}
                                      : QStringList(4, QStringLiteral("0")),
        m == calc::Movement::Incoming ? QStringList{QStringLiteral("1"), QStringLiteral("60"),
                                                    QStringLiteral("1200"), QStringLiteral("0")}
                                      : QStringList(4, QStringLiteral("0"))};
    // The grid only grows: a 5×2 grid becomes 5×3, so a fifth column keeps its cells and only the
    // first four columns of rows 0–2 are overwritten.
    if (grid.columnCount() < 4 || grid.rowCount() < 3)
        grid.resize(std::max(grid.columnCount(), 4), std::max(grid.rowCount(), 3));
    for (int c = 0; c < 4; ++c) {
        grid.setCell(c, 0, titles.at(c));
        grid.setCell(c, 1, rows[0].at(c));
        grid.setCell(c, 2, rows[1].at(c));
    }
}

} // namespace

TugsScenarios::TugsScenarios(EstimateModel& model, QString folder, storage::RecordFileFactory files)
    : m_model(model), m_folder(std::move(folder)), m_files(std::move(files))
{
    // A single empty entry until listTugsScenarios fills the list from the folder.
    m_entries = QStringList{QString()};
}

QString TugsScenarios::pathOf(const QString& name) const
{
    return QDir(m_folder).filePath(name + QLatin1String(".tdt"));
}

void TugsScenarios::listTugsScenarios()
{
    m_entries = m_snapshot ? m_snapshot->entries(m_folder, QStringLiteral(".tdt"))
                           : storage::FolderEntries::list(m_folder, QStringLiteral(".tdt"));
}

void TugsScenarios::choose(const QString& entry)
{
    m_model.scenarioBoxText = entry;
    scenarioBoxChanged();
}

void TugsScenarios::scenarioBoxChanged()
{
    const QString text = m_model.scenarioBoxText;
    // An empty text passes this check and is resolved by entryFor; a typed text that names no
    // entry loads nothing.
    if (!text.isEmpty() && !storage::FolderEntries::containsName(m_entries, text))
        return;
    const QString entry = storage::FolderEntries::entryFor(m_entries, text).trimmed();
    if (entry.isEmpty())
        return;
    load(entry);
}

void TugsScenarios::load(const QString& entry)
{
    const calc::Movement m = m_model.tugsMovement();
    calc::TextGrid& grid = m_model.tugsGrid(m);
    // Each call opens the file afresh; got.grid starts as a copy of the shown grid, and loadGrid
    // is not tried on a damaged file.
    const auto read = [&] {
        storage::FolderSnapshot::GridFile got;
        auto file = m_files();
        file->open(pathOf(entry));
        file->readString(QStringLiteral("TugsScenario"), QStringLiteral("FileVersion"), QStringLiteral("0"));
        got.grid = grid;
        // A damaged file (cut short, say) is not taken for a scenario with fewer tugs.
        got.damage = file->damage();
        got.loaded = got.damage.isEmpty() && file->loadGrid(GridKey, got.grid);
        file->close();
        return got;
    };
    // With a snapshot, the file is read only through gridFile, which is handed the path, the
    // grid's column count and read; without one, read runs at once and loaded refers to fresh.
    const storage::FolderSnapshot::GridFile fresh = m_snapshot ? storage::FolderSnapshot::GridFile{} : read();
    const storage::FolderSnapshot::GridFile& loaded =
        m_snapshot ? m_snapshot->gridFile(pathOf(entry), grid.columnCount(), read) : fresh;
    // Set before the outcome is known, so a failed load still names this scenario for the
    // movement.
    m_model.setScenarioName(m, m_model.scenarioBoxText);
    if (!loaded.loaded) {
        QStringList damage = loaded.damage;
        // A file with no damage whose grid key is missing gets this single problem text.
        if (damage.isEmpty())
            damage << QStringLiteral("no grid ") + GridKey;
        for (const QString& problem : std::as_const(damage))
            m_problems << QStringLiteral("tugs scenario %1: %2").arg(entry, problem);
        UserMessage msg;
        msg.kind = MessageKind::Error;
        msg.text =
            GridKey + QLatin1String("\r\nstored datafile is corrupted\r\nor its format does not match !\r\n");
        msg.buttons = DialogButton::Abort | DialogButton::Ignore;
        // The answer is not looked at: the grid is overwritten with the defined content either
        // way.
        m_model.prompt().ask(msg);
        writeDefinedContent(grid, m);
        return;
    }
    grid = loaded.grid;
    grid.deleteEmptyRows();
    m_model.tugsGridChanged(m);
}

void TugsScenarios::selectTugsScenario(const QString& name)
{
    if (!storage::FolderEntries::containsName(m_entries, name))
        return;
    m_model.scenarioBoxText = name;
    // The box text becomes the name as given, then the matching entry, trimmed, is loaded.
    load(storage::FolderEntries::entryFor(m_entries, name).trimmed());
}

void TugsScenarios::selectForMovement(const QString& name, calc::Movement movement)
{
    if (!storage::FolderEntries::containsName(m_entries, name))
        return;
    // Choosing the movement makes load fill that movement's grid; Incoming is chosen afterwards,
    // whichever movement was chosen before.
    m_model.chooseTugsMovement(movement);
    selectTugsScenario(name);
    m_model.chooseTugsMovement(calc::Movement::Incoming);
}

void TugsScenarios::saveTugsScenario()
{
    const QString name = m_model.scenarioBoxText;
    // A blank or whitespace-only box saves nothing.
    if (name.trimmed().isEmpty())
        return;
    const calc::Movement m = m_model.tugsMovement();
    calc::TextGrid& grid = m_model.tugsGrid(m);
    // Empty rows are dropped from the model's grid itself, not from a copy, so the shown grid
    // changes too.
    grid.deleteEmptyRows();
    auto file = m_files();
    writeScenarioFile(*file, pathOf(name), grid);
    m_model.setScenarioName(m, name);
    listTugsScenarios();
}

QString TugsScenarios::changeSharedQuestion(const QString& name, calc::Movement movement)
{
    return QStringLiteral("The tugs scenario \"%1\" may be used by other calls, and the %2 tugs of this call "
                          "differ from it.\r\n\r\nDo you want to change the scenario file ?")
        .arg(name,
             movement == calc::Movement::Incoming ? QStringLiteral("incoming") : QStringLiteral("outgoing"));
}

// Tug rows compare by their numbers ("1" and "1.00" are the same hours), after the empty rows are dropped.
bool TugsScenarios::holdsOtherTugs(const QString& path, const calc::TextGrid& grid) const
{
    auto file = m_files();
    file->open(path);
    calc::TextGrid stored = grid;
    // A damaged file, or one whose grid fails to load, returns true below and counts as holding
    // other tugs.
    const bool ok = file->damage().isEmpty() && file->loadGrid(GridKey, stored);
    file->close();
    if (!ok)
        return true;
    stored.deleteEmptyRows();
    // Only the stored grid is cleaned here; the callers drop the empty rows of grid first.
    if (stored.rowCount() != grid.rowCount())
        return true;
    // Row 0, the titles, is skipped. Columns run to the wider grid, so an extra numeric column
    // counts as a difference, while "1" against "1.00" reads as the same number.
    for (int r = 1; r < grid.rowCount(); ++r) {
        for (int c = 0; c < std::max(grid.columnCount(), stored.columnCount()); ++c) {
            if (calc::text::readNumber(stored.cell(c, r)) != calc::text::readNumber(grid.cell(c, r)))
                return true;
        }
    }
    return false;
}

void TugsScenarios::saveWithProfile()
{
    const QString name = m_model.scenarioBoxText;
    if (name.trimmed().isEmpty())
        return;
    const calc::Movement m = m_model.tugsMovement();
    calc::TextGrid& grid = m_model.tugsGrid(m);
    grid.deleteEmptyRows();
    const QString path = pathOf(name);
    // A new file is written without asking; an existing file holding the same tugs is not
    // rewritten, only named for the movement.
    if (QFileInfo::exists(path)) {
        if (!holdsOtherTugs(path, grid)) {
            m_model.setScenarioName(m, name);
            return;
        }
        // No is the default; declining leaves both the file and the movement's scenario name as
        // they were.
        if (m_model.prompt().confirm(changeSharedQuestion(name, m), DialogButton::Yes | DialogButton::No,
                                     DialogButton::No) != DialogButton::Yes)
            return;
    }
    saveTugsScenario();
}

bool TugsScenarios::writeScenarioFile(storage::IRecordFile& file, const QString& path,
                                      const calc::TextGrid& grid)
{
    file.open(path);
    file.writeString(QStringLiteral("TugsScenario"), QStringLiteral("FileVersion"), QStringLiteral("1.00"));
    // close runs even when saveGrid failed; true needs both to succeed.
    const bool saved = file.saveGrid(GridKey, grid);
    return file.close() && saved;
}

void TugsScenarios::saveClicked()
{
    const calc::Movement m = m_model.tugsMovement();
    const calc::Movement other =
        m == calc::Movement::Incoming ? calc::Movement::Outgoing : calc::Movement::Incoming;
    const QString text = m_model.scenarioBoxText;
    // Example: incoming is shown, the box says "T2" and outgoing is already named "T2", so the
    // operator is asked before saving.
    if (text == m_model.scenarioName(other)) {
        UserMessage msg;
        msg.kind = MessageKind::Confirmation;
        msg.style = BoxStyle::ProgramBox;
        msg.buttons = DialogButton::Yes | DialogButton::No;
        msg.defaultButton = DialogButton::No;
        msg.text = QLatin1String("        The same tugs scenario name is used for\r\n      both INCOMING and "
                                 "OUTGOING situations !\r\n         ") +
                   text + QLatin1String("\r\n\r\n") + QLatin1String("Confirm by pressing:\r\n") +
                   QLatin1String(" <YES> if you want to save the scenario's changes;\r\n") +
                   QLatin1String(" <NO>   if you want to review or rename it.\r\n");
        if (m_model.prompt().ask(msg) == DialogButton::No)
            return;
        // On Yes, the other movement's grid becomes a copy of the shown one, so both movements
        // match the file about to be written.
        m_model.tugsGrid(other) = m_model.tugsGrid(m);
    }
    saveTugsScenario();
}

void TugsScenarios::resetClicked()
{
    m_model.scenarioBoxText.clear();
    m_model.resetTugsGrid();
}

} // namespace tarvex::wizard
