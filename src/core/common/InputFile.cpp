/*
 * Reads input files whole under a byte limit and builds the refusal messages for them. read()
 * first rejects folders, pipes, devices and sockets through notRegular(). It then compares the
 * opened file's reported size with the limit, reads at most one byte past it, and refuses the file
 * if that byte arrived. Every refusal goes through one lambda that sets `error` only when a
 * pointer was given. isText() and hasMoreLinesThan() check content already read.
 */
#include "InputFile.h"

#include <algorithm>

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace tarvex {

QString InputFile::sizeText(qint64 bytes)
{
    // Only exact multiples get MB or KB: 64<<20 gives "64 MB", 1025<<10 gives "1025 KB", and 1536
    // gives "1536 bytes".
    if (bytes >= (qint64(1) << 20) && bytes % (qint64(1) << 20) == 0)
        return QStringLiteral("%1 MB").arg(bytes >> 20);
    if (bytes >= 1024 && bytes % 1024 == 0)
        return QStringLiteral("%1 KB").arg(bytes >> 10);
    return QStringLiteral("%1 bytes").arg(bytes);
}

QString InputFile::tooLarge(const QString& path, const QString& limitText, const QString& what)
{
    return QStringLiteral("%1: larger than %2, the limit for %3").arg(path, limitText, what);
}

std::optional<QByteArray> InputFile::read(const QString& path, qint64 limit, const QString& what,
                                          QString* error)
{
    const auto refuse = [error](const QString& message) {
        if (error)
            *error = message;
        return std::nullopt;
    };
    // Checked before opening, since opening a pipe or device may block.
    if (const QString refusal = notRegular(path); !refusal.isEmpty())
        return refuse(refusal);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    // A pipe reports size 0 and passes this check; the read-length check below catches it.
    if (file.size() > limit)
        return refuse(tooLarge(path, sizeText(limit), what));
    // One byte more than allowed tells a file that grew meanwhile, or a pipe, from one within the limit.
    QByteArray bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError)
        return refuse(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    if (bytes.size() > limit)
        return refuse(tooLarge(path, sizeText(limit), what));
    return bytes;
}

QString InputFile::notRegular(const QString& path)
{
    struct stat status
    {};
    // A failed stat returns empty, so the open that follows reports the actual reason.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || S_ISREG(status.st_mode))
        return {};
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("cannot read %1: it is a folder").arg(path);
    return QStringLiteral("cannot read %1: not a regular file (a pipe, a device or a socket)").arg(path);
}

bool InputFile::isText(const QByteArray& bytes)
{
    return std::none_of(bytes.begin(), bytes.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x20 up, including DEL and all high bytes, pass; empty input counts as text.
        return u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f' && u != 0x1a;
    });
}

QString InputFile::notText(const QString& path, const QString& what)
{
    return path + QStringLiteral(": binary data, not ") + what;
}

bool InputFile::hasMoreLinesThan(const QByteArray& bytes, qint64 limit)
{
    // "a\nb" counts 2 lines, "a\n" counts 1, and empty input counts 0.
    qint64 lines = bytes.count('\n');
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        ++lines;
    return lines > limit;
}

} // namespace tarvex
