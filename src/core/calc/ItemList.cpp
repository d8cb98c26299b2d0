/*
 * Stores a section page's check-list items in insertion order, looks them up by trimmed text or
 * exact code, and reads or sets ticks per item.
 */
#include "ItemList.h"

#include <QStringList>

namespace tarvex::calc {

void ItemList::append(const QString& text, const QString& code, bool ticked)
{
    m_items.append(Item{text, code, ticked});
}

bool ItemList::containsText(const QString& text) const
{
    // Both sides are trimmed, so "  Pilotage " matches "Pilotage"; an empty wanted text returns
    // false before the loop.
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return false;
    for (const Item& item : m_items) {
        if (item.text.trimmed() == wanted)
            return true;
    }
    return false;
}

int ItemList::indexOfCode(const QString& code) const
{
    for (int i = 0; i < size(); ++i) {
        if (m_items.at(i).code == code)
            return i;
    }
    return -1;
}

bool ItemList::isCodeTicked(const QString& code) const
{
    const int i = indexOfCode(code);
    return i >= 0 && m_items.at(i).ticked;
}

void ItemList::setTicked(int index, bool ticked)
{
    // Out-of-range indexes are ignored.
    if (index >= 0 && index < size())
        m_items[index].ticked = ticked;
}

int ItemList::tickCodes(const QStringList& codes)
{
    int found = 0;
    for (Item& item : m_items) {
        // Each matching item counts, so two items sharing one code add 2.
        if (codes.contains(item.code)) {
            item.ticked = true;
            ++found;
        }
    }
    return found;
}

QStringList ItemList::tickedCodes() const
{
    QStringList codes;
    for (const Item& item : m_items) {
        if (item.ticked)
            codes.append(item.code);
    }
    return codes;
}

} // namespace tarvex::calc
