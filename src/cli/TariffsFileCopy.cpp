#include "TariffsFileCopy.h"

#include "CliFiles.h"

#include "common/AtomicFileWriter.h"
#include "common/InputLimits.h"
#include "datafile/TXSGDatafile.h"
#include "tariffs/TariffsBook.h"

#include <QFile>
#include <QFileInfo>

namespace tarvex::cli {
namespace {

QChar firstOf(const QString& text, QChar fallback)
{
    return text.isEmpty() ? fallback : text.at(0);
}

} // namespace

bool TariffsFileCopy::load(const QString& source, tariffs::TariffsBook& book, QString* error)
{
    if (!QFileInfo(source).isFile()) {
        *error = QStringLiteral("no file ") + source;
        return false;
    }
    // The copy is what is checked, as a writer may replace the original meanwhile.
    m_copy = CliFiles::scratchCopy(source, m_work, QStringLiteral("tariffs.trf"), InputLimits::DatafileBytes,
                                   error);
    if (m_copy.isEmpty())
        return false;
    m_problems = tariffs::TariffsBook::fileProblems(m_copy);
    if (!m_problems.isEmpty()) {
        *error = source + QStringLiteral(": damaged tariffs file: ") + m_problems.join(QStringLiteral("; "));
        return false;
    }
    m_stored = RegionalSettings::current();
    {
        TXSGDatafile file;
        file.setFileName(m_copy);
        m_stored.shortDateFormat = file.ReadString(
            QStringLiteral("DateFmt"), QStringLiteral("ShortDateFormat"), m_stored.shortDateFormat);
        m_stored.dateSeparator =
            firstOf(file.ReadString(QStringLiteral("DateSep"), QStringLiteral("DateSeparator"),
                                    QString(m_stored.dateSeparator)),
                    m_stored.dateSeparator);
        m_stored.decimalSeparator =
            firstOf(file.ReadString(QStringLiteral("DecSep"), QStringLiteral("DecimalSeparator"),
                                    QString(m_stored.decimalSeparator)),
                    m_stored.decimalSeparator);
        file.Close();
    }
    // Loaded under the file's own date format, so the load converts nothing.
    const ScopedRegionalSettings asStored(m_stored);
    book.setCurrentTariffsPath(m_copy);
    book.LoadTariffsFile();
    return true;
}

bool TariffsFileCopy::saveTo(tariffs::TariffsBook& book, const QString& target, QString* error)
{
    {
        const ScopedRegionalSettings asStored(m_stored);
        book.setCurrentTariffsPath(m_copy);
        const bool force = book.ForceSave();
        book.setForceSave(true);
        const bool saved = book.SaveTariffsFile();
        book.setForceSave(force);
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
    // The writer's reason names the target already.
    if (!AtomicFileWriter::write(target, copy.readAll(), error))
        return false;
    return true;
}

} // namespace tarvex::cli
