/*
 * Keeps recently used file paths, most recent first, capped at m_numFiles and matched without
 * regard to letter case, and stores them in one INI section. load reads the Count and File_i keys,
 * tolerating an oversized Count, empty entries and duplicates. save regenerates the whole INI text
 * with QSettings in a scratch folder, then passes those bytes to the atomic writer, so the target
 * file is replaced in one step.
 */
#include "MruList.h"

#include "common/AtomicFileWriter.h"
#include "common/ScratchFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>

namespace tarvex::settings {

MruList::MruList(int numFiles) : m_numFiles(std::max(1, numFiles)) {}

void MruList::setNumFiles(int numFiles)
{
    m_numFiles = std::max(1, numFiles);
    while (m_files.size() > m_numFiles)
        m_files.removeLast();
}

bool MruList::add(const QString& path)
{
    if (path.isEmpty())
        return false;
    // The exact path already at the top changes nothing, so this returns false. The same path in
    // another letter case goes on and is re-added with the new spelling.
    if (!m_files.isEmpty() && m_files.first() == path)
        return false;
    // Example: [C:/A.trf, b.trf] plus "c:/a.trf" gives [c:/a.trf, b.trf].
    m_files.removeIf([&path](const QString& f) { return f.compare(path, Qt::CaseInsensitive) == 0; });
    m_files.prepend(path);
    while (m_files.size() > m_numFiles)
        m_files.removeLast();
    return true;
}

QString MruList::sectionName(const QString& ownerName)
{
    return QStringLiteral("MRU_Files_") + ownerName;
}

void MruList::load(const QString& iniPath, const QString& ownerName)
{
    m_files.clear();
    if (!QFileInfo(iniPath).isReadable())
        return;
    QSettings ini(iniPath, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        return;
    ini.beginGroup(sectionName(ownerName));
    bool ok = false;
    // Count is read as trimmed text, so " 3 " counts as 3; a non-numeric Count leaves the list
    // empty.
    const int count = ini.value(QStringLiteral("Count")).toString().trimmed().toInt(&ok);
    if (!ok)
        return;
    // A hand-edited "Count" may be far larger than the keys present: never look past them.
    const qsizetype present = ini.childKeys().size();
    // Example: Count=1000 with only File_0 to File_2 present reads no further than the number of
    // keys in the section.
    for (qsizetype i = 0; i < std::min<qsizetype>(count, present) && m_files.size() < m_numFiles; ++i) {
        const QString path = ini.value(QStringLiteral("File_%1").arg(i)).toString();
        const bool listed = std::any_of(m_files.cbegin(), m_files.cend(), [&path](const QString& f) {
            return f.compare(path, Qt::CaseInsensitive) == 0;
        });
        if (!path.isEmpty() && !listed)
            m_files.append(path);
    }
}

Result<void> MruList::save(const QString& iniPath, const QString& ownerName) const
{
    QString error;
    if (!AtomicFileWriter::checkWritable(iniPath, &error))
        return Result<void>::failure(error);
    // The INI text comes from Qt's own INI writer, run on a scratch file, so that it reads back exactly;
    // the file itself is then replaced through the program's one writer. Other sections are kept.
    QTemporaryDir scratch(ScratchFolder::pattern());
    const QString scratchPath = scratch.filePath(QStringLiteral("mru.ini"));
    {
        QSettings out(scratchPath, QSettings::IniFormat);
        if (QFileInfo(iniPath).isReadable()) {
            const QSettings in(iniPath, QSettings::IniFormat);
            // Every key of the existing file is copied, so the other sections survive the rewrite.
            for (const QString& key : in.allKeys())
                out.setValue(key, in.value(key));
        }
        // The section is removed first, so keys beyond the new count disappear: File_3 does not
        // linger after the list shrinks to three.
        out.remove(sectionName(ownerName));
        out.beginGroup(sectionName(ownerName));
        out.setValue(QStringLiteral("Count"), QString::number(m_files.size()));
        for (qsizetype i = 0; i < m_files.size(); ++i)
            out.setValue(QStringLiteral("File_%1").arg(i), m_files.at(i));
        out.endGroup();
        out.sync();
        // This is checked after sync(), when QSettings has written the scratch file. The enclosing
        // scope destroys the QSettings before the file is read back below.
        if (!scratch.isValid() || out.status() != QSettings::NoError)
            return Result<void>::failure(
                AtomicFileWriter::failure(iniPath, QStringLiteral("no scratch folder for its text")));
    }
    QFile text(scratchPath);
    if (!text.open(QIODevice::ReadOnly))
        return Result<void>::failure(AtomicFileWriter::failure(iniPath, text.errorString()));
    if (!AtomicFileWriter::write(iniPath, text.readAll(), &error))
        return Result<void>::failure(error);
    return {};
}

} // namespace tarvex::settings
