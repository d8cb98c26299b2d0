#pragma once

#include <QtGlobal>

namespace tarvex {

// What the readers of the program accept. Each is checked before the reader allocates for the input, and
// an input beyond it is refused with a message, never read in part; so no reader needs more than a small
// multiple of what these allow.
struct InputLimits
{
    // A keyed data file: tariffs file, vessel profile, tugs scenario.
    static constexpr qint64 DatafileBytes = qint64(64) << 20;
    // Rows of one grid: a grid record, one tariffs section, a tugs table.
    static constexpr qint64 GridRows = 100'000;
    // Cells of one grid: its rows times its widest row.
    static constexpr qint64 GridCells = 2'000'000;
    // One tariff script.
    static constexpr qint64 ScriptBytes = qint64(1) << 20;
    // A table of text: tariffs or tugs as TSV.
    static constexpr qint64 TableBytes = qint64(32) << 20;
    // A call described in JSON, a file of answers.
    static constexpr qint64 DescriptionBytes = qint64(4) << 20;
};

} // namespace tarvex
