#include "GridRowFilter.h"

namespace tarvex {

bool GridRowFilter::push(QList<QStringList>& rows, const std::function<bool(const QStringList&)>& keep)
{
    if (isFull())
        return false;
    QList<QStringList> kept;
    QList<QStringList> hidden;
    for (QStringList& row : rows)
        (keep(row) ? kept : hidden).append(std::move(row));
    rows = std::move(kept);
    m_levels.append(std::move(hidden));
    return true;
}

QList<QStringList> GridRowFilter::pop()
{
    if (m_levels.isEmpty())
        return {};
    return m_levels.takeLast();
}

QList<QStringList> GridRowFilter::takeAll()
{
    QList<QStringList> all;
    while (!m_levels.isEmpty())
        all.append(m_levels.takeLast());
    return all;
}

QList<QStringList> GridRowFilter::peekAll() const
{
    QList<QStringList> all;
    for (auto level = m_levels.crbegin(); level != m_levels.crend(); ++level)
        all.append(*level);
    return all;
}

} // namespace tarvex
