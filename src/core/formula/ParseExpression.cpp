#include "ParseExpression.h"

#include "FormulaErrors.h"
#include "FormulaFunctions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace tarvex {
namespace {

constexpr char16_t EndMarker = 13;
// Every sum, difference, product and quotient must stay within this bound.
constexpr double Limit = 1e37;
// Deeper nesting of brackets or function arguments is refused with code 3 rather than exhausting the stack.
constexpr int MaxDepth = 256;

using namespace formula;

enum CharClass : unsigned char { Illegal, Digit, Letter, Opening, Closing, Operator, OtherLegal };

constexpr std::array<CharClass, 128> makeClasses()
{
    std::array<CharClass, 128> classes{};
    for (char c = '0'; c <= '9'; ++c)
        classes[static_cast<unsigned char>(c)] = Digit;
    for (char c = 'A'; c <= 'Z'; ++c)
        classes[static_cast<unsigned char>(c)] = Letter;
    classes['('] = classes['['] = classes['{'] = Opening;
    classes[')'] = classes[']'] = classes['}'] = Closing;
    classes['*'] = classes['+'] = classes['-'] = classes['/'] = classes['^'] = Operator;
    classes[' '] = classes['!'] = classes['.'] = classes[EndMarker] = OtherLegal;
    return classes;
}
constexpr std::array<CharClass, 128> Classes = makeClasses();

// For the characters the scanner takes as they come (legal, not a blank, not the end marker): the character
// upper-cased; 0 for all others.
constexpr std::array<char16_t, 128> makePlain()
{
    std::array<char16_t, 128> plain{};
    for (char16_t c = 0; c < 128; ++c) {
        const char16_t upper = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - (u'a' - u'A')) : c;
        if (Classes[upper] != Illegal && upper != u' ' && upper != EndMarker)
            plain[c] = upper;
    }
    return plain;
}
constexpr std::array<char16_t, 128> Plain = makePlain();

class Parser final
{
public:
    explicit Parser(QStringView text) : m_text(text.utf16()), m_length(text.size()) {}

    ParseResult run();

private:
    bool ok() const { return m_code == 0 && m_flags == 0; }
    void raise(ResultFlag flag) { m_flags |= flag; }
    CharClass currentClass() const { return m_ch < 128 ? Classes[m_ch] : Illegal; }

    // Reads the next character: spaces are skipped, past the end the end marker is read, and a character of
    // no class records code 1 whatever was recorded before.
    void next()
    {
        ++m_pos;
        if (m_pos <= m_length) {
            const char16_t c = m_text[m_pos - 1];
            if (c < 128 && Plain[c] != 0) {
                m_ch = Plain[c];
                return;
            }
        }
        nextSlow();
    }
    void nextSlow();
    void implicitMultiplication();

    double expression();
    double term(bool& functionArgument);
    double power(bool& functionArgument);
    double signedFactor(bool& functionArgument);
    double primary(bool& functionArgument);
    double number();
    double convertNumber(const char16_t* text, qsizetype size);
    double bracketGroup();
    double functionCall(bool& functionArgument);

    bool addOverflows(double a, double b);
    bool subtractOverflows(double a, double b);
    bool multiplyOverflows(double a, double b);
    bool divideOverflows(double a, double b);
    double checked(double x);
    double exponential(double exponent);
    double divide(double a, double b);

    const char16_t* m_text;
    qsizetype m_length;
    qsizetype m_pos = 0; // 1-based index of the current character
    char16_t m_ch = 0;   // the current character, upper-cased
    int m_code = 0;      // codes 1..5
    unsigned m_flags = 0;
    int m_depth = 0;
};

