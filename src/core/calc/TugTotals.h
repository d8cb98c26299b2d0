#pragma once

#include <QString>

namespace tarvex::calc {

class CellGrid;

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
