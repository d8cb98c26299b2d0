/*
 * Writes a whole byte array to a path through a QSaveFile and calls the optional fault hook before
 * each step, so a test can make any one step fail. Any failure before commit cancels the save and
 * reports the file's error text, or a generic one naming the path when that text is empty. Only a
 * successful commit puts the new bytes at the path.
 */
#include "AtomicFileWriter.h"

#include <QFileInfo>
#include <QSaveFile>

namespace tarvex {

namespace {

// Without a hook every step goes ahead; with one, the hook's answer decides.
bool allowed(const AtomicFileWriter::FaultHook& hook, AtomicFileWriter::Step step)
{
    return !hook || hook(step);
}

} // namespace

bool AtomicFileWriter::write(const QString& path, const QByteArray& bytes, QString* error,
                             const FaultHook& hook)
{
    using S = Step;
    QSaveFile file(path);
    // Never fall back to writing over the original in place: that is the damage this class prevents.
    file.setDirectWriteFallback(false);
    // Cancelling discards the temporary file, so an early failure leaves the target exactly as it
    // was.
    const auto fail = [&](const QString& what) {
        if (error)
            *error = what.isEmpty() ? QStringLiteral("cannot write %1").arg(path) : what;
        file.cancelWriting();
        return false;
    };
    if (!allowed(hook, S::CreateTemporary) || !file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    // Writing in two halves lets the hook fail a write after part of the bytes is already out;
    // with 5 bytes, half is 2 and rest is 3.
    const qsizetype half = bytes.size() / 2;
    if (!allowed(hook, S::WriteFirstHalf) || file.write(bytes.constData(), half) != half)
        return fail(file.errorString());
    const qsizetype rest = bytes.size() - half;
    if (!allowed(hook, S::WriteSecondHalf) || file.write(bytes.constData() + half, rest) != rest)
        return fail(file.errorString());
    if (!allowed(hook, S::Flush) || !file.flush())
        return fail(file.errorString());
    // Permissions are copied only when the target already exists; a new file keeps those the save
    // file was created with.
    const QFileInfo original(path);
    if (original.exists() && (!allowed(hook, S::Permissions) || !file.setPermissions(original.permissions())))
        return fail(file.errorString());
    // commit() syncs the temporary file to disk before it renames it over the original.
    if (!allowed(hook, S::Rename) || !file.commit()) {
        if (error)
            *error = file.errorString().isEmpty() ? QStringLiteral("cannot replace %1").arg(path)
                                                  : file.errorString();
        return false;
    }
    return true;
}

} // namespace tarvex
