#pragma once

#include "datafile/TXStringGrid.h"
#include "tariffs/TariffSections.h"

#include <QList>
#include <QStringList>

#include <algorithm>

namespace tarvex::test {

// Replaces a section grid's content: the title row, then one row per entry (cells from column 0).
inline void fill(TXStringGrid& grid, const QList<QStringList>& rows)
{
    grid.setRowCount(1 + std::max<int>(1, rows.size()));
    for (int c = 0; c < 10; ++c)
        grid.setCells(c, 0, tariffs::kTariffColumnTitles.at(static_cast<size_t>(c)));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < 10; ++c)
            grid.setCells(c, r + 1, c < rows.at(r).size() ? rows.at(r).at(c) : QString());
    }
}

// The cells of one column below the title row.
inline QStringList column(const TXStringGrid& grid, int c)
{
    QStringList cells;
    for (int r = grid.FixedRows(); r < grid.RowCount(); ++r)
        cells.append(grid.Cells(c, r));
    return cells;
}

} // namespace tarvex::test
