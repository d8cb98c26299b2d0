/*
 * Chooses a folder only this user can enter, for the instance lock and socket. The runtime folder
 * is taken when it is private. Otherwise "tarvex-instance" under the cache folder is created with
 * mode 0700 and then checked. lstat is used throughout, so a symbolic link never passes as the
 * folder or entry itself.
 */
#include "InstanceFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace tarvex::app {

bool InstanceFolder::isPrivate(const QString& folder)
{
    struct stat status
    {};
    // With lstat, a link to a folder does not count as a folder. The mask 077 lets mode 0700 pass
    // and refuses 0750 or 0711.
    return !folder.isEmpty() && ::lstat(QFile::encodeName(folder).constData(), &status) == 0 &&
           S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & 077) == 0;
}

bool InstanceFolder::isOwnEntry(const QString& path)
{
    struct stat status
    {};
    // A missing entry is acceptable, while any other lstat failure, such as a refused permission,
    // is not.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return errno == ENOENT;
    return !S_ISLNK(status.st_mode) && status.st_uid == ::geteuid();
}

QString InstanceFolder::choose(const QString& runtimeFolder, const QString& cacheFolder, QString* error)
{
    if (isPrivate(runtimeFolder))
        return QDir::cleanPath(runtimeFolder);
    if (cacheFolder.isEmpty()) {
        if (error)
            *error = QStringLiteral("no private folder for the instance lock (no runtime or cache folder)");
        return {};
    }
    const QString folder = QDir::cleanPath(cacheFolder + QStringLiteral("/tarvex-instance"));
    // A failure here surfaces through the mkdir below.
    QDir().mkpath(cacheFolder);
    // Made private from the start; an existing one is used only when it is private already.
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST) {
        if (error)
            *error = QStringLiteral("cannot make the private folder %1: %2")
                         .arg(folder, QString::fromLocal8Bit(::strerror(errno)));
        return {};
    }
    // This also refuses an existing entry that is a link, a file, another user's folder or one
    // with group or other bits.
    if (!isPrivate(folder)) {
        if (error)
            *error = QStringLiteral("%1 is not a folder of this user's alone (mode 0700)").arg(folder);
        return {};
    }
    return folder;
}

QString InstanceFolder::forThisUser(QString* error)
{
    return choose(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation),
                  QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation), error);
}

} // namespace tarvex::app
