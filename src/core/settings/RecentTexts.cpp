/*
 * Stores a combo box's text history under a RegistryIni key: ItemCount, values named "0", "1", ...
 * and the selected ItemIndex. load stops at the first missing number. save can sort the list, then
 * rewrites every value, and clear removes them. remember updates only the in-memory list, which is
 * written later by save.
 */
#include "RecentTexts.h"

#include "RegistryIni.h"

#include <QCollator>

#include <algorithm>

namespace tarvex::settings {
namespace {

const QString kCount = QStringLiteral("ItemCount");
const QString kIndex = QStringLiteral("ItemIndex");

// Removes the values a former, possibly longer, list left behind.
void removeTexts(RegistryIni& ini)
{
    // The loop stops at the first gap, so a stored count larger than the values present does no
    // harm.
    const int count = ini.readInteger(QString(), kCount, 0);
    for (int i = 0; i < count && ini.valueExists(QString(), QString::number(i)); ++i)
        ini.removeValue(QString(), QString::number(i));
}

} // namespace

QString RecentTexts::boxKey(const QString& listKey, const QString& boxName)
{
    // Example: "Lists" and "cbPort" give "Lists\cbPort".
    return listKey + QLatin1Char('\\') + boxName;
}

RecentTexts RecentTexts::load(const QString& key)
{
    const RegistryIni ini(key);
    RecentTexts list;
    const int count = ini.readInteger(QString(), kCount, 0);
    for (int i = 0; i < count && ini.valueExists(QString(), QString::number(i)); ++i)
        list.texts.append(ini.readString(QString(), QString::number(i), QString()));
    const int index = ini.readInteger(QString(), kIndex, -1);
    // An index outside the loaded texts becomes -1, meaning no selection.
    list.itemIndex = index >= 0 && index < list.texts.size() ? index : -1;
    return list;
}

bool RecentTexts::save(const QString& key, RecentTexts list, bool sorted)
{
    RegistryIni ini(key);
    if (sorted) {
        // The selected text is noted so it can be found again after sorting. With duplicates,
        // indexOf picks the first equal text.
        const QString chosen = list.itemIndex >= 0 && list.itemIndex < list.texts.size()
                                   ? list.texts.at(list.itemIndex)
                                   : QString();
        QCollator collator;
        // A locale-aware collator orders the texts; the stable sort keeps equal texts in their
        // previous order.
        std::stable_sort(
            list.texts.begin(), list.texts.end(),
            [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
        if (list.itemIndex >= 0)
            list.itemIndex = int(list.texts.indexOf(chosen));
    }
    // The old values are removed before writing, so a shorter list leaves no stale numbered values
    // behind.
    removeTexts(ini);
    ini.writeInteger(QString(), kCount, int(list.texts.size()));
    for (qsizetype i = 0; i < list.texts.size(); ++i)
        ini.writeString(QString(), QString::number(i), list.texts.at(i));
    ini.writeInteger(QString(), kIndex, list.itemIndex);
    return ini.flush();
}

bool RecentTexts::clear(const QString& key)
{
    RegistryIni ini(key);
    removeTexts(ini);
    ini.writeInteger(QString(), kCount, 0);
    return ini.flush();
}

void RecentTexts::remember(const QString& text, int maxCount)
{
    if (text.isEmpty())
        return;
    // Removal matches exactly, letter case included. A maxCount below 1 counts as 1, and index 0
    // selects the text just remembered.
    texts.removeAll(text);
    texts.prepend(text);
    while (texts.size() > std::max(1, maxCount))
        texts.removeLast();
    itemIndex = 0;
}

} // namespace tarvex::settings
