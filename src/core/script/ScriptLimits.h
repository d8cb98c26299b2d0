#pragma once

#include <cstdint>

namespace tarvex::script {

// What one run of a script may use. Passing a limit stops the run with a run-time error.
struct ScriptLimits
{
    // Loop iterations plus routine calls; 0: no step limit (the time limit still applies).
    std::int64_t maxSteps = 0;
    // Wall-clock time of one run; 0: none.
    std::int64_t maxMilliseconds = 5000;
    // Nested routine calls.
    int maxCallDepth = 256;
    // Cells of records and arrays alive at once (a cell is about 48 bytes).
    std::int64_t maxCells = 2'000'000;
    // Characters of one string.
    std::int64_t maxStringLength = 4'000'000;
    // Bytes one run may allocate in all: every string made (two bytes a character), every cell of a record
    // or array, every line written to the output or a memo. Counted as made, never given back, so that a
    // loop cannot fill memory with values it keeps.
    std::int64_t maxMemoryBytes = std::int64_t(512) * 1024 * 1024;
    // Native stack the interpreter may use below the point where the run started.
    std::int64_t maxStackBytes = 2 * 1024 * 1024;
};

} // namespace tarvex::script
