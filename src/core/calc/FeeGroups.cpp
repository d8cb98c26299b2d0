/*
 * Writes fee rows into the fees grid and keeps each row's calculated fee in a list beside it, so
 * that after a row tagged with a min/max group every row of that group is rewritten from the
 * calculated fees, not from cells already zeroed.
 */
#include "FeeGroups.h"

#include "CalcText.h"
#include "ChargeBase.h"
#include "TextGrid.h"

namespace tarvex::calc {

void FeeGroups::addRow(const QString& code, double fee, const QString& notLess, const QString& remark,
                       const QString& expression)
{
    // Needs the title row plus an empty last row, so data row `row` has its fee stored at index
    // row - 1.
    const int row = m_grid.rowCount() - 1;
    m_grid.setCell(0, row, QString());
    m_grid.setCell(1, row, code);
    m_grid.setCell(2, row, text::fixed2(fee));
    m_grid.setCell(3, row, notLess);
    m_grid.setCell(4, row, remark);
    m_grid.setCell(5, row, expression);
    m_calculated.resize(row);
    m_calculated[row - 1] = fee;
    if (ChargeBase::isGroupTag(notLess))
        applyGroupRule(notLess);
    m_grid.appendRow();
}

void FeeGroups::applyGroupRule(const QString& notLess)
{
    const bool isMin = notLess.contains(QLatin1String("min("));
    const bool isMax = !isMin && notLess.contains(QLatin1String("max("));
    if (!isMin && !isMax)
        return;
    int keep = -1;
    for (int i = 0; i < m_calculated.size(); ++i) {
        if (m_grid.cell(3, i + 1) != notLess)
            continue;
        const double fee = m_calculated.at(i);
        // Equal fees move `keep` onward: min fees 90, 120, 90 keep the third row and zero the
        // other two.
        if (keep < 0 || (isMin ? fee <= m_calculated.at(keep) : fee >= m_calculated.at(keep)))
            keep = i;
    }
    for (int i = 0; i < m_calculated.size(); ++i) {
        if (m_grid.cell(3, i + 1) == notLess)
            m_grid.setCell(2, i + 1, text::fixed2(i == keep ? m_calculated.at(i) : 0.0));
    }
}

} // namespace tarvex::calc
