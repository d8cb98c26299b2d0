#pragma once

#include "GridRow.h"
#include "TXSGDatafile.h"
#include "TXStringColumn.h"
#include "common/RegionalSettings.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace tarvex {

class GridRowFilter;
class UserPrompt;

// A grid of text cells with fixed (title) rows and columns, column definitions and row events, stored into a
// keyed data file as one record: a text image of every cell in section "XStringGrids_v2.6" under the grid's
// key (normally its name), and beside it the CRC-32 of that image under "CRC_" + key.
//
// As a table model every cell is an item (fixed rows included: row 0 holds the column titles); the window
// layer shows it and sends the user's edits through `setData` (or `EditCell`), which fire `OnSync` and
// `OnAfterGridUpdate`. The program's own writes go through `setCells`, which fires neither.
class TXStringGrid final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TXStringGrid)

public:
    // Results of `LoadFromDatafile`.
    enum LoadResult : int {
        LoadOk = 0,
        LoadNoDatafile = 1, // no data file bound, or its FileName is empty
        LoadNoFile = 2,     // no file at FileName
        LoadCRCError = 3,   // the stored CRC does not match the image
        LoadNoRecord = 4,   // no grid record, or an empty one
    };
    // The row keys of a grid with `ExtendedKeys`.
    enum class RowKey {
        InsertBelow, // Ctrl+Insert: a row below the current row
        InsertAt,    // Ctrl+Shift+Insert: a row at the current row (above it)
        Delete,      // Ctrl+Delete: deletes the current row
    };
    static constexpr int MaxFilterLevels = 4;
    using RowPredicate = std::function<bool(const QStringList& cells)>;
    // A handler of OnBeforeRowInsert / OnBeforeRowDelete; `Accept` starts true.
    using RowAcceptHandler = std::function<void(TXStringGrid& Sender, int Row, bool& Accept)>;

    static QString DatafileSection() { return QStringLiteral("XStringGrids_v2.6"); }
    static QString CrcKeyPrefix() { return QStringLiteral("CRC_"); }

    // A grid of 5 columns and 5 rows, one fixed row and one fixed column, as a new grid control starts.
    explicit TXStringGrid(const QString& name, QObject* parent = nullptr);
    ~TXStringGrid() override;

    QString Name() const { return objectName(); }

    // --- Size and cells ---------------------------------------------------------------------------------
    int ColCount() const { return int(m_columns.size()); }
    void setColCount(int count);
    int RowCount() const { return int(m_cells.size()); }
    // At least FixedRows + 1 rows are kept.
    void setRowCount(int count);
    int FixedCols() const { return m_fixedCols; }
    void setFixedCols(int count);
    int FixedRows() const { return m_fixedRows; }
    void setFixedRows(int count);
    // Empty outside the grid.
    QString Cells(int Col, int Row) const;
    // The program's write: no edit events. Ignored outside the grid.
    void setCells(int Col, int Row, const QString& Text);
    // Every cell of a row, from column 0.
    QStringList RowCells(int Row) const;
    // The program's reordering of the data rows: data row i takes what data row order[i] held. `order` is a
    // permutation of the data rows; one change of every data cell is reported.
    void setDataRowOrder(const std::vector<int>& order);
    // The user's edit: when the text changes, fires `OnSync` (of the column) then `OnAfterGridUpdate`.
    bool EditCell(int Col, int Row, const QString& Text);

    // --- Column definitions -----------------------------------------------------------------------------
    const TXStringColumn& Column(int Col) const { return m_columns.at(Col); }
    void setColumn(int Col, const TXStringColumn& column);
    // Visual order of the columns as the user dragged them (a permutation of 0..ColCount-1). Cells and the
    // stored image always keep the defined order.
    QList<int> ColumnOrder() const { return m_columnOrder; }
    void MoveColumn(int FromVisual, int ToVisual);
    void ResetColumnOrder();

    // --- Properties -------------------------------------------------------------------------------------
    TXSGDatafile* Datafile() const { return m_datafile; }
    void setDatafile(TXSGDatafile* datafile) { m_datafile = datafile; }
    bool DataCRCCheck() const { return m_dataCRCCheck; }
    void setDataCRCCheck(bool on) { m_dataCRCCheck = on; }
    bool PreContent() const { return m_preContent; }
    // With PreContent the defined cells that fit are written into the grid at once.
    void setPreContent(bool on);
    int ColSortDefault() const { return m_colSortDefault; }
    void setColSortDefault(int col) { m_colSortDefault = col; }
    bool RowInsertUseEmpty() const { return m_rowInsertUseEmpty; }
    void setRowInsertUseEmpty(bool on) { m_rowInsertUseEmpty = on; }
    bool ExtendedKeys() const { return m_extendedKeys; }
    void setExtendedKeys(bool on) { m_extendedKeys = on; }
    // The defined content; each cell's row-0 entry also sets the column's DsgnTimeCaption.
    QList<TXDefinedCell> DefinedCells() const { return m_definedCells; }
    void setDefinedCells(const QList<TXDefinedCell>& cells);
    // The settings its numeric cells are shown in: the stored image holds numbers in one form, the cells in
    // these settings' (read at load, written back at save, compared when sorting). The machine's until set;
    // a change applies from the next load on.
    const RegionalSettings& Regional() const { return m_regional; }
    void setRegional(const RegionalSettings& regional) { m_regional = regional; }
    // Where the two load messages are asked (Abort / Ignore). Without one, a failed load answers Abort.
    void setPrompt(UserPrompt* prompt) { m_prompt = prompt; }

    // --- Persistence ------------------------------------------------------------------------------------
    int LoadFromDatafile(const QString& Key, const QString& Caption);
    int LoadFromDatafile(const QString& Caption) { return LoadFromDatafile(Name(), Caption); }
    // True when the whole image (and its CRC) were written. When this call opened the data file it also
    // closes it, so the result includes the write-back to disk; when the caller had it open, the caller's
    // `Close` reports that.
    bool SaveToDatafile(const QString& Key);
    bool SaveToDatafile() { return SaveToDatafile(Name()); }
    // The text image as last taken.
    QByteArray Image() const { return m_image; }
    // Takes the image from every cell (removing row filters first).
    void RetakeImage();
    // Rebuilds the cells from an image (grows columns as needed, sorts by ColSortDefault).
    void RebuildFromImage(const QByteArray& image);

    // --- Operations -------------------------------------------------------------------------------------
    // Cuts the grid to its fixed rows plus one empty data row and retakes the image.
    void ClearGrid();
    // Removes every data row whose non-fixed cells are all empty (the last data row is emptied instead).
    bool DeleteEmptyRows();
    bool IsGridEmpty() const;
    // The first column whose row-0 text (or else defined title) equals Title, blanks trimmed; -1 if none.
    int FindColumnByTitle(const QString& Title) const;
    // Gives `Target` the same counts and cells.
    void CopyGridTo(TXStringGrid& Target) const;

    // Inserts an empty data row at `Row` (FixedRows .. RowCount). False when refused or nothing happened.
    bool InsertRow(int Row);
    // Deletes a data row; the only data row is emptied instead. False when refused or not a data row.
    bool DeleteRow(int Row);
    int Row() const { return m_row; }
    // Moves the current row; fires `OnRowChanged` when it changed.
    void setRow(int Row);
    // Ctrl+Insert, Ctrl+Shift+Insert, Ctrl+Delete; false when `ExtendedKeys` is off or nothing happened.
    bool HandleRowKey(RowKey key);
    // Sorts the data rows by a column's text (numeric columns by value); stable.
    void SortColumn(int Col, Qt::SortOrder order = Qt::AscendingOrder);

    // --- Row filters ------------------------------------------------------------------------------------
    // Hides the data rows for which `keep` is false; false when MaxFilterLevels are already active.
    bool AddFilter(const RowPredicate& keep);
    // Keeps the rows whose cell in `Col` contains `text`.
    bool AddFilter(int Col, const QString& text, Qt::CaseSensitivity cs = Qt::CaseSensitive);
    int FilterLevels() const;
    // Removes the last level: its rows come back after the visible ones.
    bool RemoveFilter();
    // Removes every level, then sorts by ColSortDefault.
    void RemoveAllFilters();

    // --- Events with an Accept flag ---------------------------------------------------------------------
    void setOnBeforeRowInsert(RowAcceptHandler handler) { m_onBeforeRowInsert = std::move(handler); }
    void setOnBeforeRowDelete(RowAcceptHandler handler) { m_onBeforeRowDelete = std::move(handler); }

    // --- QAbstractItemModel -----------------------------------------------------------------------------
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

