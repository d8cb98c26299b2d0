#pragma once

#include "DeferredFeeBases.h"
#include "FeeBasis.h"
#include "Sections.h"

#include <QList>
#include <QString>

#include <array>

namespace tarvex::calc {

// One tariff calculated without error, as the proforma lists it.
struct TSecItem
{
    QString code;       // the "Code" cell
    QString name;       // the "Operations or Cargoes" cell
    QString formula;    // the "Tariff" cell as written
    QString chargeBase; // the "Charge base, Not less" cell
    QString value;      // the formula's own value, "0.00", before the floor and the group rule
    QString remark;     // the "Remark" cell
    bool isEmpty() const { return code.isEmpty() && name.isEmpty() && value.isEmpty(); }
    bool operator==(const TSecItem&) const = default;
};

// The applied-tariffs table: eleven section slots of 100 records.
class AppliedTariffs final
{
public:
    static constexpr int Capacity = 100;

    void clearSlot(int slot)
    {
        m_count.at(static_cast<std::size_t>(slot)) = 0;
        m_bases.at(static_cast<std::size_t>(slot)).clear();
    }
    void clearAll()
    {
        m_count.fill(0);
        for (DeferredFeeBases& bases : m_bases)
            bases.clear();
    }
    // Adds a record to the slot; a slot that already holds 100 records keeps them and refuses the new one.
    bool add(int slot, const TSecItem& item);
    int count(int slot) const { return m_count.at(static_cast<std::size_t>(slot)); }
    // Record `index` (0 to 99) of the slot; an empty record past the last one written.
    TSecItem at(int slot, int index) const;
    QList<TSecItem> records(int slot) const;

    // The basis of every fee line of the slot, in the order of its fees (record i is line i); unlike the
    // records they are not limited to 100.
    void addBasis(int slot, const FeeBasis& basis)
    {
        m_bases.at(static_cast<std::size_t>(slot)).append(basis);
    }
    // A line whose reader-only parts are filled in when first read.
    void addBasis(int slot, DeferredFeeBases::SharedLine line)
    {
        m_bases.at(static_cast<std::size_t>(slot)).append(std::move(line));
    }
    const QList<FeeBasis>& bases(int slot) const { return m_bases.at(static_cast<std::size_t>(slot)).list(); }

private:
    // Each slot's records; those past its count are left from before and never read.
    std::array<QList<TSecItem>, SlotCount> m_items{};
    std::array<int, SlotCount> m_count{};
    std::array<DeferredFeeBases, SlotCount> m_bases{};
};

} // namespace tarvex::calc
