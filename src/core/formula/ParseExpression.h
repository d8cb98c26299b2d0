#pragma once

#include <QStringView>

namespace tarvex {

// What one evaluation gives: the value (0 whenever the code is not 0) and a code 0..9 (FormulaErrors.h).
struct ParseResult
{
    double value = 0.0;
    int code = 0;
};

// Evaluates a formula text of the tariff formula language: numbers with "." as decimal point, + - * / ^,
// postfix "!", brackets of three kinds, implicit multiplication, 32 built-in functions. Letters a to z read
// as A to Z; a character 13 ends the text. Never throws, never allocates; all state lives in the call, so
// evaluations on different threads or objects do not disturb each other.
ParseResult ParseExpression(QStringView text);

} // namespace tarvex
