#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace tarvex {

// The one way the program writes a file. The new bytes go to a temporary file in the target's folder; every
// write and the flush to disk are checked; the temporary file gets the target's permissions (and owner,
// where the system allows) and is renamed over the target. The target is never deleted or truncated
// first, so whatever happens on the way (a kill, a full disk, a failed rename) the path holds either its
// former content or the new one. On failure the temporary file is removed and the message names the path
// and the operating system's reason ("Cannot write "/data/Default.trf": No space left on device").
//
// A target the user may not write (see `isReadOnly`) is refused before any work. A path that is a
// symbolic link of the writer's own (or of the folder's owner) replaces the file the link names, and the
// link stays. Another user's link is never followed: in a sticky folder anyone may write (a shared /tmp)
// it is refused, elsewhere the link itself is replaced. The temporary file of a replaced file is readable
// by its owner alone until it takes the former file's permissions. It is named ".NAME.PID-RANDOM.tmp";
// a later write to the same target removes those whose process is gone (a killed run's).
class AtomicFileWriter final
{
public:
    // The steps of a write, in order; a test seam can fail any of them.
    enum class Step { CreateTemporary, WriteFirstHalf, WriteSecondHalf, Sync, Permissions, Rename };
    // Called before each step: 0 lets the step run; any other value makes the step fail as the system call
    // would with that errno value (ENOSPC, EACCES, EIO...).
    using FaultHook = std::function<int(Step)>;

    // Replaces the file at `path` by `bytes`, or creates it. False, with `error` set, when that failed.
    static bool write(const QString& path, const QByteArray& bytes, QString* error,
                      const FaultHook& hook = {});
    // As `write`, for a writer that read the file first and changed it: the file is replaced only when it
    // still holds what was read (`readHash`, the SHA-256 of the bytes read). Otherwise nothing is written
    // and the message says that it changed since it was read. Writers that check this way take turns (a
    // lock on the file they replace), so two of them never both replace the same content.
    static bool replaceUnchanged(const QString& path, const QByteArray& bytes, const QByteArray& readHash,
                                 QString* error);
    // The hash `replaceUnchanged` compares.
    static QByteArray contentHash(const QByteArray& bytes);
    // Creates an empty file at `path` when nothing is there; an existing file is left as it is (true).
    static bool createEmpty(const QString& path, QString* error);

    // Whether an existing file may not be replaced: this user may not write it, or it has no write permission
    // at all (a read-only file stays read-only even for a user who could override that, such as root).
    static bool isReadOnly(const QString& path);
    // Why `path` may not be replaced, as an errno value: EISDIR, EROFS (a read-only file system), EACCES;
    // 0 when it may (also when nothing is there).
    static int refusalOf(const QString& path);
    // The reason given for another user's link in a shared sticky folder.
    static QString linkRefusal();
    // Removes from `folder` the temporary files (of `targetName`, or of any target when it is empty) that
    // writers whose process is gone left behind, the user's own only; returns their count.
    static int removeStaleTemporaries(const QString& folder, const QString& targetName = {});
    // The refusal of a read-only target, with the message `write` would give; true when it may be written
    // (also when it does not exist yet).
    static bool checkWritable(const QString& path, QString* error);

    // "Cannot write "PATH": REASON", the message of every failed write.
    static QString failure(const QString& path, const QString& reason);
    // The operating system's text of an errno value ("No space left on device").
    static QString reason(int errorNumber);
};

} // namespace tarvex
