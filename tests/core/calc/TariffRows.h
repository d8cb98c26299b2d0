#pragma once

#include "calc/TextGrid.h"

#include <QStringList>

namespace tarvex::calc::test {

// One tariff row by its cells; the mark starts empty.
struct Row
{
    const char* code = "";
    const char* tariff = "";
    const char* chargeBase = "Euro";
    const char* ops = "";
    const char* validity = "";
    const char* vesselType = "";
    const char* tonnage = "";
    const char* loa = "";
    const char* remark = "";
    const char* mark = "";
};

// A section grid with the ten tariff columns, in the tariffs file's order.
TextGrid sectionGrid(const QList<Row>& rows);
// Writes "A" into the mark of every data row.
void markAll(TextGrid& grid);

} // namespace tarvex::calc::test
