/*
 * Default grid lookups built only on cell, rowCount and columnCount, so every grid implementation
 * inherits them.
 */
#include "CellGrid.h"

namespace tarvex::calc {

int CellGrid::findColumnByTitle(const QString& title) const
{
    if (rowCount() < 1)
        return -1;
    const QStringView wanted = QStringView(title).trimmed();
    for (int c = 0; c < columnCount(); ++c) {
        const QString text = cell(c, 0);
        if (QStringView(text).trimmed() == wanted)
            return c;
    }
    return -1;
}

bool CellGrid::isRowEmpty(int row) const
{
    for (int c = 0; c < columnCount(); ++c) {
        if (!cell(c, row).isEmpty())
            return false;
    }
    return true;
}

bool CellGrid::isGridEmpty() const
{
    // A grid with only its title row (rowCount 1) is not empty here; only the title row plus one
    // blank data row is.
    return rowCount() == 2 && isRowEmpty(1);
}

} // namespace tarvex::calc
