#pragma once

#include <QString>

namespace tarvex {

// The private folders a run keeps its scratch copies in: "TVX-PID-XXXXXX" in the temporary folder, named
// after the process, so that a later start can tell the folders of runs that were killed (each holds a
// full copy of an input) and remove them.
class ScratchFolder final
{
public:
    // The pattern to create one with (`QTemporaryDir(ScratchFolder::pattern())`).
    static QString pattern();
    // Removes the scratch folders in `tempFolder` (the system's temporary folder when empty) that belong to
    // this user and to a process that is gone. Returns how many went.
    static int removeStale(const QString& tempFolder = {});
    // Whether process `pid` is gone (a process of another user still counts as running).
    static bool processGone(qint64 pid);
};

} // namespace tarvex
