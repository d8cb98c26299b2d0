#pragma once

#include <QString>

namespace tarvex::app {

// Where the single-instance lock and socket live: a folder only this user can enter. Another user who could
// plant a lock or a socket there could keep the program from starting or take the files handed to it, so a
// shared folder (the system's temporary folder) is never used.
class InstanceFolder final
{
public:
    // The runtime folder when it is private (see `isPrivate`); otherwise "tarvex-instance" under the cache
    // folder, made with mode 0700 when missing. Empty, with `error` set, when neither is private: the
    // program then runs without single-instance hand-over.
    static QString choose(const QString& runtimeFolder, const QString& cacheFolder, QString* error);
    // The folder of the running program's user (from the standard locations).
    static QString forThisUser(QString* error);

    // A folder itself (not a link to one), owned by this user, that no one else may enter or write
    // (no permission bits for the group or others).
    static bool isPrivate(const QString& folder);
    // Whether a lock or socket found at `path` may be trusted: nothing is there, or an entry of this
    // user's that is not a link.
    static bool isOwnEntry(const QString& path);
};

} // namespace tarvex::app
