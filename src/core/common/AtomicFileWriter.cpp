#include "AtomicFileWriter.h"

#include "ScratchFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <cerrno>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvex {

namespace {

using Step = AtomicFileWriter::Step;

// A step's fault, injected by the hook or reported by the system call: the errno value, 0 for none.
int injected(const AtomicFileWriter::FaultHook& hook, Step step)
{
    return hook ? hook(step) : 0;
}

// Where a write goes. A symbolic link of the writer's own (or root's, or the folder owner's) is followed, so
// that the link stays and names the new content. A link that another user planted is never followed: in a
// folder anyone may write with the sticky bit set (a shared /tmp), it is refused, as the kernel refuses to
// open through it (protected symlinks); elsewhere the link itself is replaced. `throughLink` says whether
// the write goes to the file a link names; nothing, with `refusal` set to an errno value, when the path is
// refused.
struct Target
{
    QString path;
    bool throughLink = false;
};

bool linkIsTrusted(const struct stat& link, const struct stat& folder)
{
    const uid_t self = ::geteuid();
    return link.st_uid == self || link.st_uid == folder.st_uid;
}

std::optional<Target> resolveTarget(const QString& path, int* refusal)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat link
    {};
    if (::lstat(native.constData(), &link) != 0 || !S_ISLNK(link.st_mode))
        return Target{path, false};
    const QFileInfo info(path);
    struct stat folder
    {};
    if (::stat(QFile::encodeName(info.absolutePath()).constData(), &folder) != 0) {
        *refusal = errno;
        return std::nullopt;
    }
    if (!linkIsTrusted(link, folder)) {
        // Another user could rename over it only with the folder's owner's rights: a sticky folder keeps a
        // stranger's link where it is.
        if ((folder.st_mode & S_ISVTX) != 0) {
            *refusal = EPERM;
            return std::nullopt;
        }
        return Target{path, false};
    }
    const QString canonical = info.canonicalFilePath();
    return Target{canonical.isEmpty() ? info.symLinkTarget() : canonical, true};
}

// The name of a temporary file: ".NAME.PID-RANDOM.tmp", so that folder listings by extension never take
// it for a data file and a later writer can tell that its process is gone.
QString temporaryPrefix(const QFileInfo& target)
{
    return target.absolutePath() + QStringLiteral("/.") + target.fileName() + QLatin1Char('.');
}

