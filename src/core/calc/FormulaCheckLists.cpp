/*
 * Empties the check window's lists and copies the fees grid's filled rows into the value list.
 */
#include "FormulaCheckLists.h"

namespace tarvex::calc {

void FormulaCheckLists::clear()
{
    m_errors.clear();
    m_values.clear();
    m_bases.clear();
}

void FormulaCheckLists::copyValuesFrom(const CellGrid& feesGrid)
{
    m_values.clear();
    // Starts past the title row; rows with all five cells empty, like the trailing row, are
    // skipped.
    for (int r = 1; r < feesGrid.rowCount(); ++r) {
        Value v{feesGrid.cell(1, r), feesGrid.cell(2, r), feesGrid.cell(3, r), feesGrid.cell(4, r),
                feesGrid.cell(5, r)};
        if (v.code.isEmpty() && v.fee.isEmpty() && v.notLess.isEmpty() && v.remark.isEmpty() &&
            v.expression.isEmpty())
            continue;
        m_values.append(v);
    }
}

} // namespace tarvex::calc
