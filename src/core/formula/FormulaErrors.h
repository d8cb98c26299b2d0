#pragma once

#include <QString>

namespace tarvex {

// The codes an evaluation ends with. Codes 1 to 5 come from the scanner and the parser; 6 to 9 from the
// result flags, of which the highest raised one wins.
enum FormulaErrorCode : int {
    FormulaNoError = 0,
    FormulaIllegalCharacter = 1,
    FormulaIncorrectSyntax = 2,
    FormulaParenthesis = 3,
    FormulaNumberFormat = 4,
    FormulaIllegalFunction = 5,
    FormulaUndefined = 6,
    FormulaTooLarge = 7,
    FormulaComplex = 8,
    FormulaDivisionByZero = 9,
};

// The fixed message of a code, with its leading blank (" No error", " Division by zero", ...). Codes
// outside 0..9 give an empty text.
QString formulaErrorMessage(int code);

} // namespace tarvex
