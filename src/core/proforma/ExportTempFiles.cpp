/*
 * Hands out unused file paths in one folder and remembers each one. `removeAll`, which the
 * destructor also calls, then deletes them all together.
 */
#include "ExportTempFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

namespace tarvex::proforma {

ExportTempFiles::ExportTempFiles(QString folder) : m_folder(std::move(folder))
{
    if (m_folder.isEmpty())
        m_folder = QDir::tempPath();
}

ExportTempFiles::~ExportTempFiles()
{
    removeAll();
}

QString ExportTempFiles::newPath(const QString& baseName, const QString& extension)
{
    QString base = baseName.trimmed();
    // "Aegean Star.VDT" loses its extension too, because the test ignores case.
    if (base.endsWith(QLatin1String(".vdt"), Qt::CaseInsensitive))
        base.chop(4);
    for (QChar& c : base) {
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    }
    if (base.isEmpty())
        base = QStringLiteral("Proforma");
    const QDir dir(m_folder);
    for (int counter = 1;; ++counter) {
        const QString path =
            dir.filePath(base + QLatin1Char('_') + QString::number(counter) + QLatin1Char('.') + extension);
        // The remembered list is checked as well as the disk, so two paths handed out before
        // either file is written still differ.
        if (!QFileInfo::exists(path) && !m_paths.contains(path)) {
            m_paths.append(path);
            return path;
        }
    }
}

void ExportTempFiles::removeAll()
{
    // Removal results are not checked. The list is cleared either way, so a file that could not be
    // deleted is not tried again.
    for (const QString& path : std::as_const(m_paths))
        QFile::remove(path);
    m_paths.clear();
}

} // namespace tarvex::proforma
