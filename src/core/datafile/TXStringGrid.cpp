/*
 * A table model over a grid of text cells. It holds rows of cells, column definitions, a visual
 * column order that is separate from where cells are stored, and leading fixed rows and columns.
 * Row filters move hidden rows into a stack of levels and bring them back when removed. Edits that
 * change the rows retake a byte image of the content, including the rows hidden by filters, which
 * `RebuildFromImage` reads back. The size operations keep at least one data row after the fixed
 * rows, clearing that last row rather than removing it.
 */
#include "TXStringGrid.h"

#include "GridImageCodec.h"
#include "GridRecordStore.h"
#include "GridRowFilter.h"
#include "TXSGDatafile.h"
#include "common/RegionalSettings.h"

#include <algorithm>

namespace tarvex {

namespace {

// A numeric cell's value for sorting: the machine's form read through the stored form; not a number is 0.
double sortValue(const QString& text, const RegionalSettings& regional)
{
    QString stored = GridImageCodec::toStoredNumber(text.trimmed(), regional);
    stored.remove(QChar(u','));
    bool ok = false;
    const double value = stored.toDouble(&ok);
    // A cell that is not a number sorts as 0, among the zeros.
    return ok ? value : 0.0;
}

// The order of data rows sorted by a column: numeric columns by value, others by text ignoring case first.
struct SortEntry
{
    QString text;
    double value = 0;
    qsizetype row = 0;
};

bool lessEntry(const SortEntry& a, const SortEntry& b, bool numeric)
{
    if (numeric)
        return a.value < b.value;
    const int byText = a.text.compare(b.text, Qt::CaseInsensitive);
    // A tie when case is ignored is settled with case, so the order stays fixed: "ABC" comes
    // before "abc" because 'A' (0x41) is below 'a' (0x61).
    return byText != 0 ? byText < 0 : a.text < b.text;
}

} // namespace

TXStringGrid::TXStringGrid(const QString& name, QObject* parent)
    : QAbstractTableModel(parent), m_regional(RegionalSettings::machine()),
      m_filter(std::make_unique<GridRowFilter>(MaxFilterLevels))
{
    // A new grid has five columns in storage order and five empty rows.
    setObjectName(name);
    m_columns.resize(5);
    for (int c = 0; c < 5; ++c)
        m_columnOrder.append(c);
    m_cells.resize(5);
}

TXStringGrid::~TXStringGrid() = default;

// --- Size and cells ---------------------------------------------------------------------------------------

void TXStringGrid::setColCount(int count)
{
    // A negative count means no columns.
    count = std::max(count, 0);
    const int old = ColCount();
    if (count == old)
        return;
    // Views are told before any storage changes, as the model protocol requires.
    if (count > old)
        beginInsertColumns({}, old, count - 1);
    else
        beginRemoveColumns({}, count, old - 1);
    m_columns.resize(count);
    // When the grid shrinks, each row drops the cells at and beyond the new count.
    if (count < old) {
        for (GridRow& row : m_cells)
            row.truncate(count);
    }
    // Surviving columns keep their visual places and new columns go at the end: order [2,0,1,3,4]
    // cut to 3 gives [2,0,1], and growing back to 5 gives [2,0,1,3,4].
    QList<int> order;
    for (int c : std::as_const(m_columnOrder)) {
        if (c < count)
            order.append(c);
    }
    for (int c = old; c < count; ++c)
        order.append(c);
    m_columnOrder = order;
    m_fixedCols = std::min(m_fixedCols, count);
    // Only columns new to the grid take their design-time caption from the defined cells of row 0;
    // existing columns keep theirs.
    for (const TXDefinedCell& cell : std::as_const(m_definedCells)) {
        if (cell.Row == 0 && cell.Col >= old && cell.Col < count)
            m_columns[cell.Col].DsgnTimeCaption = cell.Text;
    }
    if (count > old)
        endInsertColumns();
    else
        endRemoveColumns();
}

void TXStringGrid::setRowCount(int count)
{
    // At least one data row follows the fixed rows: with one fixed row, a count of 0 becomes 2.
    count = std::max(count, m_fixedRows + 1);
    const int old = RowCount();
    if (count == old)
        return;
    if (count > old) {
        beginInsertRows({}, old, count - 1);
        m_cells.resize(count);
        endInsertRows();
    } else {
        beginRemoveRows({}, count, old - 1);
        m_cells.resize(count);
        endRemoveRows();
        // The current row is pulled back into range, and a removed last-inserted row is forgotten.
        m_row = std::min(m_row, count - 1);
        if (m_lastInsertedRow >= count)
            m_lastInsertedRow = -1;
    }
}

void TXStringGrid::setFixedCols(int count)
{
    m_fixedCols = std::clamp(count, 0, ColCount());
}

void TXStringGrid::setFixedRows(int count)
{
    m_fixedRows = std::max(count, 0);
    // Applies the row minimum again, so raising the fixed count can add rows.
    setRowCount(RowCount());
}

QString TXStringGrid::Cells(int Col, int Row) const
{
    if (Row < 0 || Row >= RowCount() || Col < 0 || Col >= ColCount())
        return {};
    return m_cells.at(Row).cell(Col);
}

void TXStringGrid::setCells(int Col, int Row, const QString& Text)
{
    if (Row < 0 || Row >= RowCount() || Col < 0 || Col >= ColCount())
        return;
    // An unchanged cell emits nothing; a change emits `dataChanged` but, unlike `EditCell`, no
    // `OnSync`.
    if (m_cells.at(Row).cellEquals(Col, Text))
        return;
    m_cells[Row].setCell(Col, Text);
    const QModelIndex i = index(Row, Col);
    Q_EMIT dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
}

QStringList TXStringGrid::RowCells(int Row) const
{
    return Row >= 0 && Row < RowCount() ? m_cells.at(Row).cells(ColCount()) : QStringList();
}

void TXStringGrid::setDataRowOrder(const std::vector<int>& order)
{
    // `order[i]` is the data row, counted from the first data row, that moves to position i.
    // `order` must list each data row once; a size that differs from the data-row count is
    // ignored. With {2,0,1}, the third data row comes first.
    const qsizetype count = m_cells.size() - m_fixedRows;
    if (qsizetype(order.size()) != count || count == 0)
        return;
    bool moved = false;
    QList<GridRow> rows;
    rows.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const int from = order[std::size_t(i)];
        moved = moved || from != i;
        // Rows are moved out into a temporary list first, because moving them in place would
        // overwrite rows not read yet.
        rows.append(std::move(m_cells[m_fixedRows + from]));
    }
    for (qsizetype i = 0; i < count; ++i)
        m_cells[m_fixedRows + i] = std::move(rows[i]);
    // One signal covers all data rows, and it is sent only when some row actually moved.
    if (moved && ColCount() > 0)
        Q_EMIT dataChanged(index(m_fixedRows, 0), index(RowCount() - 1, ColCount() - 1),
                           {Qt::DisplayRole, Qt::EditRole});
}

