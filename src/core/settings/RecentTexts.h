#pragma once

#include <QString>
#include <QStringList>

namespace tarvex::settings {

// The recently used texts of a drop-down box, kept under the box's own key: the list's key, a backslash
// and the box's name (for instance "\Software\Brantok\TVX\1.00\MRU\Find_list\cbxFind"). Values directly
// under that key: "ItemCount", then one value per text named by its index from 0, then "ItemIndex".
class RecentTexts final
{
public:
    QStringList texts;
    int itemIndex = -1;

    static QString boxKey(const QString& listKey, const QString& boxName);

    // The kept list; empty when nothing was kept. The list ends at the first missing text; an "ItemIndex"
    // outside the list reads as -1 (no text chosen).
    static RecentTexts load(const QString& key);
    // Writes the list, replacing the former one; a sorted box sorts its texts first (machine collation).
    // False when the store could not be written.
    static bool save(const QString& key, RecentTexts list, bool sorted);
    // Deletes the texts and writes "ItemCount" 0 (the box's clear button).
    static bool clear(const QString& key);

    // Puts `text` at the top (an equal text, letter case significant, moves there) and keeps at most
    // `maxCount` texts. An empty text changes nothing.
    void remember(const QString& text, int maxCount);
};

} // namespace tarvex::settings
