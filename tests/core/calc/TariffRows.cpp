/*
 * Builds tariff section grids from Row values, the title row first.
 */
#include "TariffRows.h"

#include "tariffs/TariffSections.h"

namespace tarvex::calc::test {

TextGrid sectionGrid(const QList<Row>& rows)
{
    QList<QStringList> cells;
    cells.append(tariffs::tariffColumnTitleList());
    for (const Row& r : rows) {
        cells.append({QString::fromUtf8(r.mark), QString::fromUtf8(r.code), QString::fromUtf8(r.validity),
                      QString::fromUtf8(r.ops), QString::fromUtf8(r.vesselType), QString::fromUtf8(r.tariff),
                      QString::fromUtf8(r.chargeBase), QString::fromUtf8(r.tonnage), QString::fromUtf8(r.loa),
                      QString::fromUtf8(r.remark)});
    }
    // With no rows, one row of ten empty cells still follows the titles.
    if (rows.isEmpty())
        cells.append(QStringList(10));
    return TextGrid::fromRows(cells);
}

void markAll(TextGrid& grid)
{
    // Row 0 holds the titles, so marking starts at row 1.
    for (int r = 1; r < grid.rowCount(); ++r)
        grid.setCell(0, r, QStringLiteral("A"));
}

} // namespace tarvex::calc::test
