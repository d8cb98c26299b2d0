/*
 * A case-insensitive symbol table using open addressing with linear probing. insert grows the slot
 * array before it passes half full, so find and insert always reach an empty slot. Each slot keeps
 * its hash, so grow reinserts without hashing again and find compares names only on equal hashes.
 */
#include "SymbolTable.h"

#include <algorithm>

namespace tarvex::script {

namespace {

char16_t foldAscii(char16_t c)
{
    return c >= 'A' && c <= 'Z' ? char16_t(c + 32) : c;
}

std::uint32_t hashLowered(QStringView name)
{
    std::uint32_t h = 2166136261u;
    for (const QChar c : name.toString().toLower())
        h = (h ^ c.unicode()) * 16777619u;
    return h;
}

} // namespace

std::uint32_t SymbolTable::hashOf(QStringView name)
{
    // ASCII names hash their folded letters directly. At the first non-ASCII unit the whole name
    // is hashed by its lower case instead; for ASCII text that gives the same value, so names that
    // sameName equates hash alike.
    std::uint32_t h = 2166136261u;
    const char16_t* p = name.utf16();
    const char16_t* const end = p + name.size();
    for (; p != end; ++p) {
        if (*p >= 128)
            return hashLowered(name);
        h = (h ^ foldAscii(*p)) * 16777619u;
    }
    return h;
}

bool SymbolTable::sameName(QStringView a, QStringView b)
{
    // In this equal-length fast path an ASCII mismatch is final, because everything before it is
    // ASCII and lowers letter by letter.
    if (a.size() == b.size()) {
        const char16_t* p = a.utf16();
        const char16_t* q = b.utf16();
        qsizetype k = 0;
        for (; k < a.size(); ++k) {
            if ((p[k] | q[k]) >= 128)
                break;
            if (foldAscii(p[k]) != foldAscii(q[k]))
                return false;
        }
        if (k == a.size())
            return true;
    }
    // Lowering may change a name's length only outside ASCII.
    const auto isAscii = [](QStringView name) {
        return std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 128; });
    };
    if (isAscii(a) && isAscii(b))
        return false;
    return a.toString().toLower() == b.toString().toLower();
}

Symbol* SymbolTable::find(QStringView name) const
{
    // This also guards the empty slot array, where size() - 1 would wrap.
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
    // The first insert sizes the table to 32. With 32 slots, the 17th insert gives (16 + 1) * 2 =
    // 34 > 32 and doubles the table to 64.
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
