#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace tarvex {

// Replaces a file's content atomically: the new bytes go to a temporary file in the same folder, which is
// flushed to disk, given the original's permissions and renamed over the original. Whatever happens on the
// way, the file at `path` holds either its former content or the new one.
class AtomicFileWriter final
{
public:
    // The steps of a write, in order; a test seam can fail any of them.
    enum class Step { CreateTemporary, WriteFirstHalf, WriteSecondHalf, Flush, Permissions, Rename };
    // Called before each step; returning false makes that step fail as a disk error would.
    using FaultHook = std::function<bool(Step)>;

    static bool write(const QString& path, const QByteArray& bytes, QString* error,
                      const FaultHook& hook = {});
};

} // namespace tarvex
