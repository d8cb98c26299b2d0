/*
 * Builds the book's nine section grids and its scripts grid, ties them to one shared datafile, and
 * loads and saves the tariffs file with that datafile. Every section grid keeps `m_file` as its
 * datafile from setup on. The scripts grid is bound to it only for the length of a load or a save.
 * Grid signals mark the book modified. An edit of a Code cell also renames the row's script, using
 * the former text that `OnSync` left in `m_textBeforeEdit` just before the update signal. A load
 * whose stored date format differs from the machine's converts the validity dates and saves at
 * once, without asking.
 */
#include "TariffsBook.h"

#include "TariffSections.h"
#include "ValidityPeriod.h"
#include "common/Period.h"
#include "common/RegionalSettings.h"
#include "common/UserPrompt.h"
#include "settings/SettingsModel.h"
#include "tariffscripts/GridScriptTable.h"
#include "tariffscripts/ScriptRecords.h"

#include <QCollator>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <numeric>

namespace tarvex::tariffs {
namespace {

// Section and key names of the header values kept beside the grids. `writeFile` writes all six
// from the current regional settings; `LoadTariffsFile` reads back the date format, the date
// separator and the subject.
const QString kStorageSection = QStringLiteral("TariffsStorageFile");
const QString kFileVersionKey = QStringLiteral("FileVersion");
const QString kDecSepSection = QStringLiteral("DecSep");
const QString kDecSepKey = QStringLiteral("DecimalSeparator");
const QString kDateFmtSection = QStringLiteral("DateFmt");
const QString kDateFmtKey = QStringLiteral("ShortDateFormat");
const QString kDateSepSection = QStringLiteral("DateSep");
const QString kDateSepKey = QStringLiteral("DateSeparator");
const QString kSubjectSection = QStringLiteral("TariffsSubjectOf");
const QString kOperationKey = QStringLiteral("OperationName");
const QString kSubjectKey = QStringLiteral("SubjectName");

// Column of the Code cell that `sortByCode` orders by.
constexpr int kCodeColumn = 1;
// Columns of the scripts grid that are emptied in every data row after each load, so nothing read
// into them from the file is kept.
constexpr int kScriptCacheColumns[] = {2, 3};

} // namespace

TariffsBook::TariffsBook(UserPrompt& prompt, QObject* parent)
    : QObject(parent), m_prompt(prompt), m_file(new TXSGDatafile(this)),
      m_scripts(new TXStringGrid(kScriptsGridName, this))
{
    // The grids carry their CRC records; the file checksum guards the values beside them too (the subject,
    // the date format), so that no damaged record gives another estimate unnoticed.
    m_file->setFileChecksum(true);
    // Each grid goes in the slot of its section's tag, so `sectionGrid(tag)` finds it whatever
    // order `kTariffSections` lists the sections in; `at` throws for a tag outside 0..8.
    for (const TariffSection& section : kTariffSections) {
        auto* grid = new TXStringGrid(section.gridName, this);
        m_sections.at(static_cast<size_t>(section.tag)) = grid;
        setUpSectionGrid(*grid);
    }
    // The scripts grid gets no datafile here, because `LoadTariffsFile` and `writeFile` bind it
    // only while they use it.
    m_scripts->setColCount(4);
    m_scripts->setRowCount(2);
    m_scripts->setFixedRows(1);
    m_scripts->setFixedCols(0);
    m_scripts->setDataCRCCheck(true);
    m_scripts->setPrompt(&m_prompt);
    // Qt calls slots in the order they were connected. So the former text is stored at `OnSync`,
    // `codeEdited` renames the script, and only then is the book marked modified.
    for (TXStringGrid* grid : m_sections) {
        connect(grid, &TXStringGrid::OnSync, this,
                [this](int, const QString& before, const QString&) { m_textBeforeEdit = before; });
        connect(grid, &TXStringGrid::OnAfterGridUpdate, this,
                [this, grid](int col, int row) { codeEdited(*grid, col, row); });
        connect(grid, &TXStringGrid::OnAfterGridUpdate, this, &TariffsBook::markModified);
        connect(grid, &TXStringGrid::OnAfterRowInsert, this, &TariffsBook::markModified);
        connect(grid, &TXStringGrid::OnAfterRowDelete, this, &TariffsBook::markModified);
    }
    connect(m_scripts, &TXStringGrid::OnAfterGridUpdate, this, &TariffsBook::markModified);
    connect(m_scripts, &TXStringGrid::OnAfterRowInsert, this, &TariffsBook::markModified);
    connect(m_scripts, &TXStringGrid::OnAfterRowDelete, this, &TariffsBook::markModified);
}

TariffsBook::~TariffsBook() = default;

void TariffsBook::setRegional(const RegionalSettings& regional)
{
    m_regional = regional;
    for (TXStringGrid* grid : m_sections)
        grid->setRegional(regional);
    m_scripts->setRegional(regional);
}

void TariffsBook::setUpSectionGrid(TXStringGrid& grid)
{
    // The grid has as many columns as there are titles, with one fixed title row and one empty
    // data row until a file is loaded.
    grid.setColCount(static_cast<int>(kTariffColumnTitles.size()));
    grid.setRowCount(2);
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    QList<TXDefinedCell> titles;
    for (int c = 0; c < grid.ColCount(); ++c) {
        TXStringColumn column = grid.Column(c);
        column.DsgnTimeCaption = kTariffColumnTitles.at(static_cast<size_t>(c));
        column.Width = kTariffColumnWidths.at(static_cast<size_t>(c));
        column.AutosizeHeight = true;
        // Column 4 is the vessel type column whose pick list `setVesselTypeChoices` fills.
        if (c == 2)
            column.Editor = TXCellEditor::Ellipsis;
        else if (c == 4)
            column.Editor = TXCellEditor::PickList;
        grid.setColumn(c, column);
        titles.append(TXDefinedCell{c, 0, kTariffColumnTitles.at(static_cast<size_t>(c))});
    }
    // The titles are the grid's defined content, shown only once a file brings them.
    grid.setPreContent(false);
    grid.setDefinedCells(titles);
    grid.setExtendedKeys(true);
    grid.setRowInsertUseEmpty(true);
    grid.setDataCRCCheck(true);
    // All nine section grids share `m_file`, so one open file serves every section's load and
    // save.
    grid.setDatafile(m_file);
    grid.setPrompt(&m_prompt);
}

void TariffsBook::codeEdited(const TXStringGrid& grid, int col, int row)
{
    // The columns are found by title rather than by index, and a grid lacking either title is left
    // alone.
    const int code = grid.FindColumnByTitle(columnTitle(column::Code));
    const int tariff = grid.FindColumnByTitle(columnTitle(column::Tariff));
    // Only the exact text "SCRIPT" counts here, letter case and spaces included. For example,
    // changing Code "Q12" to "Q13" in such a row makes the script stored under "Q12" go by "Q13".
    if (col != code || code < 0 || tariff < 0 || grid.Cells(tariff, row) != QLatin1String("SCRIPT"))
        return;
    tariffscripts::GridScriptTable scripts(*m_scripts);
    tariffscripts::ScriptRecords(scripts).RenameScript(m_textBeforeEdit, grid.Cells(code, row));
}

TXStringGrid* TariffsBook::sectionGridByName(const QString& name)
{
    for (TXStringGrid* grid : m_sections) {
        if (grid->Name() == name)
            return grid;
    }
    return nullptr;
}

void TariffsBook::setSubjectOperation(const QString& text)
{
    // Setting the same text again does not mark the tariffs modified.
    if (text == m_subjectOperation)
        return;
    m_subjectOperation = text;
    markModified();
}

void TariffsBook::setSubjectName(const QString& text)
{
    if (text == m_subjectName)
        return;
    m_subjectName = text;
    markModified();
}

QStringList TariffsBook::subjectOperationItems()
{
    return {QStringLiteral("calling the port"), QStringLiteral("passing trough"),
            QStringLiteral("operate within")};
}

void TariffsBook::setTariffsModified(bool modified)
{
    // `modifiedChanged` is emitted only on a real change, not on every call.
    if (modified == m_modified)
        return;
    m_modified = modified;
    Q_EMIT modifiedChanged(modified);
}

QString TariffsBook::saveQuestion()
{
    return QStringLiteral("You have updated tariffs. Save the tariffs changes ?");
}

QString TariffsBook::conversionFailedMessage()
{
    return QStringLiteral(
        "  Cannot convert the calendar dates to the \r\nnew format in use (detected) on this "
        "computer !\r\n      Sorry, you have to do this manually.");
}

QString TariffsBook::caption() const
{
    return baseCaption() + QStringLiteral(" - ") + QFileInfo(m_currentTariffsPath).fileName();
}

int TariffsBook::autoSaveIntervalMs() const
{
    // Without settings the interval is 5 minutes, which gives 5 * 60 * 1000 = 300000 ms.
    const int minutes = m_settings ? m_settings->number(settings::keys::MinutesAutoSave) : 5;
    return minutes * 60 * 1000;
}

bool TariffsBook::autoSaveWarningOn() const
{
    return m_settings ? m_settings->isChecked(settings::keys::TariffsAutoSave) : true;
}

void TariffsBook::applyDefaultColumnWidths(bool autoSize)
{
    for (TXStringGrid* grid : m_sections) {
        // Column 0 keeps its width. The loop stops at whichever runs out first, the grid's columns
        // or the width table.
        for (int c = 1; c < grid->ColCount() && c < static_cast<int>(kTariffColumnWidths.size()); ++c) {
            TXStringColumn column = grid->Column(c);
            column.Width = kTariffColumnWidths.at(static_cast<size_t>(c));
            column.AutosizeWidth = autoSize;
            grid->setColumn(c, column);
        }
    }
}

void TariffsBook::sortByCode(TXStringGrid& grid)
{
    const int first = grid.FixedRows();
    const int count = grid.RowCount() - first;
    // With fewer than two data rows, or no Code column, there is nothing to order.
    if (count < 2 || grid.ColCount() <= kCodeColumn)
        return;
    QStringList codes;
    codes.reserve(count);
    for (int r = first; r < grid.RowCount(); ++r)
        codes.append(grid.Cells(kCodeColumn, r));

    QCollator collator(QLocale::system());
    collator.setCaseSensitivity(Qt::CaseSensitive);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(static_cast<size_t>(count));
    for (const QString& code : std::as_const(codes))
        keys.push_back(collator.sortKey(code));
    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    // The sort works on indices from 0, relative to the first data row. For codes "B", "", "A" it
    // gives order 2, 0, 1. `stable_sort` keeps rows with identical codes in their former order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const bool aEmpty = codes.at(a).isEmpty();
        const bool bEmpty = codes.at(b).isEmpty();
        // An empty code sorts after every non-empty one, and two empty codes count as equal.
        if (aEmpty || bEmpty)
            return !aEmpty && bEmpty;
        const int byCollation = keys[static_cast<size_t>(a)].compare(keys[static_cast<size_t>(b)]);
        // Texts the collation finds equal keep a fixed order by their characters.
        return byCollation != 0 ? byCollation < 0 : codes.at(a) < codes.at(b);
    });
    grid.setDataRowOrder(order);
}

