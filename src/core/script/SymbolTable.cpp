#include "SymbolTable.h"

namespace tarvex::script {

namespace {

bool isAscii(QStringView name)
{
    for (const QChar c : name) {
        if (c.unicode() >= 128)
            return false;
    }
    return true;
}

char16_t foldAscii(char16_t c)
{
    return c >= 'A' && c <= 'Z' ? char16_t(c + 32) : c;
}

} // namespace

std::uint32_t SymbolTable::hashOf(QStringView name)
{
    std::uint32_t h = 2166136261u;
    if (isAscii(name)) {
        for (const QChar c : name)
            h = (h ^ foldAscii(c.unicode())) * 16777619u;
        return h;
    }
    const QString lower = name.toString().toLower();
    for (const QChar c : lower)
        h = (h ^ c.unicode()) * 16777619u;
    return h;
}

bool SymbolTable::sameName(QStringView a, QStringView b)
{
    if (isAscii(a) && isAscii(b)) {
        if (a.size() != b.size())
            return false;
        for (qsizetype k = 0; k < a.size(); ++k) {
            if (foldAscii(a[k].unicode()) != foldAscii(b[k].unicode()))
                return false;
        }
        return true;
    }
    return a.toString().toLower() == b.toString().toLower();
}

Symbol* SymbolTable::find(QStringView name) const
{
    if (m_count == 0)
        return nullptr;
    const std::uint32_t h = hashOf(name);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = h & mask;; at = (at + 1) & mask) {
        const Slot& slot = m_slots[at];
        if (!slot.symbol)
            return nullptr;
        if (slot.hash == h && sameName(slot.name, name))
            return slot.symbol;
    }
}

void SymbolTable::insert(QStringView name, Symbol* symbol)
{
    if ((m_count + 1) * 2 > m_slots.size())
        grow();
    const std::uint32_t h = hashOf(name);
    const std::size_t mask = m_slots.size() - 1;
    std::size_t at = h & mask;
    while (m_slots[at].symbol)
        at = (at + 1) & mask;
    m_slots[at] = {name, symbol, h};
    ++m_count;
}

void SymbolTable::grow()
{
    std::vector<Slot> old(m_slots.empty() ? 32 : m_slots.size() * 2);
    old.swap(m_slots);
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (!slot.symbol)
            continue;
        std::size_t at = slot.hash & mask;
        while (m_slots[at].symbol)
            at = (at + 1) & mask;
        m_slots[at] = slot;
    }
}

} // namespace tarvex::script
