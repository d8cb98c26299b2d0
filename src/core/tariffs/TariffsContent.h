#pragma once

#include "TariffRecordFields.h"

#include <QMap>
#include <QString>

#include <array>
#include <vector>

namespace tarvex {
class TXStringGrid;
}

namespace tarvex::tariffs {

class TariffsBook;

// What a tariffs book says, as plain values: the rows of the nine sections (their cells by column, the mark
// column left out) and the script of every code. Comparisons and the windows that show them read this
// snapshot, never the live grids.
struct TariffsContent
{
    struct Row
    {
        int gridRow = 0; // the row of the section grid (the first data row is 1)
        TariffRowCells cells;
    };
    static constexpr int SectionCount = 9;

    std::array<std::vector<Row>, SectionCount> sections;
    QMap<QString, QString> scripts; // code -> script text
    QString subjectOperation;
    QString subjectName;

    // The book's rows, blank rows left out, and its scripts (the first record of a code wins).
    static TariffsContent fromBook(const TariffsBook& book);
    // The data rows of one section grid, blank rows left out.
    static std::vector<Row> rowsOf(const TXStringGrid& grid);
};

// The cells of a row by their column titles ("Code", "Validity", ... "Remark"), in column order.
QList<std::pair<QString, QString>> namedCells(const TariffRowCells& cells);

} // namespace tarvex::tariffs
