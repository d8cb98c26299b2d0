/*
 * Builds the lists for the profile and scenario boxes from a folder's readable files and looks
 * names up in them, ignoring letter case.
 */
#include "FolderEntries.h"

#include <QDir>

namespace tarvex::storage {

QStringList FolderEntries::list(const QString& folder, const QString& extension)
{
    QStringList names;
    const QStringList files =
        QDir(folder).entryList({QLatin1Char('*') + extension}, QDir::Files | QDir::Readable);
    for (QString f : files) {
        f.remove(extension, Qt::CaseInsensitive);
        names.append(f);
    }
    // The list is sorted before the empty entry is put first, so that entry stays at index 0; the
    // sort itself respects letter case.
    names.sort();
    names.prepend(QString());
    return names;
}

bool FolderEntries::containsName(const QStringList& entries, const QString& name)
{
    return !name.isEmpty() && !entryFor(entries, name).isEmpty();
}

QString FolderEntries::entryFor(const QStringList& entries, const QString& name)
{
    for (const QString& e : entries) {
        // The empty entry never matches, so an empty name finds nothing; the entry's own spelling
        // is returned, so "ship" finds "Ship".
        if (!e.isEmpty() && e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    }
    return {};
}

} // namespace tarvex::storage