bool TXStringGrid::EditCell(int Col, int Row, const QString& Text)
{
    if (Row < 0 || Row >= RowCount() || Col < 0 || Col >= ColCount())
        return false;
    // The user-level edit: false when out of range or unchanged; otherwise it sends `OnSync` with
    // the old and new text, then `OnAfterGridUpdate`.
    const QString before = m_cells.at(Row).cell(Col);
    if (before == Text)
        return false;
    setCells(Col, Row, Text);
    Q_EMIT OnSync(Col, before, Text);
    Q_EMIT OnAfterGridUpdate(Col, Row);
    return true;
}

// --- Column definitions -----------------------------------------------------------------------------------

void TXStringGrid::setColumn(int Col, const TXStringColumn& column)
{
    if (Col < 0 || Col >= ColCount())
        return;
    // The whole definition is replaced, caption included, and the header is refreshed.
    m_columns[Col] = column;
    Q_EMIT headerDataChanged(Qt::Horizontal, Col, Col);
}

void TXStringGrid::MoveColumn(int FromVisual, int ToVisual)
{
    const int n = int(m_columnOrder.size());
    if (FromVisual < 0 || FromVisual >= n || ToVisual < 0 || ToVisual >= n || FromVisual == ToVisual)
        return;
    // Only the visual order changes; cells stay where they are stored. The entry at `FromVisual`
    // ends at `ToVisual`: [0,1,2,3] with (0,2) gives [1,2,0,3].
    m_columnOrder.move(FromVisual, ToVisual);
}