int TariffsBook::CountTariffRows() const
{
    int rows = 0;
    // An empty grid still has its one blank data row, so it counts 1.
    for (const TXStringGrid* grid : m_sections)
        rows += grid->RowCount() - grid->FixedRows();
    return rows;
}

QList<QStringList> TariffsBook::vesselTypeCells() const
{
    QList<QStringList> cells;
    for (const TXStringGrid* grid : m_sections) {
        // Each grid adds one list even when it has no Vessel type column (an empty list), so list
        // i always belongs to section i.
        QStringList column;
        const int c = grid->FindColumnByTitle(columnTitle(column::VesselType));
        if (c >= 0) {
            for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
                column.append(grid->Cells(c, r));
        }
        cells.append(column);
    }
    return cells;
}

void TariffsBook::setVesselTypeChoices(const QStringList& shownTypes)
{
    // The blank first item lets the user clear the cell, and a blank cell applies to every vessel
    // type.
    const QStringList items = QStringList{QString()} + shownTypes;
    for (TXStringGrid* grid : m_sections) {
        TXStringColumn column = grid->Column(4);
        column.PickItems = items;
        grid->setColumn(4, column);
    }
}

bool TariffsBook::ConvertValidityDates(QChar storedSeparator, const QString& storedFormat,
                                       const DateFormat& target)
{
    bool failed = false;
    for (TXStringGrid* grid : m_sections) {
        const int c = grid->FindColumnByTitle(columnTitle(column::Validity));
        if (c < 0)
            continue;
        // Checking `failed` here stops the rows of this grid and of every following grid once one
        // date fails.
        for (int r = grid->FixedRows(); r < grid->RowCount() && !failed; ++r) {
            const auto texts = Period::split(grid->Cells(c, r));
            // A cell that does not split into a period is left as it is.
            if (!texts)
                continue;
            QString dates[] = {texts->first, texts->last};
            for (QString& date : dates) {
                if (failed)
                    break;
                const auto converted = convertStoredDate(date, storedFormat, storedSeparator, target);
                if (converted)
                    date = *converted;
                else
                    failed = true;
            }
            grid->setCells(c, r, Period::join(dates[0], dates[1]));
        }
    }
    if (failed)
        m_prompt.inform(MessageKind::Error, conversionFailedMessage());
    return !failed;
}

