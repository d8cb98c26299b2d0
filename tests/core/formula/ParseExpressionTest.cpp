/*
 * Tests ParseExpression, which evaluates a formula string to a ParseResult holding a value and an
 * error code, and formulaErrorMessage, which maps a code to its text. Two tables drive most of it.
 * ValueCases must give code 0 and a value within a relative 1e-12. CodeCases must give their code
 * and a value of exactly 0. Further tests pin exact doubles where rounding matters, refuse very
 * deep nesting with the bracket code, and require number literals to read as the nearest double.
 */
#include "formula/ParseExpression.h"
#include "formula/FormulaErrors.h"

#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace tarvex {
namespace {

struct ValueCase
{
    const char16_t* text;
    double value;
};

struct CodeCase
{
    const char16_t* text;
    int code;
};

constexpr double Pi = std::numbers::pi;

// Formulas that evaluate without error, and their values.
const ValueCase ValueCases[] = {
    // precedence, signs and associativity
    {u"2+3*4", 14},
    {u"(2+3)*4", 20},
    {u"2^3^2", 64},
    {u"-2^2", -4},
    {u"2^-2", 0.25},
    {u"2^-1", 0.5},
    {u"3*-2^2", 12},
    {u"-2*3+1", -5},
    {u"+2", 2},
    {u"--2", 2},
    {u"2-3-4", -5},
    {u"8/4/2", 1},
    // implicit multiplication, including the "EX" case
    {u"2PI", 6.283185307179586},
    {u"PI2", 2 * Pi},
    {u"3(4)", 12},
    {u"(2)(3)", 6},
    {u"(2)3", 6},
    {u"2(3)(4)", 24},
    {u"{1+1}[2]", 4},
    {u"sqrt4", 2},
    {u"2 SQRT 16", 8},
    {u"ABS SQRT 16", 4},
    {u"2EXP(1)", 5.43656365691809},
    {u"2 EXP(1)", 2 * std::numbers::e},
    // numbers
    {u"2e3", 2000},
    {u"1.5E+2", 150},
    {u"1E-2", 0.01},
    {u"5.", 5},
    {u".5", 0.5},
    {u" 12 + 3 ", 15},
    {u"1E36*10", 1e37},
    // factorials
    {u"5!", 120},
    {u"(2+1)!", 6},
    {u"SQRT(9)!", 6},
    {u"3!^2", 36},
    {u"-3!", -6},
    {u"FACT(0)", 1},
    {u"0!", 1},
    {u"FACT(32)", 263130836933693530167218012160000000.0},
    // brackets: kinds need not match; a bracketed expression is a value
    {u"(2]", 2},
    {u"[PI]", Pi},
    {u"[12]", 12},
    {u"ABS(-3)", 3},
    // a carriage return ends the text
    {u"2+3\rgarbage", 5},
    // powers through logarithms
    {u"(-2)^3", -8},
    {u"(-2)^2", 4},
    {u"(-2)^-1", -0.5},
    {u"4^0.5", 2},
    {u"2^0", 1},
    {u"2^-1100", 0},
    {u"(-1)^1E20", 1},
    // functions
    {u"PI", Pi},
    {u"SQR(3)", 9},
    {u"SQR(-1E19)", 1e38},
    {u"LNG(EXP(2))", 2},
    {u"LOG(1000)", 3},
    {u"EXP(-85)", 0},
    {u"EXP(84.9)", std::exp(84.9)},
    {u"SINH(1)", std::sinh(1.0)},
    {u"COSH(-1)", std::cosh(1.0)},
    {u"TANH(0.5)", std::tanh(0.5)},
    {u"SECH(1)", 1 / std::cosh(1.0)},
    {u"CSCH(1)", 1 / std::sinh(1.0)},
    {u"COTH(1)", std::cosh(1.0) / std::sinh(1.0)},
    {u"SIN(PI/2)", 1},
    {u"COS(0)", 1},
    {u"TAN(0)", 0},
    {u"TAN(PI/4)", 1},
    {u"SEC(0)", 1},
    {u"CSC(PI/2)", 1},
    {u"COT(PI/4)", 1},
    {u"ASIN(0.5)", Pi / 6},
    {u"ASIN(1)", Pi / 2},
    {u"ASIN(-1)", -Pi / 2},
    {u"ACOS(0)", Pi / 2},
    {u"ACOS(0.5)", Pi / 3},
    {u"ACOS(-0.5)", 2 * Pi / 3},
    {u"ACOS(1)", 0},
    {u"ACOS(-1)", Pi},
    {u"ATAN(1)", Pi / 4},
    {u"INT(-2.7)", -2},
    {u"INT(2.7)", 2},
    {u"FRAC(2.75)", 0.75},
    {u"FRAC(-2.75)", -0.75},
    {u"RND(2.5)", 3},
    {u"RND(-2.5)", -2},
    {u"RND(2.4)", 2},
    {u"FRND(2.5)", 2},
    {u"FRND(3.5)", 4},
    {u"FRND(-2.5)", -2},
    {u"FRND(-3.5)", -4},
    {u"FRND(2.6)", 3},
    {u"FRND(1E20)", 1e20},
    {u"FRND(-9.3E18)", -9.3e18},
    {u"URND(45/30)", 2},
    {u"URND(60/30)", 2},
    {u"URND(1.2)", 2},
    {u"URND(2)", 2},
    {u"URND(0)", 0},
    {u"URND(-1.5)", -1},
    {u"DRND(2.7)", 2},
    {u"DRND(-2.5)", -3},
    {u"DRND(-2)", -3},
    {u"DRND(-0.5)", 0},
    {u"DRND(0)", 0},
    {u"TRND(-2.7)", -2},
    {u"TRND(-1E20)", -1e20},
    {u"MIN1(0)", 1},
    {u"MIN1(0.4)", 1},
    {u"MIN1(-5.5)", 5},
    {u"MIN2(3.9)", 3},
    {u"MIN2(1)", 2},
    // lower case reads as upper case
    {u"urnd(7.25)*(85.00+12.50)", 8 * 97.5},
};

// Formulas that fail, and their codes.
const CodeCase CodeCases[] = {
    // 1: a character outside the classes
    {u"2#", 1},
    {u"2,5", 1},
    {u"2%", 1},
    {u"2_", 1},
    {u"2\t+3", 1},
    {u"2\n", 1},
    {u"2\u00e9", 1},
    // 2: a value missing, or text left over
    {u"", 2},
    {u"   ", 2},
    {u"\r", 2},
    {u"2+", 2},
    {u"*2", 2},
    {u"2**3", 2},
    {u"2)", 2},
    {u"2!!", 2},
    {u"ABS -3", 2},
    {u"2*+3", 2},
    {u"-+2", 2},
    {u"2^", 2},
    // 3: brackets, and any code 1, 2, 4 or 5 inside them
    {u"(2", 3},
    {u"((1)", 3},
    {u"(2#)", 3},
    {u"(2#", 3},
    {u"(2+)", 3},
    {u"(1 2)", 3},
    {u"(X)", 3},
    {u"[C]", 3},
    {u"[a]*[B]", 3},
    // 4: number format
    {u"1 2", 4},
    {u"1E+", 4},
    {u"1EA", 4},
    {u".", 4},
    {u"1E400", 4},
    {u"1E-400", 4},
    // 5: an unknown name outside brackets
    {u"X", 5},
    {u"ABC", 5},
    {u"SINX", 5},
    {u"2+Q", 5},
    // 6: factorial outside its domain
    {u"2.5!", 6},
    {u"(-1)!", 6},
    {u"FACT(-1)", 6},
    {u"FACT(0.5)", 6},
    // 7: bounds of 1e37 and of e^85
    {u"33!", 7},
    {u"FACT(33)", 7},
    {u"FACT(1E300)", 7},
    {u"1E36*100", 7},
    {u"1E300*1E300", 7},
    {u"1E37+1E22", 7},
    {u"-1E37-1E22", 7},
    {u"1E37-(-1E22)", 7},
    {u"2/1E-37", 7},
    {u"EXP(85)", 7},
    {u"10^37", 7},
    {u"2^1E308", 7},
    {u"SQR(1E19)", 7},
    {u"LNG(0)", 7},
    {u"LOG(0)", 7},
    {u"SINH(86)", 7},
    {u"COSH(-86)", 7},
    // quotients and squares that leave the range of a double though the bound checks let them through
    {u"1/1E-310", 7},
    {u"1/1E-310*0", 7},
    {u"SQR(-1E200)", 7},
    {u"CSC(1E-320)", 7},
    // 8: complex results
    {u"0^2", 8},
    {u"0^0", 8},
    {u"(-8)^(1/3)", 8},
    {u"SQRT(-1)", 8},
    {u"LNG(-1)", 8},
    {u"LOG(-1)", 8},
    {u"ASIN(1.5)", 8},
    {u"ACOS(-2)", 8},
    // 9: division by zero
    {u"1/0", 9},
    {u"(1/0)", 9},
    {u"1/(1-1)", 9},
    {u"COT(0)", 9},
    {u"CSC(0)", 9},
    {u"CSCH(0)", 9},
    {u"COTH(0)", 9},
    {u"TANH(100)", 9},
    {u"SECH(100)", 9},
    // several flags: the highest code wins
    {u"LNG(FACT(-1))", 7},
    {u"LNG(SQRT(-1))", 8},
    {u"COT(SQRT(-1))", 9},
    {u"COT(FACT(0.5))", 9},
};

// Among the rules ValueCases fix: ^ is right-associative and binds tighter than unary minus (2^3^2
// = 64, -2^2 = -4), and a value next to a name or bracket multiplies. RND rounds halves upward
// (-2.5 to -2), while FRND rounds halves to even (2.5 to 2, 3.5 to 4). Underflow such as 2^-1100
// or EXP(-85) gives 0 rather than an error.
TEST(ParseExpression, valuesOfWellFormedFormulas)
{
    for (const ValueCase& c : ValueCases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        const ParseResult result = ParseExpression(text);
        EXPECT_EQ(result.code, 0);
        // The tolerance scales with the expected size and has a floor of 1e-12 below 1. For 1e37
        // it allows 1e25.
        EXPECT_NEAR(result.value, c.value, 1e-12 * std::max(1.0, std::fabs(c.value)));
    }
}

// Codes as the table groups them: 1 character, 2 syntax, 3 brackets, 4 number format, 5 unknown
// name, 6 factorial domain, 7 too large, 8 complex, 9 division by zero. A code 1, 2, 4 or 5 inside
// brackets is reported as 3. When several apply, the highest wins: in LNG(SQRT(-1)), 8 beats the 7
// of LNG(0).
TEST(ParseExpression, codesOfFailingFormulasAndValueZero)
{
    for (const CodeCase& c : CodeCases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        const ParseResult result = ParseExpression(text);
        EXPECT_EQ(result.code, c.code);
        EXPECT_EQ(result.value, 0.0);
    }
}

// These use exact equality, not the tolerance, because a one-ulp difference is what they guard
// against.
TEST(ParseExpression, exactValuesWhereRoundingMatters)
{
    // A value exactly at the bound is still allowed; 2PI is written out to the last digit.
    EXPECT_EQ(ParseExpression(u"2PI").value, 6.283185307179586);
    // 1E37 is exactly at the bound for code 7 and still passes; 1E37+1E22 fails.
    EXPECT_EQ(ParseExpression(u"1E37+0").value, 1e37);
    // 4503599627370497 is 2^52 + 1, where doubles still hold every integer, so FRND must return it
    // unchanged.
    EXPECT_EQ(ParseExpression(u"FRND(4503599627370497)").value, 4503599627370497.0);
    // The sum keeps its binary error; only the general display form shows it as 0.3.
    EXPECT_EQ(ParseExpression(u"0.1+0.2").value, 0.1 + 0.2);
}

// 100000 brackets or 20000 chained SQRTs must end in FormulaParenthesis. Fifty levels must still
// evaluate, so the nesting limit lies between these depths.
TEST(ParseExpression, deepNestingIsRefusedNotOverflowingTheStack)
{
    const QString brackets = QString(100000, u'(') + u'1' + QString(100000, u')');
    EXPECT_EQ(ParseExpression(brackets).code, FormulaParenthesis);
    // Each SQRT applies to what follows without brackets, so this nests 20000 calls deep.
    QString functions;
    for (int i = 0; i < 20000; ++i)
        functions += QStringLiteral("SQRT");
    functions += u'4';
    EXPECT_EQ(ParseExpression(functions).code, FormulaParenthesis);
    // Moderate nesting is fine.
    const QString fifty = QString(50, u'(') + u'7' + QString(50, u')');
    EXPECT_EQ(ParseExpression(fifty).value, 7.0);
}

// Codes 0 to 9 each have a message starting with a blank. Code 10, one past the table, gives an
// empty string.
TEST(FormulaErrors, theTenMessagesWithTheirLeadingBlank)
{
    const char* const expected[] = {" No error",
                                    " Illegal character",
                                    " Incorrect syntax",
                                    " Illegal or missing parenthese",
                                    " Incorrect number format",
                                    " Illegal function",
                                    " The result is undefined",
                                    " The result is too large",
                                    " The result is a complex number",
                                    " Division by zero"};
    for (int code = 0; code < 10; ++code)
        EXPECT_EQ(formulaErrorMessage(code), QLatin1String(expected[code])) << code;
    EXPECT_TRUE(formulaErrorMessage(10).isEmpty());
}

} // namespace
} // namespace tarvex

namespace tarvex {
namespace {

// std::strtod is the reference. The literals include integers beyond 2^53, the largest finite
// double, a subnormal, and leading and trailing zeros.
TEST(ParseExpression, literalsReadAsTheNearestDouble)
{
    // Short literals take an exact shortcut, long ones the library conversion: both must give the double
    // nearest to the decimal text.
    const char* const literals[] = {"0.1",
                                    "8000.00",
                                    "0.0315",
                                    "120.50",
                                    "1e22",
                                    "1e23",
                                    "123456789012345678",
                                    "9007199254740993",
                                    "12345678901234567890123",
                                    "0.000000000000000000000000001",
                                    "3.14159265358979323846264338327950288",
                                    "1.7976931348623157e308",
                                    "2.2250738585072014e-308",
                                    "4.9e-324",
                                    "00012.5000",
                                    "1.5e-5"};
    for (const char* literal : literals) {
        SCOPED_TRACE(literal);
        const ParseResult result = ParseExpression(QString::fromLatin1(literal));
        EXPECT_EQ(result.code, 0);
        // Exact comparison: any rounding difference from strtod fails.
        EXPECT_EQ(result.value, std::strtod(literal, nullptr));
    }
}

} // namespace
} // namespace tarvex
