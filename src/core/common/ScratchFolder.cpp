/*
 * Names scratch folders after the running process, and at a later start removes the ones left by
 * processes that no longer exist. removeStale depends on pattern's layout: it reads the process
 * number that follows the application prefix, up to the next hyphen.
 */
#include "ScratchFolder.h"

#include "ProgramNames.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvex {

QString ScratchFolder::pattern()
{
    return QDir::tempPath() + QLatin1Char('/') + ProgramNames::application() + QLatin1Char('-') +
           QString::number(::getpid()) + QStringLiteral("-XXXXXX");
}

bool ScratchFolder::processGone(qint64 pid)
{
    // Signal 0 sends nothing and only checks the process; ESRCH means there is no such process,
    // while a refusal such as EPERM counts as running.
    return pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

int ScratchFolder::removeStale(const QString& tempFolder)
{
    const QDir folder(tempFolder.isEmpty() ? QDir::tempPath() : tempFolder);
    const QString prefix = ProgramNames::application() + QLatin1Char('-');
    int removed = 0;
    for (const QString& name :
         folder.entryList({prefix + QStringLiteral("*-*")}, QDir::Dirs | QDir::Hidden)) {
        // "TVX-PID-XXXXXX"; folders of another form (or another user's) are not this program's to remove.
        const QString pidText = name.mid(prefix.size()).section(QLatin1Char('-'), 0, 0);
        bool number = false;
        const qint64 pid = pidText.toLongLong(&number);
        if (!number || pid == ::getpid() || !processGone(pid))
            continue;
        const QString path = folder.filePath(name);
        struct stat status
        {};
        // lstat, not stat, so a link that is named like a scratch folder is not followed; only
        // directories owned by the effective user are removed.
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISDIR(status.st_mode) ||
            status.st_uid != ::geteuid())
            continue;
        if (QDir(path).removeRecursively())
            ++removed;
    }
    return removed;
}

} // namespace tarvex