void TXStringGrid::ResetColumnOrder()
{
    m_columnOrder.clear();
    for (int c = 0; c < ColCount(); ++c)
        m_columnOrder.append(c);
}

// --- Properties -------------------------------------------------------------------------------------------

void TXStringGrid::setPreContent(bool on)
{
    m_preContent = on;
    // Switching this on writes the defined cells into the grid; switching it off leaves the cells
    // as they are.
    if (on)
        writeDefinedCells();
}

void TXStringGrid::setDefinedCells(const QList<TXDefinedCell>& cells)
{
    m_definedCells = cells;
    // Row-0 entries for existing columns set design-time captions now; the others are applied by
    // `setColCount` when their column appears.
    for (const TXDefinedCell& cell : cells) {
        if (cell.Row == 0 && cell.Col >= 0 && cell.Col < ColCount())
            m_columns[cell.Col].DsgnTimeCaption = cell.Text;
    }
    if (m_preContent)
        writeDefinedCells();
}

void TXStringGrid::writeDefinedCells()
{
    for (const TXDefinedCell& cell : std::as_const(m_definedCells))
        setCells(cell.Col, cell.Row, cell.Text);
}

// --- Operations -------------------------------------------------------------------------------------------

bool TXStringGrid::isRowEmpty(int row) const
{
    const GridRow& cells = m_cells.at(row);
    // Fixed columns are ignored, so a row with text only in fixed columns counts as empty. `row`
    // must be in range.
    for (int c = m_fixedCols; c < ColCount(); ++c) {
        if (!cells.cellIsEmpty(c))
            return false;
    }
    return true;
}

void TXStringGrid::ClearGrid()
{
    beginResetModel();
    // Hidden rows of every filter level are dropped as well. The fixed rows stay, followed by one
    // empty data row.
    m_filter->takeAll();
    m_cells.resize(m_fixedRows + 1);
    m_cells[m_fixedRows] = GridRow();
    m_row = std::min(m_row, RowCount() - 1);
    m_lastInsertedRow = -1;
    endResetModel();
    RetakeImage();
}

bool TXStringGrid::DeleteEmptyRows()
{
    bool removed = false;
    // Walks upward from the bottom so that removing a row does not shift the rows still to visit.
    for (int r = RowCount() - 1; r >= m_fixedRows; --r) {
        if (!isRowEmpty(r))
            continue;
        // The only data row left is cleared, fixed columns included, instead of being removed.
        if (RowCount() > m_fixedRows + 1) {
            removeRowAt(r);
            removed = true;
        } else {
            for (int c = 0; c < ColCount(); ++c)
                setCells(c, r, QString());
        }
    }
    // The image is retaken only when a row was removed, which is also the only case that returns
    // true.
    if (removed)
        RetakeImage();
    return removed;
}

bool TXStringGrid::IsGridEmpty() const
{
    return RowCount() == m_fixedRows + 1 && isRowEmpty(m_fixedRows);
}

