/*
 * Evaluates the formula language's built-in functions. A name table, searched by first letter,
 * resolves the start of a text to a function index, and applyFunction computes that function of
 * one argument. Domain errors neither throw nor return NaN: each raises a ResultFlag bit in the
 * caller's flags and gives 0, so the caller can pick the final code from the highest raised flag.
 * Factorials are read from a table filled at compile time.
 */
#include "FormulaFunctions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace tarvex::formula {
namespace {

constexpr double Pi = 3.141592653589793;

// 0! to 32!, multiplied up in doubles.
constexpr std::array<double, 33> makeFactorials()
{
    std::array<double, 33> table{};
    table[0] = 1.0;
    // 32! is about 2.6e35, so every entry stays finite; factorial flags 33 and up instead of
    // reading past the table.
    for (int i = 1; i < 33; ++i)
        table[i] = table[i - 1] * i;
    return table;
}
constexpr std::array<double, 33> Factorials = makeFactorials();

// The function table. The order decides between names that are prefixes of others (SQRT before SQR).
enum FunctionIndex {
    FnPi,
    FnAbs,
    FnSqrt,
    FnSqr,
    FnLng,
    FnLog,
    FnExp,
    FnFact,
    FnSinh,
    FnCosh,
    FnTanh,
    FnSech,
    FnCsch,
    FnCoth,
    FnSin,
    FnCos,
    FnTan,
    FnSec,
    FnCsc,
    FnCot,
    FnAsin,
    FnAcos,
    FnAtan,
    FnInt,
    FnFrac,
    FnRnd,
    FnFrnd,
    FnUrnd,
    FnDrnd,
    FnTrnd,
    FnMin1,
    FnMin2,
    FnCount
};
// The enum must match the header's constants, so a name added here without changing FunctionCount
// stops the build.
static_assert(FnCount == FunctionCount && FnPi == PiFunction);
// Indexed by FunctionIndex, so each name must sit at its enumerator's position.
constexpr std::array<const char*, FnCount> FunctionNames = {
    "PI",   "ABS",  "SQRT", "SQR", "LNG",  "LOG",  "EXP",  "FACT", "SINH", "COSH", "TANH",
    "SECH", "CSCH", "COTH", "SIN", "COS",  "TAN",  "SEC",  "CSC",  "COT",  "ASIN", "ACOS",
    "ATAN", "INT",  "FRAC", "RND", "FRND", "URND", "DRND", "TRND", "MIN1", "MIN2"};

// For each letter, the functions whose name begins with it, in table order, ended by -1.
constexpr std::array<std::array<signed char, 8>, 26> makeFunctionsByLetter()
{
    // Each row has 8 slots. At most 6 names share a letter here (C and S), so a -1 always ends the
    // row.
    std::array<std::array<signed char, 8>, 26> table{};
    for (auto& row : table)
        row.fill(-1);
    for (int f = 0; f < FnCount; ++f) {
        auto& row = table[static_cast<size_t>(FunctionNames[static_cast<size_t>(f)][0] - 'A')];
        size_t i = 0;
        while (row[i] >= 0)
            ++i;
        // Appending in table order keeps the rule that a longer name such as SQRT is tried before
        // its prefix SQR.
        row[i] = static_cast<signed char>(f);
    }
    return table;
}
constexpr std::array<std::array<signed char, 8>, 26> FunctionsByLetter = makeFunctionsByLetter();

// Nearest whole number, ties to the even one. Works on the double itself: beyond 2^53 every double is
// already whole, so no 64-bit integer (and no out-of-range conversion) is needed.
double roundHalfEven(double x)
{
    const double lower = std::floor(x);
    const double fraction = x - lower;
    if (fraction > 0.5)
        return lower + 1.0;
    if (fraction < 0.5)
        return lower;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

char16_t upper(char16_t c)
{
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - (u'a' - u'A')) : c;
}

} // namespace

int matchFunction(const char16_t* text, qsizetype size)
{
    if (size < 1)
        return -1;
    const char16_t first = upper(text[0]);
    // Every function name starts with a letter, so an empty text, a digit or an operator gives -1
    // at once.
    if (first < u'A' || first > u'Z')
        return -1;
    const qsizetype at = 0;
    // Only the names beginning with this letter, still in table order.
    for (const signed char f : FunctionsByLetter[first - u'A']) {
        if (f < 0)
            break;
        const char* name = FunctionNames[static_cast<size_t>(f)];
        // The first letter already matched through FunctionsByLetter, so comparison starts at the
        // second character. A text that ends before the name does leaves name[i] unfinished, and
        // the name fails.
        qsizetype i = 1;
        for (; name[i] != '\0'; ++i) {
            if (at + i >= size)
                break;
            if (upper(text[at + i]) != static_cast<char16_t>(name[i]))
                break;
        }
        // For "SQR2", SQRT fails at 'T' against '2', and SQR, next in table order, matches;
        // functionNameLength gives how many characters that name spans.
        if (name[i] == '\0')
            return f;
    }
    return -1;
}

qsizetype functionNameLength(int function)
{
    return static_cast<qsizetype>(std::strlen(FunctionNames[static_cast<size_t>(function)]));
}

double factorial(double x, unsigned& flags)
{
    // 3.5 and -1 are undefined; 33 and above are too large.
    if (x < 0.0 || !isWhole(x)) {
        flags |= Undefined;
        return 0.0;
    }
    if (x >= 33.0) {
        flags |= TooLarge;
        return 0.0;
    }
    return Factorials[static_cast<size_t>(x)];
}