bool TariffsBook::LoadTariffsFile()
{
    const RegionalSettings& machine = m_regional;
    m_file->Close();
    m_file->setFileName(m_currentTariffsPath);
    bool whole = m_file->Open();
    // Read with the machine's format as default, so a file lacking the value needs no conversion.
    const QString storedFormat = m_file->ReadString(kDateFmtSection, kDateFmtKey, machine.shortDateFormat);
    const QString storedSeparator =
        m_file->ReadString(kDateSepSection, kDateSepKey, QString(machine.dateSeparator));
    m_subjectOperation = m_file->ReadString(kSubjectSection, kOperationKey, QString());
    m_subjectName = m_file->ReadString(kSubjectSection, kSubjectKey, QString());

    const bool autoSize = m_settings && m_settings->isChecked(settings::keys::AutoSizeColumnWidths);
    applyDefaultColumnWidths(autoSize);
    // Grids load in reverse section order, the order `writeFile` saved them in.
    for (auto it = m_sections.rbegin(); it != m_sections.rend(); ++it) {
        TXStringGrid& grid = **it;
        // The load comes before `&& whole`, so every grid still loads after an earlier one failed.
        whole = grid.LoadFromDatafile(grid.Name(), grid.Name()) == TXStringGrid::LoadOk && whole;
        // Empty rows are dropped before sorting, so the sort only orders rows that hold something.
        grid.DeleteEmptyRows();
        sortByCode(grid);
    }

    // Bound only for this load and unbound right after, so section saves through the shared file
    // never reach the scripts grid.
    m_scripts->setDatafile(m_file);
    whole =
        m_scripts->LoadFromDatafile(m_scripts->Name(), m_scripts->Name()) == TXStringGrid::LoadOk && whole;
    if (!m_scripts->IsGridEmpty()) {
        for (int r = m_scripts->FixedRows(); r < m_scripts->RowCount(); ++r) {
            for (const int c : kScriptCacheColumns)
                m_scripts->setCells(c, r, QString());
        }
    }
    m_scripts->setDatafile(nullptr);
    m_file->Close();

    // The edits a load makes are not counted as unsaved changes.
    setTariffsModified(false);
    for (TXStringGrid* grid : m_sections) {
        if (grid->IsGridEmpty())
            continue;
        // Column 0 of every section grid is emptied after each load.
        for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
            grid->setCells(0, r, QString());
    }

    // For example, a file stored as "dd.MM.yyyy" opened on a machine using "M/d/yyyy" is
    // converted. Setting `m_forceSave` for this one call saves without the question, and the
    // caller's value is restored afterwards.
    if (storedFormat != machine.shortDateFormat) {
        // The first character of the stored separator is used, or the machine's separator when
        // none is stored.
        ConvertValidityDates(storedSeparator.isEmpty() ? machine.dateSeparator : storedSeparator.at(0),
                             storedFormat, DateFormat::of(machine));
        setTariffsModified(true);
        const bool force = m_forceSave;
        m_forceSave = true;
        SaveTariffsFile();
        m_forceSave = force;
    }
    Q_EMIT tariffsLoaded();
    return whole;
}

