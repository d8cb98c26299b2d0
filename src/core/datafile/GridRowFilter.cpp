/*
 * Each push moves the rows that `keep` rejects into a new level. pop returns the newest level's
 * rows, and takeAll and peekAll join all levels newest first, for the caller to put after the
 * visible rows.
 */
#include "GridRowFilter.h"

namespace tarvex {

bool GridRowFilter::push(QList<GridRow>& rows, const std::function<bool(const GridRow&)>& keep)
{
    if (isFull())
        return false;
    QList<GridRow> kept;
    QList<GridRow> hidden;
    for (GridRow& row : rows)
        (keep(row) ? kept : hidden).append(std::move(row));
    // The moved-from entries go with the old list.
    rows = std::move(kept);
    m_levels.append(std::move(hidden));
    return true;
}

QList<GridRow> GridRowFilter::pop()
{
    if (m_levels.isEmpty())
        return {};
    return m_levels.takeLast();
}

QList<GridRow> GridRowFilter::takeAll()
{
    QList<GridRow> all;
    while (!m_levels.isEmpty())
        all.append(m_levels.takeLast());
    return all;
}

QList<GridRow> GridRowFilter::peekAll() const
{
    QList<GridRow> all;
    for (auto level = m_levels.crbegin(); level != m_levels.crend(); ++level)
        all.append(*level);
    return all;
}

} // namespace tarvex
