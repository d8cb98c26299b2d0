#pragma once

#include "IFormulaEvaluator.h"

#include "formula/EditExp.h"

namespace tarvex::calc {

// The program's formula evaluator (`CExp`, a TEditExp) behind the estimate's evaluator interface.
class EditExpEvaluator final : public IFormulaEvaluator
{
public:
    FormulaResult evaluate(const QString& text) override;
    // The variables table is the fees grid: column 1 the code, column 2 the fee, read from row 1 down to
    // the first row without a code.
    FormulaResult evaluateWithVariables(const QString& text, const CellGrid& variables) override;

private:
    FormulaResult result();
    TEditExp m_exp; // CExp
};

} // namespace tarvex::calc
