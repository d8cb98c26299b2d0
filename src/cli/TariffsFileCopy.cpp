/*
 * Opens a tariffs file through a private copy. open() reads the file once and keeps its bytes and
 * their hash, writes the copy into the object's own temporary folder, and reads the file's stored
 * date and decimal settings from that copy. loadInto() loads the copy into a book, and load() does
 * both steps in the file's own settings. saveTo() saves the book back into the copy and writes the
 * copy over the target. The hash lets an in-place write be refused when the source has changed
 * since it was read. open() must succeed before loadInto() or saveTo() can use the copy.
 */
#include "TariffsFileCopy.h"

#include "common/AtomicFileWriter.h"
#include "common/InputLimits.h"
#include "common/OutputPath.h"
#include "datafile/TXSGDatafile.h"
#include "tariffs/TariffsBook.h"
#include "tariffs/TariffsFileImage.h"

#include <QFile>
#include <QFileInfo>

namespace tarvex::cli {
namespace {

QChar firstOf(const QString& text, QChar fallback)
{
    // An empty stored value keeps the fallback. Otherwise only the first character counts: a
    // stored "/x" gives '/'.
    return text.isEmpty() ? fallback : text.at(0);
}

} // namespace

bool TariffsFileCopy::open(const QString& source, const RegionalSettings& regional, QString* error)
{
    if (!QFileInfo(source).isFile()) {
        *error = QStringLiteral("no file ") + source;
        return false;
    }
    // The bytes read are what is checked and copied, as a writer may replace the original meanwhile.
    const auto image = tariffs::TariffsFileImage::read(source, error, &m_problems);
    if (!image) {
        // When the file's checks found problems, they become the reason, joined with "; ".
        // Otherwise `error` keeps what the read set.
        if (!m_problems.isEmpty())
            *error =
                source + QStringLiteral(": damaged tariffs file: ") + m_problems.join(QStringLiteral("; "));
        return false;
    }
    // m_work is made with the object, so a failed temporary folder is reported only after the
    // source has passed its checks.
    if (!m_work.isValid()) {
        *error = QStringLiteral("no temporary folder: ") + m_work.errorString();
        return false;
    }
    m_source = source;
    m_bytes = image->bytes();
    // This hash is what saveTo compares the source against before replacing it in place.
    m_readHash = AtomicFileWriter::contentHash(m_bytes);
    m_copy = m_work.filePath(QStringLiteral("tariffs.trf"));
    if (!AtomicFileWriter::write(m_copy, m_bytes, error))
        return false;
    // Each setting starts from the command's settings and is replaced only by an entry the file
    // itself stores. A file with no "DateFmt" entry keeps the command's short date format.
    m_stored = regional;
    TXSGDatafile file;
    file.setFileName(m_copy);
    m_stored.shortDateFormat = file.ReadString(QStringLiteral("DateFmt"), QStringLiteral("ShortDateFormat"),
                                               m_stored.shortDateFormat);
    m_stored.dateSeparator =
        firstOf(file.ReadString(QStringLiteral("DateSep"), QStringLiteral("DateSeparator"),
                                QString(m_stored.dateSeparator)),
                m_stored.dateSeparator);
    m_stored.decimalSeparator =
        firstOf(file.ReadString(QStringLiteral("DecSep"), QStringLiteral("DecimalSeparator"),
                                QString(m_stored.decimalSeparator)),
                m_stored.decimalSeparator);
    file.Close();
    return true;
}

bool TariffsFileCopy::loadInto(tariffs::TariffsBook& book, const RegionalSettings& regional,
                               QString* error) const
{
    // In the file's own date format the load converts nothing.
    book.setRegional(regional);
    book.setCurrentTariffsPath(m_copy);
    // The copy checked whole may still fail to load (a temporary-files cleaner removed it meanwhile): a
    // book short of a grid is never exported or saved as the file.
    if (!book.LoadTariffsFile()) {
        *error = m_source + QStringLiteral(": the tariffs could not be loaded from its copy ") + m_copy;
        return false;
    }
    return true;
}

bool TariffsFileCopy::load(const QString& source, const RegionalSettings& regional,
                           tariffs::TariffsBook& book, QString* error)
{
    // The book is loaded in m_stored, the file's own settings, not in `regional`; `regional` only
    // fills in what the file does not store.
    return open(source, regional, error) && loadInto(book, m_stored, error);
}

bool TariffsFileCopy::saveTo(tariffs::TariffsBook& book, const QString& target, QString* error)
{
    {
        // Written in the file's own settings, whatever the book was loaded in.
        const RegionalSettings loadedIn = book.regional();
        // The book's regional settings and force flag are restored after saving, whether or not
        // the save worked, so the caller's book is left as it was given.
        book.setRegional(m_stored);
        book.setCurrentTariffsPath(m_copy);
        const bool force = book.ForceSave();
        book.setForceSave(true);
        const bool saved = book.SaveTariffsFile();
        book.setForceSave(force);
        book.setRegional(loadedIn);
        if (!saved) {
            *error = QStringLiteral("cannot write the tariffs");
            return false;
        }
    }
    QFile copy(m_copy);
    if (!copy.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read back the tariffs written");
        return false;
    }
    QString reason;
    // When `target` names the source, it is replaced only if it still has the hash taken at open.
    // Any other target is simply written. Only the chosen branch reads the copy.
    const bool inPlace = !OutputPath::inputNamedBy(target, {m_source}).isEmpty();
    const bool written = inPlace
                             ? AtomicFileWriter::replaceUnchanged(target, copy.readAll(), m_readHash, &reason)
                             : AtomicFileWriter::write(target, copy.readAll(), &reason);
    if (!written) {
        *error = reason;
        return false;
    }
    return true;
}

} // namespace tarvex::cli
