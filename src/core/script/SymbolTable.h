#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace tarvex::script {

struct Symbol;

// The names of one scope, found without regard to case. Keys are views (into the script text or a
// symbol's own name) that must outlive the table; a lookup neither lowers nor copies the name it is given.
// Names are nearly always ASCII and are folded letter by letter; a name with other characters is
// compared by its lower case, as QString::toLower gives it.
class SymbolTable final
{
public:
    Symbol* find(QStringView name) const;
    bool contains(QStringView name) const { return find(name) != nullptr; }
    // Adds `symbol` under `name`, which must not be in the table yet.
    void insert(QStringView name, Symbol* symbol);

    // The symbols, in no particular order.
    template <class F>
    void forEach(F&& f) const
    {
        for (const Slot& slot : m_slots) {
            if (slot.symbol)
                f(slot.symbol);
        }
    }

private:
    struct Slot
    {
        QStringView name;
        Symbol* symbol = nullptr;
        std::uint32_t hash = 0;
    };

    static std::uint32_t hashOf(QStringView name);
    static bool sameName(QStringView a, QStringView b);
    void grow();

    std::vector<Slot> m_slots; // open addressing; the size is zero or a power of two
    std::size_t m_count = 0;
};

} // namespace tarvex::script
