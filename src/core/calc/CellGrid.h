#pragma once

#include <QString>

namespace tarvex::calc {

// A table of text cells addressed as (column, row), row 0 being the title row. The estimate reads the
// tariffs sections, the tugs grids and its own fees grid through this interface, so that it does not care
// whether a grid is shown in a window or only kept in memory.
class CellGrid
{
public:
    virtual ~CellGrid() = default;

    // Rows including the title row; columns including fixed ones.
    virtual int rowCount() const = 0;
    virtual int columnCount() const = 0;
    // A cell outside the grid reads as empty text.
    virtual QString cell(int column, int row) const = 0;
    // Writing outside the grid does nothing.
    virtual void setCell(int column, int row, const QString& text) = 0;

    // The first column whose row-0 text, trimmed, equals the trimmed title (letter case significant);
    // -1 when there is none or the grid has no title row.
    virtual int findColumnByTitle(const QString& title) const;
    // True when the grid has exactly one data row and all its cells are empty.
    virtual bool isGridEmpty() const;
    int dataRowCount() const { return rowCount() > 1 ? rowCount() - 1 : 0; }
    // True when every cell of the data row is empty.
    bool isRowEmpty(int row) const;
};

} // namespace tarvex::calc
