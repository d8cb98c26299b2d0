#pragma once

#include <QString>

namespace tarvex::calc {

class CellGrid;

// What one evaluation of a formula text gave: the value (0 on error), the error code (0 to 9) and the
// code's fixed message (" No error", " Incorrect syntax" ...).
struct FormulaResult
{
    double value = 0.0;
    int errorCode = 0;
    QString errorMessage;
    bool hasError() const { return errorCode != 0; }
};

// The estimate's way to the formula evaluator. `evaluate` reads the text as it stands;
// `evaluateWithVariables` first puts the value text of every row of `variables` (column 1 name, column 2
// value) in place of its bracketed name, which is how the page subtotal adds up the fees grid.
class IFormulaEvaluator
{
public:
    virtual ~IFormulaEvaluator() = default;
    virtual FormulaResult evaluate(const QString& text) = 0;
    virtual FormulaResult evaluateWithVariables(const QString& text, const CellGrid& variables) = 0;
};

} // namespace tarvex::calc
