#pragma once

#include <QString>

namespace tarvex {

class TXStringGrid;

// How a grid is loaded from and saved to its keyed data file: the record's names, the CRC check, the two
// Abort/Ignore messages and the order of the grid's events. TXStringGrid's LoadFromDatafile and
// SaveToDatafile delegate here.
class GridRecordStore final
{
public:
    static int load(TXStringGrid& grid, const QString& Key, const QString& Caption);
    static bool save(TXStringGrid& grid, const QString& Key);

private:
    // True when the user answered Ignore; without a prompt the answer is Abort.
    static bool askAbortIgnore(TXStringGrid& grid, const QString& text);
};

} // namespace tarvex
