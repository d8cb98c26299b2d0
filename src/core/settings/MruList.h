#pragma once

#include "common/Result.h"

#include <QString>
#include <QStringList>

namespace tarvex::settings {

// The list of recently used files behind the main window's recent-files menu, most recent first.
//
// Paths are compared without regard to letter case: adding a path already listed under another spelling
// moves that entry to the top with the new spelling. The list holds at most `numFiles()` paths.
//
// Storage: an INI file, section "MRU_Files_" followed by the owner window's name, keys "Count" and "File_0",
// "File_1", ... (most recent first).
class MruList final
{
public:
    explicit MruList(int numFiles = 4);

    int numFiles() const { return m_numFiles; }
    // Values below 1 count as 1; a smaller limit drops the oldest entries at once.
    void setNumFiles(int numFiles);

    const QStringList& files() const { return m_files; }
    bool isEmpty() const { return m_files.isEmpty(); }

    // Puts `path` at the top, removing an equal entry (letter case ignored) and the entries beyond the
    // limit. An empty path is ignored. Returns true when the list changed.
    bool add(const QString& path);
    void clear() { m_files.clear(); }

    static QString sectionName(const QString& ownerName);
    // Replaces the list with the one kept in `iniPath`. A missing or unreadable file gives an empty list;
    // empty and repeated entries are skipped and at most `numFiles()` are taken.
    void load(const QString& iniPath, const QString& ownerName);
    // Writes the list to `iniPath` (replacing the section's former keys, keeping the other sections) through
    // the atomic writer; fails with the reason when it could not be written.
    Result<void> save(const QString& iniPath, const QString& ownerName) const;

private:
    int m_numFiles;
    QStringList m_files;
};

} // namespace tarvex::settings
