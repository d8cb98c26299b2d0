/*
 * Reads one defined-cell entry: the first twelve characters must be ASCII digits, six for the
 * column and six for the row, and the rest is the cell text.
 */
#include "TXStringColumn.h"

namespace tarvex {

bool TXDefinedCell::parse(const QString& entry, TXDefinedCell* cell)
{
    if (entry.size() < 12)
        return false;
    for (int i = 0; i < 12; ++i) {
        if (!entry.at(i).isDigit() || entry.at(i).unicode() > 0x7F)
            return false;
    }
    cell->Col = entry.left(6).toInt();
    cell->Row = entry.mid(6, 6).toInt();
    cell->Text = entry.mid(12);
    return true;
}

} // namespace tarvex
