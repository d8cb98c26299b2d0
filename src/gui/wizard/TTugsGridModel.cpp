/*
 * Presents a calc::TextGrid as an editable table. Grid row 0 supplies the column titles, and table
 * row r reads and writes grid row r + 1. Each edit, insertion or deletion changes the grid at
 * once, retakes the snapshot m_shown and emits changed. refresh compares the grid with that
 * snapshot to catch changes made to the grid elsewhere.
 */
#include "TTugsGridModel.h"

namespace tarvex::gui {

TTugsGridModel::TTugsGridModel(calc::TextGrid& grid, QObject* parent)
    : QAbstractTableModel(parent), m_grid(grid), m_shown(grid.rows())
{}

int TTugsGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_grid.dataRowCount();
}

int TTugsGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_grid.columnCount();
}

QVariant TTugsGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_grid.cell(index.column(), index.row() + 1);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return {};
}

bool TTugsGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const QString text = value.toString().trimmed();
    // Text equal to the cell's after trimming is accepted without a signal, so leaving an editor
    // untouched does not count as a change.
    if (text == m_grid.cell(index.column(), index.row() + 1))
        return true;
    m_grid.setCell(index.column(), index.row() + 1, text);
    m_shown = m_grid.rows();
    Q_EMIT dataChanged(index, index);
    Q_EMIT changed();
    return true;
}

QVariant TTugsGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_grid.cell(section, 0);
    return section + 1;
}

Qt::ItemFlags TTugsGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool TTugsGridModel::insertTugRow(int row)
{
    // row may equal rowCount(): with 3 tug rows, row 3 inserts at grid index 4, after the last
    // one.
    if (row < 0 || row > rowCount())
        return false;
    beginInsertRows({}, row, row);
    QList<QStringList> rows = m_grid.rows();
    rows.insert(row + 1, QStringList(m_grid.columnCount(), QStringLiteral("0")));
    m_grid = calc::TextGrid::fromRows(rows);
    m_shown = m_grid.rows();
    endInsertRows();
    // A row of zeros is no tug, but the per-tug fee lines name every row: they are calculated again.
    Q_EMIT changed();
    return true;
}

bool TTugsGridModel::deleteTugRow(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    // The grid keeps at least one tug row: the last one is zeroed in place rather than removed.
    if (rowCount() == 1) {
        for (int c = 0; c < m_grid.columnCount(); ++c)
            m_grid.setCell(c, 1, QStringLiteral("0"));
        Q_EMIT dataChanged(index(0, 0), index(0, columnCount() - 1));
    } else {
        beginRemoveRows({}, row, row);
        m_grid.removeRow(row + 1);
        endRemoveRows();
    }
    m_shown = m_grid.rows();
    Q_EMIT changed();
    return true;
}

void TTugsGridModel::refresh()
{
    // The model's own edits already updated m_shown, so only outside changes reset the view, which
    // would otherwise close editors and drop the current cell.
    if (m_grid.rows() == m_shown)
        return;
    beginResetModel();
    m_shown = m_grid.rows();
    endResetModel();
}

} // namespace tarvex::gui