double hyperbolicSine(double x, unsigned& flags)
{
    // Past |x| = 85, one of the two exponentials exceeds e^85 (about 8e36), so both signs are
    // flagged TooLarge.
    if (std::fabs(x) > ExpLimit) {
        flags |= TooLarge;
        return 0.0;
    }
    return (std::exp(x) - std::exp(-x)) / 2.0;
}

double hyperbolicCosine(double x, unsigned& flags)
{
    if (std::fabs(x) > ExpLimit) {
        flags |= TooLarge;
        return 0.0;
    }
    return (std::exp(x) + std::exp(-x)) / 2.0;
}

double applyFunction(int function, double x, unsigned& flags)
{
    // The reciprocal functions share one rule: a divisor of exactly 0 is a division by zero.
    const auto ratio = [&flags](double a, double b) {
        if (b == 0.0) {
            flags |= DivisionByZero;
            return 0.0;
        }
        return a / b;
    };
    switch (function) {
    case FnPi:
        return Pi;
    case FnAbs:
        return std::fabs(x);
    case FnSqrt:
        if (x < 0.0) {
            flags |= Complex;
            return 0.0;
        }
        return std::sqrt(x);
    case FnSqr:
        // From 1e19 on, the square reaches 1e38, past the result bound.
        if (x >= 1e19) {
            flags |= TooLarge;
            return 0.0;
        }
        return x * x;
    case FnLng:
    case FnLog:
        if (x < 0.0) {
            flags |= Complex;
            return 0.0;
        }
        // The logarithm of 0 heads to minus infinity and is reported as TooLarge, not Undefined.
        if (x == 0.0) {
            flags |= TooLarge;
            return 0.0;
        }
        return function == FnLng ? std::log(x) : std::log(x) / std::log(10.0);
    case FnExp:
        if (x >= ExpLimit) {
            flags |= TooLarge;
            return 0.0;
        }
        // Below -85 the result is tiny and is given as 0 without a flag.
        return x <= -ExpLimit ? 0.0 : std::exp(x);
    case FnFact:
        return factorial(x, flags);
    case FnSinh:
        return hyperbolicSine(x, flags);
    case FnCosh:
        return hyperbolicCosine(x, flags);
    case FnTanh:
        // Both halves run, so either may raise TooLarge; cosh is at least 1, so this ratio never
        // divides by zero.
        return ratio(hyperbolicSine(x, flags), hyperbolicCosine(x, flags));
    case FnSech:
        return ratio(1.0, hyperbolicCosine(x, flags));
    case FnCsch:
        return ratio(1.0, hyperbolicSine(x, flags));
    case FnCoth:
        // sinh is 0 only at x = 0, which gives DivisionByZero here and for CSCH.
        return ratio(hyperbolicCosine(x, flags), hyperbolicSine(x, flags));
    case FnSin:
        return std::sin(x);
    case FnCos:
        return std::cos(x);
    case FnTan:
        // ratio flags only an exactly-zero divisor; a tiny cosine near pi/2 gives a huge quotient
        // instead.
        return ratio(std::sin(x), std::cos(x));
    case FnSec:
        return ratio(1.0, std::cos(x));
    case FnCsc:
        return ratio(1.0, std::sin(x));
    case FnCot:
        return ratio(std::cos(x), std::sin(x));
    case FnAsin:
        // Computed as atan(x / sqrt(1 - x²)). At |x| = 1 that divisor is 0, so ±1 are answered
        // directly as ±pi/2.
        if (std::fabs(x) < 1.0)
            return std::atan(x / std::sqrt(1.0 - x * x));
        if (std::fabs(x) == 1.0)
            return x > 0.0 ? Pi / 2.0 : -Pi / 2.0;
        flags |= Complex;
        return 0.0;
    case FnAcos:
        // atan(sqrt(1 - x²)/x) divides by x, so 0 is answered directly. For negative x, adding pi
        // moves the result above pi/2: -0.5 gives atan(-1.732) + pi = 2pi/3.
        if (x == 0.0)
            return Pi / 2.0;
        if (std::fabs(x) < 1.0)
            return std::atan(std::sqrt(1.0 - x * x) / x) + (x < 0.0 ? Pi : 0.0);
        if (x == 1.0)
            return 0.0;
        if (x == -1.0)
            return Pi;
        flags |= Complex;
        return 0.0;
    case FnAtan:
        return std::atan(x);
    case FnInt:
    case FnTrnd:
        // INT and TRND both drop the fraction toward zero: -2.7 gives -2.
        return std::trunc(x);
    case FnFrac:
        return x - std::trunc(x);
    case FnRnd:
        // Halves go up: 2.5 gives 3, and -2.5 gives -2.
        return std::floor(x + 0.5);
    case FnFrnd:
        return roundHalfEven(x);
    case FnUrnd:
        return std::ceil(x);
    case FnDrnd: {
        if (x == 0.0)
            return 0.0;
        // For negative x, one below the truncated value: -2.3 gives -3.
        const double whole = std::trunc(x);
        return whole < 0.0 ? whole - 1.0 : whole;
    }
    case FnMin1:
        // The whole part of |x|, at least 1 (at least 2 for MIN2): -3.7 gives 3, and 0.4 gives 1.
        return std::max(std::trunc(std::fabs(x)), 1.0);
    case FnMin2:
        return std::max(std::trunc(std::fabs(x)), 2.0);
    // Indexes outside the table give 0 without a flag.
    default:
        return 0.0;
    }
}

} // namespace tarvex::formula
