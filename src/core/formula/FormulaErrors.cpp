#include "FormulaErrors.h"

namespace tarvex {

QString formulaErrorMessage(int code)
{
    // Each message begins with one blank: the formula check window and the error list show them as they are.
    switch (code) {
    case FormulaNoError:
        return QStringLiteral(" No error");
    case FormulaIllegalCharacter:
        return QStringLiteral(" Illegal character");
    case FormulaIncorrectSyntax:
        return QStringLiteral(" Incorrect syntax");
    case FormulaParenthesis:
        return QStringLiteral(" Illegal or missing parenthese");
    case FormulaNumberFormat:
        return QStringLiteral(" Incorrect number format");
    case FormulaIllegalFunction:
        return QStringLiteral(" Illegal function");
    case FormulaUndefined:
        return QStringLiteral(" The result is undefined");
    case FormulaTooLarge:
        return QStringLiteral(" The result is too large");
    case FormulaComplex:
        return QStringLiteral(" The result is a complex number");
    case FormulaDivisionByZero:
        return QStringLiteral(" Division by zero");
    default:
        return {};
    }
}

} // namespace tarvex