ParseResult Parser::run()
{
    next();
    double value = expression();
    if (ok() && m_ch != EndMarker)
        m_code = FormulaIncorrectSyntax;
    if (m_flags & Undefined)
        m_code = FormulaUndefined;
    if (m_flags & TooLarge)
        m_code = FormulaTooLarge;
    if (m_flags & Complex)
        m_code = FormulaComplex;
    if (m_flags & DivisionByZero)
        m_code = FormulaDivisionByZero;
    if (m_code != 0)
        value = 0.0;
    return {value, m_code};
}

// Reads on past blanks, the end and illegal characters: the rare cases of next().
void Parser::nextSlow()
{
    for (;;) {
        if (m_pos > m_length) {
            m_ch = EndMarker;
            return;
        }
        char16_t c = m_text[m_pos - 1];
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - (u'a' - u'A'));
        if (c >= 128 || Classes[c] == Illegal)
            m_code = FormulaIllegalCharacter;
        m_ch = c;
        if (c != u' ')
            return;
        ++m_pos;
    }
}

// A value directly followed by another value multiplies: the current character becomes "*" and is read
// again after it.
void Parser::implicitMultiplication()
{
    if (!ok())
        return;
    const CharClass cls = currentClass();
    if (cls == Digit || cls == Letter || cls == Opening || m_ch == u'.') {
        m_ch = u'*';
        --m_pos;
    }
}

// expression := ["+" | "-"] term {("+" | "-") term}
// The leading sign applies to the whole first term.
double Parser::expression()
{
    if (!ok())
        return 0.0;
    bool functionArgument = false; // one per bracket level
    bool negative = false;
    if (m_ch == u'-' || m_ch == u'+') {
        negative = m_ch == u'-';
        next();
    }
    double result = term(functionArgument);
    if (negative)
        result = -result;
    while (m_ch == u'+' || m_ch == u'-') {
        if (!ok())
            return 0.0;
        const bool minus = m_ch == u'-';
        next();
        const double b = term(functionArgument);
        if (minus ? subtractOverflows(result, b) : addOverflows(result, b))
            result = 0.0;
        else
            result = checked(minus ? result - b : result + b);
    }
    return result;
}

// term := power {("*" | "/") power}, with implicit multiplication after every operand
double Parser::term(bool& functionArgument)
{
    if (!ok())
        return 0.0;
    double result = power(functionArgument);
    implicitMultiplication();
    while (m_ch == u'*' || m_ch == u'/') {
        if (!ok())
            return 0.0;
        const bool division = m_ch == u'/';
        next();
        const double b = power(functionArgument);
        if (!division)
            result = multiplyOverflows(result, b) ? 0.0 : checked(result * b);
        else
            result = divide(result, b);
        implicitMultiplication();
    }
    return result;
}

double Parser::divide(double a, double b)
{
    if (b == 0.0) {
        raise(DivisionByZero);
        return 0.0;
    }
    return divideOverflows(a, b) ? 0.0 : checked(a / b);
}

// power := signedFactor {"^" signedFactor}, left to right, computed through logarithms
double Parser::power(bool& functionArgument)
{
    if (!ok())
        return 0.0;
    double base = signedFactor(functionArgument);
    while (m_ch == u'^') {
        if (!ok())
            return 0.0;
        next();
        const double e = signedFactor(functionArgument);
        if ((base < 0.0 && !isWhole(e)) || base == 0.0) {
            raise(Complex);
            base = 0.0;
        } else if (base > 0.0) {
            const double l = std::log(base);
            base = multiplyOverflows(l, e) ? 0.0 : exponential(l * e);
        } else {
            const double l = std::log(-base);
            const double r = multiplyOverflows(l, e) ? 0.0 : exponential(l * e);
            const bool odd = std::fmod(std::trunc(std::fabs(e)), 2.0) == 1.0;
            base = odd ? -r : r;
        }
    }
    return base;
}

double Parser::exponential(double exponent)
{
    if (exponent > ExpLimit) {
        raise(TooLarge);
        return 0.0;
    }
    return std::exp(exponent);
}

