/*
 * Keeps a grid of text as a list of rows, each padded or cut to the column count so that every row
 * has exactly m_columns cells. Reads outside the grid give an empty string, and writes outside it
 * are ignored.
 */
#include "TextGrid.h"

#include <algorithm>

namespace tarvex::calc {

TextGrid TextGrid::fromRows(const QList<QStringList>& rows)
{
    int columns = 0;
    // The widest row sets the column count; for example, rows of 2, 4 and 3 cells give 4 columns,
    // and appendRow pads the shorter rows.
    for (const QStringList& r : rows)
        columns = std::max(columns, static_cast<int>(r.size()));
    TextGrid grid(columns, 0);
    for (const QStringList& r : rows)
        grid.appendRow(r);
    return grid;
}

QString TextGrid::cell(int column, int row) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns)
        return {};
    return m_rows.at(row).at(column);
}

void TextGrid::setCell(int column, int row, const QString& text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns)
        return;
    m_rows[row][column] = text;
}

void TextGrid::resize(int columns, int rows)
{
    m_columns = std::max(columns, 0);
    m_rows.resize(std::max(rows, 0));
    for (QStringList& r : m_rows)
        r.resize(m_columns);
}

void TextGrid::appendRow(const QStringList& cells)
{
    QStringList row = cells;
    row.resize(m_columns);
    m_rows.append(row);
}

void TextGrid::removeRow(int row)
{
    if (row >= 0 && row < rowCount())
        m_rows.removeAt(row);
}

bool TextGrid::deleteEmptyRows()
{
    bool removed = false;
    // Walking from the bottom keeps the indexes of rows still to visit valid after a removal; row
    // 0, the title row, is never visited.
    for (int r = rowCount() - 1; r >= 1; --r) {
        if (!isRowEmpty(r))
            continue;
        if (dataRowCount() > 1) {
            removeRow(r);
            removed = true;
        }
    }
    if (dataRowCount() == 1 && isRowEmpty(1))
        m_rows[1].fill(QString());
    return removed;
}

} // namespace tarvex::calc
