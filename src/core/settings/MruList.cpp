#include "MruList.h"

#include <QFileInfo>
#include <QSettings>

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
    if (!m_files.isEmpty() && m_files.first() == path)
        return false;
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
    const int count = ini.value(QStringLiteral("Count")).toString().trimmed().toInt(&ok);
    if (!ok)
        return;
    // A hand-edited "Count" may be far larger than the keys present: never look past them.
    const qsizetype present = ini.childKeys().size();
    for (qsizetype i = 0; i < std::min<qsizetype>(count, present) && m_files.size() < m_numFiles; ++i) {
        const QString path = ini.value(QStringLiteral("File_%1").arg(i)).toString();
        const bool listed = std::any_of(m_files.cbegin(), m_files.cend(), [&path](const QString& f) {
            return f.compare(path, Qt::CaseInsensitive) == 0;
        });
        if (!path.isEmpty() && !listed)
            m_files.append(path);
    }
}

bool MruList::save(const QString& iniPath, const QString& ownerName) const
{
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.remove(sectionName(ownerName));
    ini.beginGroup(sectionName(ownerName));
    ini.setValue(QStringLiteral("Count"), QString::number(m_files.size()));
    for (qsizetype i = 0; i < m_files.size(); ++i)
        ini.setValue(QStringLiteral("File_%1").arg(i), m_files.at(i));
    ini.endGroup();
    ini.sync();
    return ini.status() == QSettings::NoError;
}

} // namespace tarvex::settings
