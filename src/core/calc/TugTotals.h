#pragma once

#include <QString>
#include <QStringList>

namespace tarvex::calc {

class CellGrid;

// The columns of a tugs grid (one row a tug) in their order; a grid read from a file finds each by its
// title: `grid.findColumnByTitle(tugsColumnTitle(tugscolumn::Hours))`.
namespace tugscolumn {
enum : int { Hours, Minutes, Hp, Lines };
}
// "Hours", "Minutes", "HP", "Lines": the title row of a tugs grid.
const QStringList& tugsColumnTitles();
inline const QString& tugsColumnTitle(int column)
{
    return tugsColumnTitles().at(column);
}

// The totals of one tugs grid (columns "Hours", "Minutes", "HP", "Lines"). A tug is a row that is not
// empty and whose hours or minutes are not 0; unreadable cells read as 0.
struct TugTotals
{
    int tugs = 0;
    double tthrs = 0; // sum of hours + (sum of minutes) / 60
    double ttmns = 0; // (sum of hours) * 60 + sum of minutes
    double ttls = 0;  // sum of lines, each rounded to a whole number (a half to the even neighbour)
    double tthp = 0;  // sum of horse power
    // The tug lines handed to tariff scripts: CR LF, then four lines per tug
    // ("tug[1].hours   := 2.00;" ...).
    QString tugValuesText;

    // Every tug counts in the totals and the lines; the scripts' tug array holds 25, so a script that
    // fills it from more tugs fails visibly instead of leaving tugs out.
    static TugTotals compute(const CellGrid& grid);
};

} // namespace tarvex::calc