// signedFactor := ["-"] primary
double Parser::signedFactor(bool& functionArgument)
{
    if (!ok())
        return 0.0;
    if (m_ch == u'-') {
        next();
        return -primary(functionArgument);
    }
    return primary(functionArgument);
}

// primary := (number | bracketGroup) ["!"] | function
double Parser::primary(bool& functionArgument)
{
    if (!ok())
        return 0.0;
    struct DepthGuard
    {
        int& depth;
        ~DepthGuard() { --depth; }
    } guard{++m_depth};
    if (m_depth > MaxDepth) {
        m_code = FormulaParenthesis;
        return 0.0;
    }
    double result;
    const CharClass cls = currentClass();
    if (cls == Digit || m_ch == u'.')
        result = number();
    else if (cls == Opening)
        result = bracketGroup();
    else
        return functionCall(functionArgument);
    if (ok() && !functionArgument && m_ch == u'!') {
        result = factorial(result, m_flags);
        next();
    }
    return result;
}

// number := digits ["." digits] ["E" ["+" | "-"] digits]; an "E" followed by "X" is not an exponent but the
// start of EXP, so "2EXP(1)" is 2 times e.
double Parser::number()
{
    const qsizetype start = m_pos;
    while (currentClass() == Digit)
        next();
    if (m_ch == u'.') {
        next();
        while (currentClass() == Digit)
            next();
    }
    if (m_ch == u'E') {
        next();
        if (m_ch == u'X') {
            --m_pos;
        } else if (currentClass() != Digit && m_ch != u'+' && m_ch != u'-') {
            m_code = FormulaNumberFormat;
            return 0.0;
        } else {
            if (m_ch == u'+' || m_ch == u'-')
                next();
            while (currentClass() == Digit)
                next();
        }
    }
    // The literal's text runs from its first character up to the current one, without the blanks at its ends.
    qsizetype first = start - 1;
    qsizetype last = std::min(m_pos, m_length + 1) - 1; // exclusive, 0-based
    while (first < last && m_text[first] == u' ')
        ++first;
    while (last > first && m_text[last - 1] == u' ')
        --last;
    return convertNumber(m_text + first, last - first);
}

// Converts a literal: digits, at most one ".", an optional exponent; a blank inside it ("1 2") or a value
// beyond the range of a 64-bit float, either side, is code 4. Literals of up to 19 significant digits whose
// power of ten is exact take the exact fast path (one correctly rounded multiplication or division); the
// others go through the standard library's correctly rounded conversion.
double Parser::convertNumber(const char16_t* text, qsizetype size)
{
    constexpr std::array<double, 23> PowersOfTen = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    std::uint64_t mantissa = 0;
    int digits = 0;
    long scale = 0;
    bool exact = true;
    bool anyDigit = false;
    qsizetype i = 0;
    const auto mantissaDigit = [&](char16_t c, bool fraction) {
        anyDigit = true;
        if (mantissa == 0 && c == u'0') {
            scale -= fraction ? 1 : 0;
        } else if (digits < 19) {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - u'0');
            ++digits;
            scale -= fraction ? 1 : 0;
        } else {
            exact = exact && c == u'0';
            scale += fraction ? 0 : 1;
        }
    };
    for (; i < size && isDigit(text[i]); ++i)
        mantissaDigit(text[i], false);
    if (i < size && text[i] == u'.') {
        for (++i; i < size && isDigit(text[i]); ++i)
            mantissaDigit(text[i], true);
    }
    bool valid = anyDigit;
    long exponent = 0;
    if (valid && i < size && (text[i] == u'E' || text[i] == u'e')) {
        ++i;
        const bool negative = i < size && text[i] == u'-';
        if (i < size && (text[i] == u'-' || text[i] == u'+'))
            ++i;
        valid = i < size && isDigit(text[i]);
        for (; i < size && isDigit(text[i]); ++i)
            exponent = std::min(exponent * 10 + (text[i] - u'0'), 100000L);
        exponent = negative ? -exponent : exponent;
    }
    if (!valid || i != size) {
        m_code = FormulaNumberFormat;
        return 0.0;
    }
    if (mantissa == 0)
        return 0.0;
    const long power = scale + exponent;
    if (exact && mantissa <= (std::uint64_t{1} << 53) && power >= -22 && power <= 22) {
        const double m = static_cast<double>(mantissa);
        return power >= 0 ? m * PowersOfTen[static_cast<size_t>(power)]
                          : m / PowersOfTen[static_cast<size_t>(-power)];
    }
    std::string narrow(static_cast<size_t>(size), '\0');
    for (qsizetype k = 0; k < size; ++k)
        narrow[static_cast<size_t>(k)] = static_cast<char>(text[k]);
    double value = 0.0;
    const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + size, value);
    if (error != std::errc() || end != narrow.data() + size) {
        m_code = FormulaNumberFormat;
        return 0.0;
    }
    return value;
}

