/*
 * Adapts a TXStringGrid to the CellGrid interface by forwarding each call to the grid unchanged,
 * so bounds, titles and emptiness are whatever that grid decides; the grid is held by reference
 * and must outlive the adapter.
 */
#include "StringGridCells.h"

#include "datafile/TXStringGrid.h"

namespace tarvex::calc {

int StringGridCells::rowCount() const
{
    return m_grid.RowCount();
}

int StringGridCells::columnCount() const
{
    return m_grid.ColCount();
}

QString StringGridCells::cell(int column, int row) const
{
    return m_grid.Cells(column, row);
}

void StringGridCells::setCell(int column, int row, const QString& text)
{
    m_grid.setCells(column, row, text);
}

int StringGridCells::findColumnByTitle(const QString& title) const
{
    return m_grid.FindColumnByTitle(title);
}

bool StringGridCells::isGridEmpty() const
{
    return m_grid.IsGridEmpty();
}

} // namespace tarvex::calc
