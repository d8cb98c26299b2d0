#pragma once

#include "CellGrid.h"

#include <QList>
#include <QStringList>

namespace tarvex::calc {

// A grid of text cells kept in memory: the fees grid, the tugs grids and hand-built tariff grids.
class TextGrid final : public CellGrid
{
public:
    TextGrid() = default;
    TextGrid(int columns, int rows) { resize(columns, rows); }
    // Rows of cells, the first being the title row; shorter rows are padded with empty cells.
    static TextGrid fromRows(const QList<QStringList>& rows);

    int rowCount() const override { return static_cast<int>(m_rows.size()); }
    int columnCount() const override { return m_columns; }
    QString cell(int column, int row) const override;
    void setCell(int column, int row, const QString& text) override;

    // Keeps the cells that stay inside; new cells are empty.
    void resize(int columns, int rows);
    void appendRow(const QStringList& cells = {});
    void removeRow(int row);
    // Removes, from the last row up, every data row whose cells are all empty; the last remaining data row
    // is emptied rather than removed. Returns whether any row went.
    bool deleteEmptyRows();
    QList<QStringList> rows() const { return m_rows; }

    bool operator==(const TextGrid& other) const
    {
        return m_columns == other.m_columns && m_rows == other.m_rows;
    }

private:
    int m_columns = 0;
    QList<QStringList> m_rows;
};

} // namespace tarvex::calc