int TXStringGrid::FindColumnByTitle(const QString& Title) const
{
    // Titles are read from row 0, so a grid without fixed rows finds nothing. The result is a
    // storage index, not a visual position.
    if (ColCount() == 0 || m_fixedRows == 0)
        return -1;
    const QString title = Title.trimmed();
    // The shown text of row 0 is tried before the design-time captions; both sides are trimmed, so
    // " Code " matches "Code".
    for (int c = 0; c < ColCount(); ++c) {
        if (m_cells.at(0).cell(c).trimmed() == title)
            return c;
    }
    for (int c = 0; c < ColCount(); ++c) {
        if (m_columns.at(c).DsgnTimeCaption.trimmed() == title)
            return c;
    }
    return -1;
}

void TXStringGrid::CopyGridTo(TXStringGrid& Target) const
{
    if (&Target == this)
        return;
    Target.beginResetModel();
    // The target's filters and hidden rows are dropped. Its cells, fixed counts and column count
    // come from this grid, but its existing column definitions are kept and its visual order is
    // reset.
    Target.m_filter->takeAll();
    Target.m_cells.clear();
    Target.m_columns.resize(ColCount());
    Target.m_columnOrder.clear();
    for (int c = 0; c < ColCount(); ++c)
        Target.m_columnOrder.append(c);
    Target.m_fixedCols = m_fixedCols;
    Target.m_fixedRows = m_fixedRows;
    Target.m_cells = m_cells;
    Target.m_row = std::min(Target.m_row, Target.RowCount() - 1);
    Target.m_lastInsertedRow = -1;
    Target.endResetModel();
}

void TXStringGrid::removeRowAt(int row)
{
    beginRemoveRows({}, row, row);
    m_cells.removeAt(row);
    endRemoveRows();
    // Keeps the last-inserted mark on the same row: when row 2 is removed, a mark on 5 becomes 4.
    if (m_lastInsertedRow == row)
        m_lastInsertedRow = -1;
    else if (m_lastInsertedRow > row)
        --m_lastInsertedRow;
    m_row = std::min(m_row, RowCount() - 1);
}

bool TXStringGrid::InsertRow(int Row)
{
    // `Row` may equal `RowCount()`, which appends, but may not fall among the fixed rows.
    if (Row < m_fixedRows || Row > RowCount())
        return false;
    // `m_rowInsertUseEmpty` lets a still-empty last-inserted row be taken away before another row
    // is inserted.
    if (m_rowInsertUseEmpty && m_lastInsertedRow >= m_fixedRows && m_lastInsertedRow < RowCount() &&
        isRowEmpty(m_lastInsertedRow)) {
        // The row inserted last is still empty: it is used again rather than left behind.
        if (Row == m_lastInsertedRow)
            return false;
        const int unused = m_lastInsertedRow;
        removeRowAt(unused);
        // The removal shifts later positions up by one: with the unused row at 3, an insert at 6
        // goes to 5. The row stays removed even if the callback below refuses.
        if (Row > unused)
            --Row;
    }
    bool accept = true;
    // The callback may veto the insert by setting `accept` to false.
    if (m_onBeforeRowInsert)
        m_onBeforeRowInsert(*this, Row, accept);
    if (!accept)
        return false;
    beginInsertRows({}, Row, Row);
    m_cells.insert(Row, GridRow());
    endInsertRows();
    // The new row becomes the current row and the candidate for reuse.
    m_lastInsertedRow = Row;
    m_row = Row;
    Q_EMIT OnAfterRowInsert(Row);
    RetakeImage();
    return true;
}

bool TXStringGrid::DeleteRow(int Row)
{
    if (Row < m_fixedRows || Row >= RowCount())
        return false;
    bool accept = true;
    if (m_onBeforeRowDelete)
        m_onBeforeRowDelete(*this, Row, accept);
    if (!accept)
        return false;
    // The last data row is cleared instead of removed; `OnAfterRowDelete` is sent in both cases.
    if (RowCount() == m_fixedRows + 1) {
        for (int c = 0; c < ColCount(); ++c)
            setCells(c, Row, QString());
    } else {
        removeRowAt(Row);
    }
    Q_EMIT OnAfterRowDelete(Row);
    RetakeImage();
    return true;
}