QStringList TariffsBook::fileProblems(const QString& path)
{
    QStringList grids;
    for (const TariffSection& section : kTariffSections)
        grids << QString(section.gridName);
    grids << QString(kScriptsGridName);
    // A separate datafile is used, so checking a path leaves the loaded book and `m_file`
    // untouched.
    TXSGDatafile file;
    file.setFileName(path);
    const QStringList problems = file.Problems(grids, true);
    file.Close();
    return problems;
}

bool TariffsBook::SaveTariffsFile()
{
    // The question comes only for unsaved changes that are not being forced. An unmodified book
    // saves without asking, and declining leaves the changes unsaved.
    if (!m_forceSave && m_modified &&
        m_prompt.confirm(saveQuestion(), DialogButton::Yes | DialogButton::No, DialogButton::Yes) !=
            DialogButton::Yes)
        return false;

    m_file->Close();
    m_file->setFileName(m_currentTariffsPath);
    // A read-only file clears the unsaved state and still emits `tariffsSaved`, so windows refresh
    // as after a save.
    if (m_file->ReadOnly()) {
        setTariffsModified(false);
        Q_EMIT tariffsSaved();
        return false;
    }
    if (!writeFile()) {
        m_prompt.inform(MessageKind::Error, QStringLiteral("Cannot save the tariffs file\r\n") +
                                                m_currentTariffsPath + QStringLiteral(" !\r\n") +
                                                m_file->LastError());
        return false;
    }
    setTariffsModified(false);
    Q_EMIT tariffsSaved();
    return true;
}

