#pragma once

#include "CellGrid.h"

namespace tarvex {
class TXStringGrid;
}

namespace tarvex::calc {

// A TXStringGrid seen as cells: how the estimate reads and marks the tariffs sections. Writes are the
// program's own (no edit events). Column titles and emptiness follow the grid's own rules (defined titles,
// fixed columns).
class StringGridCells final : public CellGrid
{
public:
    explicit StringGridCells(TXStringGrid& grid) : m_grid(grid) {}

    int rowCount() const override;
    int columnCount() const override;
    QString cell(int column, int row) const override;
    void setCell(int column, int row, const QString& text) override;
    int findColumnByTitle(const QString& title) const override;
    bool isGridEmpty() const override;

    TXStringGrid& grid() { return m_grid; }

private:
    TXStringGrid& m_grid;
};

} // namespace tarvex::calc
