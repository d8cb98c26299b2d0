/*
 * Adapts a TXStringGrid to the ScriptGrid interface that ScriptRecords uses. Each call forwards to
 * the grid with the column first, and only appendRow adds logic of its own.
 */
#include "GridScriptTable.h"

#include "datafile/TXStringGrid.h"

namespace tarvex::tariffscripts {

bool GridScriptTable::isEmptyRow(int row) const
{
    for (int col = 0; col < m_grid.ColCount(); ++col) {
        if (!m_grid.Cells(col, row).isEmpty())
            return false;
    }
    return true;
}

int GridScriptTable::rowCount() const
{
    return m_grid.RowCount();
}

QString GridScriptTable::cell(int col, int row) const
{
    return m_grid.Cells(col, row);
}

void GridScriptTable::setCell(int col, int row, const QString& text)
{
    m_grid.setCells(col, row, text);
}

void GridScriptTable::appendRow(const QStringList& cells)
{
    int row = m_grid.RowCount();
    // The placeholder row of an empty grid takes the first record.
    if (row == m_grid.FixedRows() + 1 && isEmptyRow(row - 1))
        row -= 1;
    else
        m_grid.setRowCount(row + 1);
    // A record fills four columns: code, script and two caches. Cells past the grid's column count
    // are not written.
    if (m_grid.ColCount() < 4)
        m_grid.setColCount(4);
    for (int col = 0; col < cells.size() && col < m_grid.ColCount(); ++col)
        m_grid.setCells(col, row, cells.at(col));
}

void GridScriptTable::removeRow(int row)
{
    m_grid.DeleteRow(row);
}

} // namespace tarvex::tariffscripts