void TXStringGrid::setRow(int Row)
{
    // The row is clamped into range; the signal's argument is true when the new current row is a
    // fixed row.
    Row = std::clamp(Row, 0, RowCount() - 1);
    if (Row == m_row)
        return;
    m_row = Row;
    Q_EMIT OnRowChanged(Row < m_fixedRows);
}

bool TXStringGrid::HandleRowKey(RowKey key)
{
    if (!m_extendedKeys)
        return false;
    switch (key) {
    case RowKey::InsertBelow:
        // Clamping to the first data row makes a key pressed on a fixed row insert there: with one
        // fixed row and current row 0, both insert keys insert at 1. Delete on a fixed row fails
        // the range check in `DeleteRow`.
        return InsertRow(std::max(m_row + 1, m_fixedRows));
    case RowKey::InsertAt:
        return InsertRow(std::max(m_row, m_fixedRows));
    case RowKey::Delete:
        return DeleteRow(m_row);
    }
    return false;
}

void TXStringGrid::sortDataRows(int col, Qt::SortOrder order)
{
    // Does nothing for a column out of range, such as a default sort column of -1, or with only
    // one data row. It sends no model signals; the callers wrap it in a model reset.
    if (col < 0 || col >= ColCount() || RowCount() <= m_fixedRows + 1)
        return;
    sortRows(m_cells, m_fixedRows, col, m_columns.at(col).NumericOnly, order);
    // The rows may have moved, so the last-inserted mark no longer applies.
    m_lastInsertedRow = -1;
}

void TXStringGrid::sortRows(QList<GridRow>& rows, qsizetype first, int col, bool numeric,
                            Qt::SortOrder order) const
{
    // Each row's text is read once, then the rows move into their order.
    std::vector<SortEntry> entries;
    // Each row's text is read, and for numeric columns parsed, once rather than at every
    // comparison.
    entries.reserve(std::size_t(std::max<qsizetype>(rows.size() - first, 0)));
    for (qsizetype r = first; r < rows.size(); ++r) {
        SortEntry entry;
        entry.text = rows.at(r).cell(col);
        if (numeric)
            entry.value = sortValue(entry.text, m_regional);
        entry.row = r;
        entries.push_back(std::move(entry));
    }
    const auto less = [numeric](const SortEntry& a, const SortEntry& b) { return lessEntry(a, b, numeric); };
    // The stable sort keeps rows with equal keys in their current order; descending swaps the
    // arguments, so equal keys stay in that order too.
    if (order == Qt::AscendingOrder)
        std::stable_sort(entries.begin(), entries.end(), less);
    else
        std::stable_sort(entries.begin(), entries.end(),
                         [&less](const auto& a, const auto& b) { return less(b, a); });
    QList<GridRow> sorted;
    sorted.reserve(qsizetype(entries.size()));
    // Each row is moved out of its old slot, and every emptied slot is written again below.
    for (const SortEntry& entry : entries)
        sorted.append(std::move(rows[entry.row]));
    for (qsizetype i = 0; i < sorted.size(); ++i)
        rows[first + i] = std::move(sorted[i]);
}

void TXStringGrid::SortColumn(int Col, Qt::SortOrder order)
{
    beginResetModel();
    sortDataRows(Col, order);
    endResetModel();
}

// --- Row filters ------------------------------------------------------------------------------------------

bool TXStringGrid::AddFilter(const RowPredicate& keep)
{
    // False when every filter level is in use.
    if (m_filter->isFull())
        return false;
    beginResetModel();
    QList<GridRow> data = m_cells.mid(m_fixedRows);
    const int cols = ColCount();
    // The predicate sees every cell of the row. Afterwards `data` holds the rows that stay shown,
    // and the filter keeps the rest.
    m_filter->push(data, [&keep, cols](const GridRow& row) { return keep(row.cells(cols)); });
    m_cells.resize(m_fixedRows);
    m_cells.append(data);
    // A grid always shows one data row; when every row is hidden it shows an empty one, which goes again
    // when the rows come back (unless the user typed into it).
    if (data.isEmpty())
        m_cells.append(GridRow());
    // The placeholder mark stays set until rows come back in `restoreRows`.
    m_filterPlaceholder = m_filterPlaceholder || data.isEmpty();
    m_row = std::min(m_row, RowCount() - 1);
    m_lastInsertedRow = -1;
    endResetModel();
    return true;
}

