#pragma once

#include <QList>
#include <QStringList>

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
    bool push(QList<QStringList>& rows, const std::function<bool(const QStringList&)>& keep);
    // The rows of the last level, removed from the stack.
    QList<QStringList> pop();
    // The rows of every level, last level first, as removing the levels one by one brings them back.
    QList<QStringList> takeAll();
    // The rows `takeAll` would give, left in place.
    QList<QStringList> peekAll() const;

private:
    int m_maxLevels;
    QList<QList<QStringList>> m_levels;
};

} // namespace tarvex