// bracketGroup := ("(" | "[" | "{") expression (")" | "]" | "}"); the kinds need not match. Any error of
// codes 1 to 5 inside the group becomes code 3.
double Parser::bracketGroup()
{
    next();
    const double result = expression();
    if (ok() && currentClass() == Closing) {
        next();
        const CharClass cls = currentClass();
        if (m_ch != EndMarker && m_ch != u'!' && cls != Closing && cls != Operator && cls != Opening)
            implicitMultiplication();
        return result;
    }
    m_code = FormulaParenthesis;
    return result;
}

// function := name [primary] ["!"]; every function but PI takes one primary as its argument, so a sign
// there is a syntax error ("ABS -3") and a "!" after it applies to the function's result.
double Parser::functionCall(bool& functionArgument)
{
    const int function =
        m_pos >= 1 && m_pos <= m_length ? matchFunction(m_text + m_pos - 1, m_length - m_pos + 1) : -1;
    if (function < 0) {
        m_code = currentClass() == Letter ? FormulaIllegalFunction : FormulaIncorrectSyntax;
        return 0.0;
    }
    m_pos += functionNameLength(function) - 1;
    next();
    double result = 0.0;
    if (function == PiFunction) {
        result = applyFunction(PiFunction, 0.0, m_flags);
    } else {
        functionArgument = true;
        const double x = primary(functionArgument);
        result = checked(applyFunction(function, x, m_flags));
    }
    functionArgument = false;
    if (m_ch == u'!') {
        result = factorial(result, m_flags);
        next();
    }
    return result;
}

// The bound checks on the accumulated value a and the operand b. Each raises "too large" and answers true
// when the bound is passed; a check that does not apply leaves the flags alone.
bool Parser::addOverflows(double a, double b)
{
    const bool over = b > 0.0 ? a + b > Limit : a + b < -Limit;
    if (over)
        raise(TooLarge);
    return over;
}

bool Parser::subtractOverflows(double a, double b)
{
    const bool over = b < 0.0 ? a - b > Limit : a - b < -Limit;
    if (over)
        raise(TooLarge);
    return over;
}

bool Parser::multiplyOverflows(double a, double b)
{
    const bool over = std::fabs(a) > 1.0 && std::fabs(b) > Limit / std::fabs(a);
    if (over)
        raise(TooLarge);
    return over;
}

bool Parser::divideOverflows(double a, double b)
{
    const bool over = b == 0.0 || (std::fabs(a) > 1.0 && std::fabs(a / b) > Limit);
    if (over)
        raise(TooLarge);
    return over;
}

// The bound checks leave gaps (a quotient of a small number by a tiny one, the square of a large negative
// number, the reciprocal of a tiny sine): a result that no longer fits in a double is "too large" as well.
double Parser::checked(double x)
{
    if (std::isfinite(x))
        return x;
    raise(TooLarge);
    return 0.0;
}

} // namespace

ParseResult ParseExpression(QStringView text)
{
    return Parser(text).run();
}

} // namespace tarvex