// Creates a new, empty temporary file beside `target`, readable and writable by the owner alone when it
// replaces a file (`mode`, the former file's permissions, is given at the end), with the usual mode of a
// new file otherwise. Returns its descriptor, or -1 with errno set.
int createTemporary(const QString& target, mode_t mode, QString* temporary)
{
    const QFileInfo info(target);
    const QString prefix = temporaryPrefix(info) + QString::number(::getpid()) + QLatin1Char('-');
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString suffix = QString::number(QRandomGenerator::global()->generate() % 0x1000000, 36);
        *temporary = prefix + suffix + QStringLiteral(".tmp");
        const int fd = ::open(QFile::encodeName(*temporary).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Writes the whole range; false with errno set when the system refused some of it.
bool writeAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// Makes a rename durable: the folder's entry reaches the disk too. Some file systems refuse to sync a
// folder; the file itself is already on disk then, so this is best effort.
void syncFolder(const QString& target)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Gives the temporary file the former file's owner (where the system allows it) and permissions.
bool copyOwnership(int fd, const struct stat& former)
{
    // Only root may give a file away; any user may keep the group of a file they own. Failing both just
    // leaves the writer as the owner, as a new file would have.
    if (::fchown(fd, former.st_uid, former.st_gid) != 0)
        (void)!::fchown(fd, static_cast<uid_t>(-1), former.st_gid);
    // After fchown, which may clear set-id bits.
    return ::fchmod(fd, former.st_mode & 07777) == 0;
}

} // namespace

QString AtomicFileWriter::reason(int errorNumber)
{
    return QString::fromStdString(std::generic_category().message(errorNumber));
}

QString AtomicFileWriter::failure(const QString& path, const QString& why)
{
    return QStringLiteral("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(path), why);
}

int AtomicFileWriter::refusalOf(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat status
    {};
    if (::stat(native.constData(), &status) != 0)
        return 0;
    if (S_ISDIR(status.st_mode))
        return EISDIR;
    if (::access(native.constData(), W_OK) != 0)
        return errno == EROFS ? EROFS : EACCES;
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ? EACCES : 0;
}

bool AtomicFileWriter::isReadOnly(const QString& path)
{
    const int refusal = refusalOf(path);
    return refusal == EACCES || refusal == EROFS;
}

bool AtomicFileWriter::checkWritable(const QString& path, QString* error)
{
    int refusal = 0;
    const std::optional<Target> target = resolveTarget(path, &refusal);
    if (target && (target->throughLink || !QFileInfo(path).isSymLink()))
        refusal = refusalOf(target->path);
    if (refusal && error)
        *error = failure(path, refusal == EPERM && !target ? linkRefusal() : reason(refusal));
    return refusal == 0;
}

QString AtomicFileWriter::linkRefusal()
{
    return QStringLiteral("a link another user made in a shared folder (not followed)");
}

int AtomicFileWriter::removeStaleTemporaries(const QString& folderPath, const QString& targetName)
{
    const QDir folder(folderPath);
    const QString pattern = QLatin1Char('.') + (targetName.isEmpty() ? QStringLiteral("*") : targetName) +
                            QStringLiteral(".*.tmp");
    int removed = 0;
    for (const QString& name : folder.entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System)) {
        // ".NAME.PID-RANDOM.tmp": the last dotted part before ".tmp" names the writer's process.
        const QString last = name.chopped(4).section(QLatin1Char('.'), -1);
        bool number = false;
        const qint64 pid = last.section(QLatin1Char('-'), 0, 0).toLongLong(&number);
        if (!number || !last.contains(QLatin1Char('-')) || pid == ::getpid() ||
            !ScratchFolder::processGone(pid))
            continue;
        const QByteArray native = QFile::encodeName(folder.filePath(name));
        struct stat status
        {};
        // Only the user's own files, never through a link.
        if (::lstat(native.constData(), &status) != 0 || !S_ISREG(status.st_mode) ||
            status.st_uid != ::geteuid())
            continue;
        if (::unlink(native.constData()) == 0)
            ++removed;
    }
    return removed;
}

bool AtomicFileWriter::write(const QString& path, const QByteArray& bytes, QString* error,
                             const FaultHook& hook)
{
    if (!checkWritable(path, error))
        return false;
    int refusal = 0;
    const std::optional<Target> resolved = resolveTarget(path, &refusal);
    if (!resolved) {
        if (error)
            *error = failure(path, linkRefusal());
        return false;
    }
    const QString target = resolved->path;
    const QByteArray nativeTarget = QFile::encodeName(target);
    struct stat former
    {};
    // A link replaced itself (another user's) leaves nothing of the file it named to the new one.
    const bool replacing = ::lstat(nativeTarget.constData(), &former) == 0 && S_ISREG(former.st_mode);
    removeStaleTemporaries(QFileInfo(target).absolutePath(), QFileInfo(target).fileName());

    QString temporary;
    int fd = -1;
    const auto fail = [&](int errorNumber) {
        if (fd >= 0)
            ::close(fd);
        if (!temporary.isEmpty())
            ::unlink(QFile::encodeName(temporary).constData());
        if (error)
            *error = failure(path, reason(errorNumber));
        return false;
    };

    if (const int fault = injected(hook, Step::CreateTemporary))
        return fail(fault);
    // A private target's new content is never readable by others, not even while it is written.
    fd = createTemporary(target, replacing ? S_IRUSR | S_IWUSR : 0666, &temporary);
    if (fd < 0) {
        const int errorNumber = errno;
        temporary.clear();
        return fail(errorNumber);
    }
    const qsizetype half = bytes.size() / 2;
    if (const int fault = injected(hook, Step::WriteFirstHalf))
        return fail(fault);
    if (!writeAll(fd, bytes.constData(), half))
        return fail(errno);
    if (const int fault = injected(hook, Step::WriteSecondHalf))
        return fail(fault);
    if (!writeAll(fd, bytes.constData() + half, bytes.size() - half))
        return fail(errno);
    if (const int fault = injected(hook, Step::Sync))
        return fail(fault);
    if (::fsync(fd) != 0)
        return fail(errno);
    if (replacing) {
        if (const int fault = injected(hook, Step::Permissions))
            return fail(fault);
        if (!copyOwnership(fd, former))
            return fail(errno);
    }
    // Some file systems report a failed write only when the file is closed.
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return fail(errno);
    if (const int fault = injected(hook, Step::Rename))
        return fail(fault);
    if (::rename(QFile::encodeName(temporary).constData(), nativeTarget.constData()) != 0)
        return fail(errno);
    syncFolder(target);
    return true;
}

QByteArray AtomicFileWriter::contentHash(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

bool AtomicFileWriter::replaceUnchanged(const QString& path, const QByteArray& bytes,
                                        const QByteArray& readHash, QString* error)
{
    int refusal = 0;
    const std::optional<Target> resolved = resolveTarget(path, &refusal);
    if (!resolved) {
        if (error)
            *error = failure(path, linkRefusal());
        return false;
    }
    const QByteArray native = QFile::encodeName(resolved->path);
    const auto changed = [&]() {
        if (error)
            *error = failure(path, QStringLiteral("it changed since it was read (another program wrote it)"));
        return false;
    };
    const auto failed = [&](int errorNumber) {
        if (error)
            *error = failure(path, reason(errorNumber));
        return false;
    };
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return errno == ENOENT ? changed() : failed(errno);
    // The lock is on the file as read. A writer that waited for it finds afterwards that the path names
    // another file (the one the first writer renamed there), so it never replaces content it did not read.
    const auto unlockAndClose = qScopeGuard([fd] { ::close(fd); });
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR)
            return failed(errno);
    }
    struct stat locked
    {};
    struct stat current
    {};
    if (::fstat(fd, &locked) != 0 || ::stat(native.constData(), &current) != 0 ||
        locked.st_dev != current.st_dev || locked.st_ino != current.st_ino)
        return changed();
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return changed();
    if (contentHash(file.readAll()) != readHash)
        return changed();
    return write(path, bytes, error);
}

bool AtomicFileWriter::createEmpty(const QString& path, QString* error)
{
    // O_EXCL: a file that appears meanwhile (another writer's rename) is never truncated.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST)
            return true;
        if (error)
            *error = failure(path, reason(errno));
        return false;
    }
    ::close(fd);
    return true;
}

} // namespace tarvex
