/*
 * Caches folder listings by folder and extension, and grid files by path and column count,
 * computing each only on its first request.
 */
#include "FolderSnapshot.h"

#include "FolderEntries.h"

namespace tarvex::storage {

const QStringList& FolderSnapshot::entries(const QString& folder, const QString& extension)
{
    const QPair<QString, QString> key(folder, extension);
    auto found = m_entries.constFind(key);
    if (found == m_entries.constEnd())
        found = m_entries.insert(key, FolderEntries::list(folder, extension));
    return *found;
}

const FolderSnapshot::GridFile& FolderSnapshot::gridFile(const QString& path, int columns,
                                                         const std::function<GridFile()>& read)
{
    const QPair<QString, int> key(path, columns);
    auto found = m_grids.constFind(key);
    if (found == m_grids.constEnd())
        found = m_grids.insert(key, read());
    return *found;
}

} // namespace tarvex::storage
