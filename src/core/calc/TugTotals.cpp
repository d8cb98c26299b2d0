/*
 * Reads the rows of a tugs grid below the title row into tug counts and sums, and into the
 * assignment lines a tariff script reads. Columns are found by title. Hours and minutes become
 * totals in both units, while horse power and lines are summed. Each counted tug adds four lines,
 * numbered from 1.
 */
#include "TugTotals.h"

#include "CalcText.h"
#include "CellGrid.h"

#include <cmath>

namespace tarvex::calc {

const QStringList& tugsColumnTitles()
{
    // A function-local static builds the titles once, so tugsColumnTitle can return a reference
    // that stays valid.
    static const QStringList titles{QStringLiteral("Hours"), QStringLiteral("Minutes"), QStringLiteral("HP"),
                                    QStringLiteral("Lines")};
    return titles;
}

TugTotals TugTotals::compute(const CellGrid& grid)
{
    const int colHours = grid.findColumnByTitle(tugsColumnTitle(tugscolumn::Hours));
    const int colMinutes = grid.findColumnByTitle(tugsColumnTitle(tugscolumn::Minutes));
    const int colHp = grid.findColumnByTitle(tugsColumnTitle(tugscolumn::Hp));
    const int colLines = grid.findColumnByTitle(tugsColumnTitle(tugscolumn::Lines));
    TugTotals t;
    t.tugValuesText = QStringLiteral("\r\n");
    double hours = 0, minutes = 0;
    for (int r = 1; r < grid.rowCount(); ++r) {
        const QString cells[4] = {grid.cell(colHours, r), grid.cell(colMinutes, r), grid.cell(colHp, r),
                                  grid.cell(colLines, r)};
        // A wholly empty row is skipped before reading, and a row with zero hours and minutes is
        // skipped after it; neither counts as a tug nor gets a number.
        if (cells[0].isEmpty() && cells[1].isEmpty() && cells[2].isEmpty() && cells[3].isEmpty())
            continue;
        const double h = text::readNumber(cells[0]);
        const double m = text::readNumber(cells[1]);
        if (h == 0.0 && m == 0.0)
            continue;
        const int n = ++t.tugs;
        hours += h;
        minutes += m;
        t.tthp += text::readNumber(cells[2]);
        t.ttls += std::nearbyint(text::readNumber(cells[3]));
        const QString tug = QLatin1String("tug[") + QString::number(n) + QLatin1String("].");
        // Each tug's time is given in both units, so 1 hour 30 minutes gives hours 1.50 and
        // minutes 90.00, while hp and lines pass the cells' text as written.
        t.tugValuesText += tug + QLatin1String("hours   := ") + text::fixed2(h + m / 60.0) +
                           QLatin1String(";\r\n") + tug + QLatin1String("minutes := ") +
                           text::fixed2(h * 60.0 + m) + QLatin1String(";\r\n") + tug +
                           QLatin1String("hp      := ") + cells[2] + QLatin1String(";\r\n") + tug +
                           QLatin1String("lines   := ") + cells[3] + QLatin1String(";\r\n");
    }
    // Minutes are summed separately and folded in once, so 2 h 30 min plus 1 h 45 min gives tthrs
    // 4.25 and ttmns 255.
    t.tthrs = hours + minutes / 60.0;
    t.ttmns = hours * 60.0 + minutes;
    return t;
}

} // namespace tarvex::calc
