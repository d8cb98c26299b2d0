#pragma once

#include "common/DateFormat.h"
#include "common/RegionalSettings.h"
#include "datafile/TXSGDatafile.h"
#include "datafile/TXStringGrid.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

namespace tarvex {
class UserPrompt;
namespace settings {
class SettingsModel;
}
} // namespace tarvex

namespace tarvex::tariffs {

// The tariffs in memory for the program's whole life: the nine section grids, the scripts grid, the subject
// of the tariffs, and the file they come from. Every other part of the program reads and writes these grids.
//
// `LoadTariffsFile` replaces everything from `CurrentTariffsPath`; `SaveTariffsFile` writes it back, asking
// first (unless `ForceSave` is set) when there are unsaved changes. Questions go through the UserPrompt.
//
// A user's edit of a cell (`TXStringGrid::EditCell`, also a replace) marks the tariffs modified; when it
// changes the Code of a row whose Tariff is exactly "SCRIPT", the script stored under the old code takes
// the new one.
class TariffsBook final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TariffsBook)

public:
    static constexpr int SectionCount = 9;

    // The prompt must outlive the book.
    explicit TariffsBook(UserPrompt& prompt, QObject* parent = nullptr);
    ~TariffsBook() override;

    // The section grid whose Tag is `tag` (0 Port Access .. 8 Agency).
    TXStringGrid& sectionGrid(int tag) { return *m_sections.at(static_cast<size_t>(tag)); }
    const TXStringGrid& sectionGrid(int tag) const { return *m_sections.at(static_cast<size_t>(tag)); }
    // The section grid named `name` ("xsgQuay"), or nullptr.
    TXStringGrid* sectionGridByName(const QString& name);
    TXStringGrid& xsgScripts() { return *m_scripts; }
    const TXStringGrid& xsgScripts() const { return *m_scripts; }
    TXSGDatafile& TariffsFile() { return *m_file; }

    // The subject of the tariffs (`cbxSubjOpName`, `efSubjName`); a change marks the tariffs modified.
    QString subjectOperation() const { return m_subjectOperation; }
    void setSubjectOperation(const QString& text);
    QString subjectName() const { return m_subjectName; }
    void setSubjectName(const QString& text);
    // "calling the port", "passing trough", "operate within".
    static QStringList subjectOperationItems();

    QString CurrentTariffsPath() const { return m_currentTariffsPath; }
    void setCurrentTariffsPath(const QString& path) { m_currentTariffsPath = path; }
    bool TariffsModified() const { return m_modified; }
    void setTariffsModified(bool modified);
    bool ForceSave() const { return m_forceSave; }
    void setForceSave(bool force) { m_forceSave = force; }

    // The regional settings the tariffs are shown and estimated in: numbers in the grids, the validity dates
    // (a file stored with another date format is converted at load). The machine's until set; every grid
    // takes them, and they apply from the next load on.
    const RegionalSettings& regional() const { return m_regional; }
    void setRegional(const RegionalSettings& regional);

    // The settings read at load (column fitting, auto-save interval); without them the defaults apply.
    void setSettings(const settings::SettingsModel* settings) { m_settings = settings; }

    // True when the file opened and every section grid and the scripts grid loaded whole; false when one
    // did not (the file vanished meanwhile, a record is missing or damaged), after the usual messages.
    bool LoadTariffsFile();
    // True when the file was written. False when the user declined, the file is read-only (the unsaved
    // state is then dropped) or writing failed (an error is shown and the changes stay unsaved).
    bool SaveTariffsFile();
    // Rewrites the validity cells of every section from the stored format into `target`. Returns false
    // (after one message) when some date could not be converted; the dates after it are left as they are.
    bool ConvertValidityDates(QChar storedSeparator, const QString& storedFormat, const DateFormat& target);
    // What keeps the file at `path` from being read as a whole tariffs file: a damaged structure, a section
    // grid or the scripts grid missing or without its CRC record, a CRC that does not match. Empty for a
    // whole file. Readers that must not estimate from a damaged file (the command line) check this first.
    static QStringList fileProblems(const QString& path);

    // The data rows of the nine section grids (an empty grid counts its one empty row).
    int CountTariffRows() const;

    // "Tariffs sections - Default.trf".
    QString caption() const;
    static QString baseCaption() { return QStringLiteral("Tariffs sections"); }
    // The auto-save warning: interval in milliseconds and whether the settings switch it on.
    int autoSaveIntervalMs() const;
    bool autoSaveWarningOn() const;

    // The "Vessel type" cells of every section grid, one list per section in section order.
    QList<QStringList> vesselTypeCells() const;
    // Fills the vessel type drop-down of every section grid (an empty line first).
    void setVesselTypeChoices(const QStringList& shownTypes);
    // Sets the default widths of columns 1 to 9 and their fitting to content.
    void applyDefaultColumnWidths(bool autoSize);

    // Sorts a section grid's data rows by Code (case significant, machine collation, empty codes last).
    static void sortByCode(TXStringGrid& grid);

    // The messages this class shows, written once.
    static QString saveQuestion();
    static QString conversionFailedMessage();

Q_SIGNALS:
    void modifiedChanged(bool modified);
    // After every load: the windows refresh their caption, status bar and auto-save timer.
    void tariffsLoaded();
    // After every save, also one that wrote nothing to a read-only file.
    void tariffsSaved();

private:
    void setUpSectionGrid(TXStringGrid& grid);
    void markModified() { setTariffsModified(true); }
    void codeEdited(const TXStringGrid& grid, int col, int row);
    bool writeFile();

    UserPrompt& m_prompt;
    const settings::SettingsModel* m_settings = nullptr;
    RegionalSettings m_regional = RegionalSettings::machine();
    TXSGDatafile* m_file;
    std::array<TXStringGrid*, SectionCount> m_sections{};
    TXStringGrid* m_scripts;
    QString m_subjectOperation = QStringLiteral("calling the port");
    QString m_subjectName = QStringLiteral("Constantza");
    QString m_currentTariffsPath = QStringLiteral("Default.trf");
    bool m_modified = false;
    bool m_forceSave = false;
    QString m_textBeforeEdit; // the edited cell's former text, from the grid's OnSync
};

} // namespace tarvex::tariffs
