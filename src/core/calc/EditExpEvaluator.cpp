/*
 * Puts TEditExp behind the estimate's evaluator interface; each call sets the text and then reads
 * the value, error code and message back from the same object.
 */
#include "EditExpEvaluator.h"

#include "CellGrid.h"

#include "formula/VariableTable.h"

namespace tarvex::calc {

FormulaResult EditExpEvaluator::result()
{
    FormulaResult r;
    r.value = m_exp.Value();
    r.errorCode = m_exp.ErrorCode();
    r.errorMessage = m_exp.ErrorMessage();
    return r;
}

FormulaResult EditExpEvaluator::evaluate(const QString& text)
{
    m_exp.SetUseVar(false);
    m_exp.SetVarGrid(nullptr);
    m_exp.SetText(text);
    return result();
}

FormulaResult EditExpEvaluator::evaluateWithVariables(const QString& text, const CellGrid& variables)
{
    VariableTable table;
    // Reading stops at the first row without a code, so rows below a gap are not variables.
    for (int r = 1; r < variables.rowCount() && !variables.cell(1, r).isEmpty(); ++r)
        table.addVariable(variables.cell(1, r), variables.cell(2, r));
    m_exp.SetUseVar(true);
    m_exp.SetVarGrid(&table);
    m_exp.SetText(text);
    const FormulaResult r = result();
    // The table is local, so the evaluator must not keep pointing at it after the return.
    m_exp.SetVarGrid(nullptr);
    return r;
}

} // namespace tarvex::calc
