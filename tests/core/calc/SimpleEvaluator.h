#pragma once

#include "calc/IFormulaEvaluator.h"

namespace tarvex::calc::test {

// A small stand-in for the program's formula evaluator, enough for the fee calculation's tests: numbers
// with ".", + - * / ^, the three kinds of brackets, implicit multiplication after a bracket group, the
// functions URND, INT and RND, bracketed names looked up in a variables grid, and the error codes 1
// (illegal character), 2 (syntax), 3 (brackets), 5 (unknown function) and 9 (division by zero).
class SimpleEvaluator final : public IFormulaEvaluator
{
public:
    FormulaResult evaluate(const QString& text) override;
    FormulaResult evaluateWithVariables(const QString& text, const CellGrid& variables) override;
    int evaluations = 0;
};

} // namespace tarvex::calc::test
