/*
 * Builds the plain-value snapshot of a tariffs book. It holds each section grid's non-blank data
 * rows with their grid row numbers, the scripts by code, and the subject fields. namedCells gives
 * the fixed column order and titles that the blank test here and the row comparisons rely on.
 */
#include "TariffsContent.h"

#include "TariffSections.h"
#include "TariffsBook.h"

#include "datafile/TXStringGrid.h"

namespace tarvex::tariffs {
namespace {

// Whitespace-only cells count as blank, so a row of spaces is left out of the snapshot.
bool isBlank(const TariffRowCells& cells)
{
    for (const auto& [title, text] : namedCells(cells)) {
        if (!text.trimmed().isEmpty())
            return false;
    }
    return true;
}

} // namespace

QList<std::pair<QString, QString>> namedCells(const TariffRowCells& cells)
{
    return {{columnTitle(column::Code), cells.code},
            {columnTitle(column::Validity), cells.validity},
            {columnTitle(column::Operations), cells.operations},
            {columnTitle(column::VesselType), cells.vesselType},
            {columnTitle(column::Tariff), cells.tariff},
            {columnTitle(column::ChargeBase), cells.chargeBase},
            {columnTitle(column::Tonnage), cells.tonnage},
            {columnTitle(column::Loa), cells.loa},
            {columnTitle(column::Remark), cells.remark}};
}

std::vector<TariffsContent::Row> TariffsContent::rowsOf(const TXStringGrid& grid)
{
    std::vector<Row> rows;
    for (int r = grid.FixedRows(); r < grid.RowCount(); ++r) {
        // gridRow keeps the grid index, not a count of kept rows, so if row 2 is blank the kept
        // rows are 1 and 3.
        Row row{r, readRowCells(grid, r)};
        if (!isBlank(row.cells))
            rows.push_back(std::move(row));
    }
    return rows;
}

TariffsContent TariffsContent::fromBook(const TariffsBook& book)
{
    TariffsContent content;
    // The content's section s is filled from the grid of section tag s.
    for (int s = 0; s < SectionCount; ++s)
        content.sections.at(static_cast<std::size_t>(s)) = rowsOf(book.sectionGrid(s));
    const TXStringGrid& scripts = book.xsgScripts();
    for (int r = 0; r < scripts.RowCount(); ++r) { // the scripts grid has no title row
        const QString code = scripts.Cells(0, r);
        // An empty code is dropped; for a repeated code only its first record is kept and later
        // ones are ignored.
        if (!code.isEmpty() && !content.scripts.contains(code))
            content.scripts.insert(code, scripts.Cells(1, r));
    }
    content.subjectOperation = book.subjectOperation();
    content.subjectName = book.subjectName();
    return content;
}

} // namespace tarvex::tariffs
