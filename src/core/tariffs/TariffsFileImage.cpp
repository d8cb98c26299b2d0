/*
 * Reads a tariffs file into memory once and checks those bytes through a scratch copy. It keeps
 * the path and the bytes in an image. loadInto later writes the bytes to a fresh copy in the
 * caller's scratch folder, points the book at that copy and loads it. The original file is read
 * only in read.
 */
#include "TariffsFileImage.h"

#include "TariffsBook.h"

#include "common/AtomicFileWriter.h"
#include "common/InputFile.h"
#include "common/InputLimits.h"
#include "common/ScratchFolder.h"

#include <QTemporaryDir>

namespace tarvex::tariffs {
namespace {

// Returns the copy's path, or an empty path with `error` set when the scratch folder is not valid
// or the write fails. Callers test for the empty path.
QString writeCopy(const QByteArray& bytes, const QTemporaryDir& scratch, const QString& name, QString* error)
{
    if (!scratch.isValid()) {
        *error = QStringLiteral("no temporary folder: ") + scratch.errorString();
        return {};
    }
    const QString copy = scratch.filePath(name);
    if (!AtomicFileWriter::write(copy, bytes, error))
        return {};
    return copy;
}

} // namespace

std::optional<TariffsFileImage> TariffsFileImage::read(const QString& path, QString* error,
                                                       QStringList* problems)
{
    const auto bytes =
        InputFile::read(path, InputLimits::DatafileBytes, QStringLiteral("a tariffs file"), error);
    if (!bytes)
        return std::nullopt;
    // The bytes read are what is checked, as a writer may replace the file meanwhile.
    const QTemporaryDir scratch(ScratchFolder::pattern());
    const QString copy = writeCopy(*bytes, scratch, QStringLiteral("check.trf"), error);
    if (copy.isEmpty())
        return std::nullopt;
    // Any problem rejects the file: all of them go to `problems` when it is given, and the first
    // one goes into `error`.
    const QStringList found = TariffsBook::fileProblems(copy);
    if (!found.isEmpty()) {
        if (problems)
            *problems = found;
        *error = path + QStringLiteral(": not a whole tariffs file: ") + found.first();
        return std::nullopt;
    }
    TariffsFileImage image;
    image.m_path = path;
    image.m_bytes = *bytes;
    return image;
}

bool TariffsFileImage::loadInto(TariffsBook& book, const QTemporaryDir& scratch, const QString& name,
                                QString* error) const
{
    const QString copy = writeCopy(m_bytes, scratch, name, error);
    if (copy.isEmpty())
        return false;
    // The book is pointed at the copy before it loads, so the load works on the copy and not on
    // m_path.
    book.setCurrentTariffsPath(copy);
    if (!book.LoadTariffsFile()) {
        *error = m_path + QStringLiteral(": the tariffs could not be loaded from its copy ") + copy;
        return false;
    }
    return true;
}

} // namespace tarvex::tariffs