bool TXStringGrid::AddFilter(int Col, const QString& text, Qt::CaseSensitivity cs)
{
    return AddFilter([Col, text, cs](const QStringList& cells) {
        // A column out of range hides every row; an empty `text` is contained in any cell, so it
        // keeps every row.
        return Col >= 0 && Col < cells.size() && cells.at(Col).contains(text, cs);
    });
}

int TXStringGrid::FilterLevels() const
{
    return m_filter->levels();
}

void TXStringGrid::restoreRows(QList<GridRow> rows, bool sortAfter)
{
    beginResetModel();
    // The placeholder goes only while it is still the sole data row and is empty, so text typed
    // into it is kept.
    if (m_filterPlaceholder && !rows.isEmpty() && RowCount() == m_fixedRows + 1 && isRowEmpty(m_fixedRows))
        m_cells.resize(m_fixedRows);
    if (!rows.isEmpty())
        m_filterPlaceholder = false;
    m_cells.append(rows);
    // Returned rows are appended and then sorted by the default column when asked. `RemoveFilter`
    // asks only when it removes the last level, and `RemoveAllFilters` always asks.
    if (sortAfter)
        sortDataRows(m_colSortDefault, Qt::AscendingOrder);
    m_lastInsertedRow = -1;
    endResetModel();
}

bool TXStringGrid::RemoveFilter()
{
    if (m_filter->levels() == 0)
        return false;
    restoreRows(m_filter->pop(), m_filter->levels() == 0);
    return true;
}

void TXStringGrid::RemoveAllFilters()
{
    if (m_filter->levels() == 0)
        return;
    restoreRows(m_filter->takeAll(), true);
}

// --- Persistence ----------------------------------------------------------------------------------------

QList<bool> TXStringGrid::numericColumns() const
{
    QList<bool> numeric;
    // One flag per column, in storage order.
    numeric.reserve(ColCount());
    for (const TXStringColumn& column : m_columns)
        numeric.append(column.NumericOnly);
    return numeric;
}

void TXStringGrid::RetakeImage()
{
    // The image sees through the row filters: every row, the hidden ones after the visible ones, in the
    // order removing the filters would give. The grid itself stays filtered.
    if (m_filter->levels() == 0) {
        m_image = GridRow::image(m_cells, ColCount(), numericColumns(), m_regional);
        return;
    }
    QList<GridRow> rows = m_cells;
    // The empty placeholder row is left out of the image.
    if (m_filterPlaceholder && RowCount() == m_fixedRows + 1 && isRowEmpty(m_fixedRows))
        rows.resize(m_fixedRows);
    rows.append(m_filter->peekAll());
    // The image holds at least one data row, as the grid does.
    if (rows.size() == m_fixedRows)
        rows.append(GridRow());
    // The copy is sorted the way removing all filters would sort the grid; `m_cells` itself is
    // left untouched.
    if (m_colSortDefault >= 0 && m_colSortDefault < ColCount())
        sortRows(rows, m_fixedRows, m_colSortDefault, m_columns.at(m_colSortDefault).NumericOnly,
                 Qt::AscendingOrder);
    m_image = GridRow::image(rows, ColCount(), numericColumns(), m_regional);
}

