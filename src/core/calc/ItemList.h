#pragma once

#include <QList>
#include <QString>

namespace tarvex::calc {

// One check list of a section page with its code list: each item's text is a tariff row's operations text
// and its code the row's "Code" cell.
class ItemList final
{
public:
    struct Item
    {
        QString text;
        QString code;
        bool ticked = false;
        bool operator==(const Item&) const = default;
    };

    void clear() { m_items.clear(); }
    void append(const QString& text, const QString& code, bool ticked);
    int size() const { return static_cast<int>(m_items.size()); }
    const Item& at(int index) const { return m_items.at(index); }
    const QList<Item>& items() const { return m_items; }
    // True when an item's trimmed text equals the trimmed text (an empty text never matches).
    bool containsText(const QString& text) const;
    // Index of the first item with that code, -1 when none.
    int indexOfCode(const QString& code) const;
    // True when the first item with that code is ticked.
    bool isCodeTicked(const QString& code) const;
    void setTicked(int index, bool ticked);
    // Ticks the items whose code is one of `codes` (exact comparison); returns how many were found.
    int tickCodes(const QStringList& codes);
    QStringList tickedCodes() const;

private:
    QList<Item> m_items;
};

} // namespace tarvex::calc
