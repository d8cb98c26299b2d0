/*
 * Evaluates arithmetic text by recursive descent on an upper-cased copy and reports the first
 * error as a code with its message. The levels nest from expression (+ and -) through term (* /
 * and implicit multiplication), power (^) and signedFactor (unary minus) down to primary (numbers,
 * brackets, functions), and each loop stops once code is set; run then turns any error into the
 * value 0.
 */
#include "SimpleEvaluator.h"

#include "calc/CellGrid.h"

#include <cmath>

namespace tarvex::calc::test {
namespace {

class Parser
{
public:
    explicit Parser(const QString& t) : s(t.toUpper()) {}

    double run()
    {
        const double v = expression();
        // Text left after a whole expression, as in "2 3", is a syntax error.
        if (code == 0 && peek() != QChar())
            code = 2;
        return code ? 0.0 : v;
    }
    int code = 0;

private:
    QChar peek()
    {
        while (pos < s.size() && s.at(pos) == QLatin1Char(' '))
            ++pos;
        return pos < s.size() ? s.at(pos) : QChar();
    }
    void fail(int c)
    {
        if (code == 0)
            code = c;
    }
    double expression()
    {
        // A leading sign covers the whole first term: "-2*3" is -6, and "-2^2" is -4.
        bool neg = false;
        if (peek() == QLatin1Char('-') || peek() == QLatin1Char('+')) {
            neg = peek() == QLatin1Char('-');
            ++pos;
        }
        double v = term();
        if (neg)
            v = -v;
        while (code == 0 && (peek() == QLatin1Char('+') || peek() == QLatin1Char('-'))) {
            const bool minus = s.at(pos++) == QLatin1Char('-');
            const double t = term();
            v = minus ? v - t : v + t;
        }
        return v;
    }
    double term()
    {
        double v = power();
        while (code == 0) {
            const QChar c = peek();
            if (c == QLatin1Char('*') || c == QLatin1Char('/')) {
                ++pos;
                const double p = power();
                if (c == QLatin1Char('/')) {
                    // A zero divisor sets code 9 and returns at once; the callers' loops then stop
                    // on the set code.
                    if (p == 0.0) {
                        fail(9);
                        return 0.0;
                    }
                    v /= p;
                } else {
                    v *= p;
                }
            } else if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{')) {
                v *= power(); // implicit multiplication
            } else {
                break;
            }
        }
        return v;
    }
    double power()
    {
        double v = signedFactor();
        // Powers chain left to right: "2^3^2" is 64.
        while (code == 0 && peek() == QLatin1Char('^')) {
            ++pos;
            v = std::pow(v, signedFactor());
        }
        return v;
    }
    double signedFactor()
    {
        if (peek() == QLatin1Char('-')) {
            ++pos;
            return -primary();
        }
        return primary();
    }
    double primary()
    {
        const QChar c = peek();
        if (c.isDigit() || c == QLatin1Char('.')) {
            const qsizetype start = pos;
            // Takes the longest run of digits and dots, so "1.2.3" does not convert and sets code
            // 4.
            while (pos < s.size() && (s.at(pos).isDigit() || s.at(pos) == QLatin1Char('.')))
                ++pos;
            bool ok = false;
            const double v = s.mid(start, pos - start).toDouble(&ok);
            if (!ok)
                fail(4);
            return v;
        }
        if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{')) {
            ++pos;
            const double v = expression();
            const QChar close = peek();
            // Any error inside the brackets, or a missing closer, becomes code 3; the closer need
            // not match the opening kind.
            if (code != 0 ||
                !(close == QLatin1Char(')') || close == QLatin1Char(']') || close == QLatin1Char('}'))) {
                code = 3;
                return 0.0;
            }
            ++pos;
            return v;
        }
        // The argument is a single primary: "INT(-2.7)" gives -2 but "INT-2.7" fails, and RND
        // rounds halves up, "RND(-2.5)" giving -2.
        for (const char* name : {"URND", "INT", "RND"}) {
            if (s.mid(pos).startsWith(QLatin1String(name))) {
                pos += static_cast<qsizetype>(qstrlen(name));
                const double x = primary();
                if (qstrcmp(name, "URND") == 0)
                    return std::ceil(x);
                if (qstrcmp(name, "INT") == 0)
                    return std::trunc(x);
                return std::floor(x + 0.5);
            }
        }
        // A letter starting no known function is code 5; a missing operand, as in empty text or
        // "2*", is code 2; anything else, such as "#", is code 1.
        if (c.isLetter())
            fail(5);
        else if (c.isNull() || QStringLiteral("+-*/^)]}").contains(c))
            fail(2);
        else
            fail(1);
        return 0.0;
    }

    QString s;
    qsizetype pos = 0;
};

const char* const Messages[] = {" No error",
                                " Illegal character",
                                " Incorrect syntax",
                                " Illegal or missing parenthese",
                                " Incorrect number format",
                                " Illegal function",
                                " The result is undefined",
                                " The result is too large",
                                " The result is a complex number",
                                " Division by zero"};

} // namespace

FormulaResult SimpleEvaluator::evaluate(const QString& text)
{
    // Counted for every call, those through evaluateWithVariables included.
    ++evaluations;
    Parser p(text);
    FormulaResult r;
    r.value = p.run();
    r.errorCode = p.code;
    r.errorMessage = QString::fromLatin1(Messages[p.code]);
    return r;
}

FormulaResult SimpleEvaluator::evaluateWithVariables(const QString& text, const CellGrid& variables)
{
    QString t = text.toUpper();
    // Needs a third column and a data row. From row 1 until the first empty name, each "[name]"
    // from cell(1, r) is replaced by the text of cell(2, r), upper-cased on both sides, so
    // "2[rate]" with a value of 1.5 becomes "21.5".
    if (variables.columnCount() > 2 && variables.rowCount() > 1) {
        for (int r = 1; r < variables.rowCount() && !variables.cell(1, r).isEmpty(); ++r)
            t.replace(QLatin1Char('[') + variables.cell(1, r).toUpper() + QLatin1Char(']'),
                      variables.cell(2, r));
    }
    return evaluate(t);
}

} // namespace tarvex::calc::test