Q_SIGNALS:
    void OnBeforeGridLoad();
    // No file, no record or an empty record. When connected, replaces the message of an empty record.
    void OnLoadError();
    // CRC mismatch. When connected, replaces the message.
    void OnLoadCRCError();
    void OnAfterGridLoad();
    void OnBeforeGridSave();
    void OnAfterGridSave();
    void OnAfterRowInsert(int Row);
    void OnAfterRowDelete(int Row);
    void OnAfterGridUpdate(int Col, int Row);
    void OnRowChanged(bool FixedRow);
    // A column's OnSync: the user's edit changed a cell of column `Col`.
    void OnSync(int Col, const QString& Before, const QString& After);

private:
    friend class GridRecordStore;

    QList<bool> numericColumns() const;
    void writeDefinedCells();
    void sortDataRows(int col, Qt::SortOrder order);
    void removeRowAt(int row);
    bool isRowEmpty(int row) const;
    // Puts rows hidden by a filter back after the visible ones.
    void restoreRows(QList<GridRow> rows, bool sortAfter);
    // Sorts rows [first, end) of `rows` by a column, stable; numeric columns by value.
    void sortRows(QList<GridRow>& rows, qsizetype first, int col, bool numeric, Qt::SortOrder order) const;

    // The cells by row: the rows of a loaded image read their cells from it until they are written.
    QList<GridRow> m_cells;
    QList<TXStringColumn> m_columns;
    RegionalSettings m_regional;
    QList<int> m_columnOrder;
    int m_fixedRows = 1;
    int m_fixedCols = 1;
    int m_row = 1;
    QPointer<TXSGDatafile> m_datafile;
    bool m_dataCRCCheck = true;
    bool m_preContent = false;
    int m_colSortDefault = -1;
    bool m_rowInsertUseEmpty = false;
    bool m_extendedKeys = false;
    int m_lastInsertedRow = -1;
    QList<TXDefinedCell> m_definedCells;
    UserPrompt* m_prompt = nullptr;
    QByteArray m_image;
    std::unique_ptr<GridRowFilter> m_filter;
    bool m_filterPlaceholder = false; // an empty row shown because a filter hid every data row
    RowAcceptHandler m_onBeforeRowInsert;
    RowAcceptHandler m_onBeforeRowDelete;
};

} // namespace tarvex