void TXStringGrid::RebuildFromImage(const QByteArray& image)
{
    const std::shared_ptr<const GridImageIndex> index = GridImageIndex::build(image);
    const std::vector<GridImageIndex::Line>& lines = index->lines();
    qint32 widest = 0;
    for (const GridImageIndex::Line& line : lines)
        widest = std::max(widest, line.cells);
    // The grid grows to the widest line of the image and never shrinks here.
    if (widest > ColCount())
        setColCount(int(widest));
    // Read after the growth, so columns just added count as not numeric under the default
    // definition.
    const QList<bool> numeric = numericColumns();
    const RegionalSettings& regional = m_regional;
    beginResetModel();
    // The content is replaced: rows hidden by filters belong to the old content.
    m_filter->takeAll();
    m_filterPlaceholder = false;
    // Leaves the fixed rows followed by one empty data row, which the first data line replaces.
    m_cells.resize(m_fixedRows + 1);
    m_cells[m_fixedRows] = GridRow();
    m_cells.reserve(std::max(m_cells.size(), qsizetype(lines.size())));
    for (std::size_t k = 0; k < lines.size(); ++k) {
        GridRow line(index, lines[k]);
        // Numbers are read into the machine's form now, with the settings of the moment.
        for (int c = 0; c < lines[k].cells && c < numeric.size(); ++c) {
            if (!numeric.at(c))
                continue;
            const qint32 from = index->cellStart(lines[k], c);
            // The stored number form is turned into the machine form with the regional settings of
            // this moment.
            line.setCell(c, GridImageCodec::decodeNumericCell(image.constData() + from,
                                                              index->cellEnd(lines[k], c) - from, regional));
        }
        const auto row = qsizetype(k);
        // Lines from `m_fixedRows` on replace or append data rows.
        if (row >= m_fixedRows) {
            if (row < m_cells.size())
                m_cells[row] = std::move(line);
            else
                m_cells.append(std::move(line));
            continue;
        }
        // A line that falls on a fixed row overwrites only the cells it has; cells beyond its
        // width keep their old text.
        for (int c = 0; c < lines[k].cells; ++c)
            m_cells[row].setCell(c, line.cell(c));
    }
    // The given bytes become the image as they are, without being retaken from the rebuilt rows.
    m_image = image;
    // The rows are sorted by the default column, as after removing the filters.
    sortDataRows(m_colSortDefault, Qt::AscendingOrder);
    m_row = std::clamp(m_row, 0, RowCount() - 1);
    m_lastInsertedRow = -1;
    endResetModel();
}

int TXStringGrid::LoadFromDatafile(const QString& Key, const QString& Caption)
{
    // Loading and saving are handed to `GridRecordStore`, whose result is returned unchanged.
    return GridRecordStore::load(*this, Key, Caption);
}

bool TXStringGrid::SaveToDatafile(const QString& Key)
{
    return GridRecordStore::save(*this, Key);
}

// --- QAbstractItemModel -----------------------------------------------------------------------------------

int TXStringGrid::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : RowCount();
}

int TXStringGrid::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColCount();
}

QVariant TXStringGrid::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // Display and edit roles give the same stored text.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_cells.at(index.row()).cell(index.column());
    return {};
}

bool TXStringGrid::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    // Goes through `EditCell`, so a change sends `OnSync` and `OnAfterGridUpdate`; returns true
    // even when the text was unchanged.
    EditCell(index.column(), index.row(), value.toString());
    return true;
}

QVariant TXStringGrid::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal && section >= 0 && section < ColCount())
        return m_columns.at(section).Caption;
    // Rows are labelled by their index from 0, fixed rows included.
    if (orientation == Qt::Vertical && section >= 0 && section < RowCount())
        return section;
    return {};
}

Qt::ItemFlags TXStringGrid::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only cells outside the fixed rows and fixed columns can be edited; fixed cells can still be
    // selected.
    if (index.row() >= m_fixedRows && index.column() >= m_fixedCols)
        f |= Qt::ItemIsEditable;
    return f;
}

void TXStringGrid::sort(int column, Qt::SortOrder order)
{
    // A view's sort request runs inside a model reset through `SortColumn`.
    SortColumn(column, order);
}

} // namespace tarvex
