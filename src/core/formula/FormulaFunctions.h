#pragma once

#include <QtGlobal>

#include <cmath>

namespace tarvex::formula {

// What an evaluation can raise besides the parser's codes; the highest raised one decides the final code.
enum ResultFlag : unsigned { Undefined = 1u, TooLarge = 2u, Complex = 4u, DivisionByZero = 8u };

// Powers and the exponential functions stop at e^85, just below the bound of 1e37 on every result.
constexpr double ExpLimit = 85.0;

// The 32 built-in functions, in table order; PI is 0 and takes no argument.
constexpr int PiFunction = 0;
constexpr int FunctionCount = 32;

inline bool isWhole(double x)
{
    return std::floor(x) == x;
}

// The function whose name `text` (upper case) starts with, the first in table order, so SQRT wins over SQR
// and SIN matches "SINX"; -1 for none.
int matchFunction(const char16_t* text, qsizetype size);
qsizetype functionNameLength(int function);

// Applies a function other than PI. A domain error raises its flag in `flags` and gives 0.
double applyFunction(int function, double x, unsigned& flags);

// x! for whole x from 0 to 32; undefined for negative or fractional x, too large from 33 on.
double factorial(double x, unsigned& flags);

} // namespace tarvex::formula
