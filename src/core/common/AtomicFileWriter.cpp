#include "AtomicFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <system_error>

#include <fcntl.h>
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

// The file a write replaces: the file a symbolic link names, so that the link itself stays.
QString resolvedTarget(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

// Creates a new, empty temporary file beside `target`, named ".NAME.XXXXXX.tmp" so that folder listings
// by extension never take it for a data file. Returns its descriptor, or -1 with errno set.
int createTemporary(const QString& target, QString* temporary)
{
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString suffix = QString::number(QRandomGenerator::global()->generate() % 0x1000000, 36);
        *temporary = folder + QStringLiteral("/.") + info.fileName() + QLatin1Char('.') + suffix +
                     QStringLiteral(".tmp");
        const int fd =
            ::open(QFile::encodeName(*temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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

bool AtomicFileWriter::isReadOnly(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat status
    {};
    if (::stat(native.constData(), &status) != 0)
        return false;
    return ::access(native.constData(), W_OK) != 0 || (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool AtomicFileWriter::checkWritable(const QString& path, QString* error)
{
    const QString target = resolvedTarget(path);
    int refusal = 0;
    if (QFileInfo(target).isDir())
        refusal = EISDIR;
    else if (isReadOnly(target))
        refusal = EACCES;
    if (refusal && error)
        *error = failure(path, reason(refusal));
    return refusal == 0;
}

bool AtomicFileWriter::write(const QString& path, const QByteArray& bytes, QString* error,
                             const FaultHook& hook)
{
    if (!checkWritable(path, error))
        return false;
    const QString target = resolvedTarget(path);
    const QByteArray nativeTarget = QFile::encodeName(target);
    struct stat former
    {};
    const bool replacing = ::stat(nativeTarget.constData(), &former) == 0;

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
    fd = createTemporary(target, &temporary);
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