bool TariffsBook::writeFile()
{
    const RegionalSettings& machine = m_regional;
    if (!m_file->Open())
        return false;
    // A negative result from `WriteString` counts as failure. Each write comes before `&&
    // written`, so every value and grid is attempted even after one fails.
    bool written = m_file->WriteString(kStorageSection, kFileVersionKey, QStringLiteral("1.00")) >= 0;
    written =
        m_file->WriteString(kDecSepSection, kDecSepKey, QString(machine.decimalSeparator)) >= 0 && written;
    // The machine's format is stored, so the next load on this machine finds it equal and converts
    // nothing.
    written = m_file->WriteString(kDateFmtSection, kDateFmtKey, machine.shortDateFormat) >= 0 && written;
    written =
        m_file->WriteString(kDateSepSection, kDateSepKey, QString(machine.dateSeparator)) >= 0 && written;
    written = m_file->WriteString(kSubjectSection, kOperationKey, m_subjectOperation) >= 0 && written;
    written = m_file->WriteString(kSubjectSection, kSubjectKey, m_subjectName) >= 0 && written;
    // Sections are written in reverse order, matching the order the load reads them in.
    for (auto it = m_sections.rbegin(); it != m_sections.rend(); ++it)
        written = (*it)->SaveToDatafile() && written;
    m_scripts->setDatafile(m_file);
    written = m_scripts->SaveToDatafile() && written;
    m_scripts->setDatafile(nullptr);
    // Close writes the records to disk in one go; the file on disk never holds half a save.
    return m_file->Close() && written;
}

} // namespace tarvex::tariffs
