#pragma once

#include "GridRow.h"

#include <QList>

#include <functional>

namespace tarvex {

// The row filters of a grid: a stack of levels, each holding the data rows it hid. Hidden rows stay with
// the grid and come back, after the visible rows, when their level is removed.
class GridRowFilter final
{
public:
    explicit GridRowFilter(int maxLevels) : m_maxLevels(maxLevels) {}

    int levels() const { return int(m_levels.size()); }
    bool isFull() const { return levels() >= m_maxLevels; }
    // Splits `rows` into the ones kept (left in `rows`) and the ones hidden (a new level). False, and
    // `rows` untouched, when every level is in use.
    bool push(QList<GridRow>& rows, const std::function<bool(const GridRow&)>& keep);
    // The rows of the last level, removed from the stack.
    QList<GridRow> pop();
    // The rows of every level, last level first, as removing the levels one by one brings them back.
    QList<GridRow> takeAll();
    // The rows `takeAll` would give, left in place.
    QList<GridRow> peekAll() const;

private:
    int m_maxLevels;
    QList<QList<GridRow>> m_levels;
};

} // namespace tarvex
