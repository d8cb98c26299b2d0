/*
 * Keeps each slot's records in a list that is reused across calculations; the slot's count marks
 * the current ones, so clearing a slot resets only its count.
 */
#include "AppliedTariffs.h"

namespace tarvex::calc {

bool AppliedTariffs::add(int slot, const TSecItem& item)
{
    int& n = m_count.at(static_cast<std::size_t>(slot));
    if (n >= Capacity)
        return false;
    QList<TSecItem>& items = m_items[static_cast<std::size_t>(slot)];
    // Entries past the count are left from earlier use, so they are overwritten in place before
    // the list grows.
    if (n < items.size())
        items[n] = item;
    else
        items.append(item);
    ++n;
    return true;
}

TSecItem AppliedTariffs::at(int slot, int index) const
{
    if (index < 0 || index >= count(slot))
        return {};
    return m_items.at(static_cast<std::size_t>(slot)).at(index);
}

QList<TSecItem> AppliedTariffs::records(int slot) const
{
    QList<TSecItem> list;
    for (int i = 0; i < count(slot); ++i)
        list.append(at(slot, i));
    return list;
}

} // namespace tarvex::calc
