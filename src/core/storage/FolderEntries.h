#pragma once

#include <QString>
#include <QStringList>

namespace tarvex::storage {

// The entries of the profile and scenario boxes: an empty entry, then the names of the folder's files
// with the extension (".vdt", ".tdt"), the extension removed wherever it occurs in the name (letter case
// ignored), sorted.
class FolderEntries final
{
public:
    static QStringList list(const QString& folder, const QString& extension);
    // True when `name` equals an entry other than the empty one, letter case ignored.
    static bool containsName(const QStringList& entries, const QString& name);
    // The entry equal to `name`, letter case ignored; empty when none.
    static QString entryFor(const QStringList& entries, const QString& name);
};

} // namespace tarvex::storage
