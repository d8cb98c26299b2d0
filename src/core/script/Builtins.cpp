/*
 * Declares the routines every script gets, each as a Pascal-style declaration paired with a host
 * function, in three groups that registerBuiltins adds to the system scope. Each function reads
 * its arguments through HostCall accessors (integer, number, text, var) and stores its result in
 * the matching member of call.result. Errors are raised with throwRuntimeError. Float text uses
 * the decimal and thousands separators of the running context's regional settings, not fixed ones.
 */
#include "ScriptEngine.h"
#include "ScriptNumbers.h"

#include "common/NumberText.h"
#include "common/RegionalSettings.h"

#include <cmath>

// The built-in routines every script sees, registered from declarations like the host's own routines.
namespace tarvex::script {

namespace {

// One registration entry: SystemScope::addRoutine parses the declaration text and binds it to the
// function.
struct Builtin
{
    const char* declaration;
    HostFunction function;
};

QChar decimalSeparator(const HostCall& call)
{
    return call.context.regional.decimalSeparator;
}

[[noreturn]] void invalidFloatOperation()
{
    throwRuntimeError(QStringLiteral("Invalid floating point operation"));
}

// Only NaN is refused. Infinities pass, so Sqrt(-1) fails while Power(0, -1) returns infinity.
double checked(double v)
{
    if (std::isnan(v))
        invalidFloatOperation();
    return v;
}

std::int64_t toInt64(double v)
{
    // The bound is 2^63. Anything at or above it, below -2^63, infinite or NaN fails, so the cast
    // below stays inside the Int64 range.
    if (!std::isfinite(v) || v >= 9.2233720368547758e18 || v < -9.2233720368547758e18)
        invalidFloatOperation();
    return std::int64_t(v);
}

void setText(HostCall& call, QString text)
{
    // The context checks the length before the text is stored.
    call.context.checkLength(text.size());
    call.result.s = std::move(text);
}

std::vector<Builtin> conversions()
{
    return {
        {"function IntToStr(Value: Int64): string;",
         [](HostCall& c) { c.result.s = QString::number(c.integer(0)); }},
        {"function IntToHex(Value: Int64; Digits: Integer): string;",
         [](HostCall& c) {
             // Example: IntToHex(255, 4) gives "ff", then "FF", then "00FF". Negatives go through
             // quint64, so -1 gives sixteen F's. Digits is clamped to 0..32.
             c.result.s =
                 QString::number(quint64(c.integer(0)), 16)
                     .toUpper()
                     .rightJustified(int(std::clamp<std::int64_t>(c.integer(1), 0, 32)), QLatin1Char('0'));
         }},
        {"function StrToInt(const S: string): Integer;",
         [](HostCall& c) {
             const auto v = ScriptNumbers::parseInteger(c.text(0));
             // parseInteger yields 64 bits. Text that does not parse and values outside the 32-bit
             // range get the same message.
             if (!v || *v < INT32_MIN || *v > INT32_MAX)
                 throwRuntimeError(QStringLiteral("'%1' is not a valid integer value").arg(c.text(0)));
             c.result.i = *v;
         }},
        {"function StrToInt64(const S: string): Int64;",
         [](HostCall& c) {
             const auto v = ScriptNumbers::parseInteger(c.text(0));
             if (!v)
                 throwRuntimeError(QStringLiteral("'%1' is not a valid integer value").arg(c.text(0)));
             c.result.i = *v;
         }},
        {"function StrToIntDef(const S: string; Default: Integer): Integer;",
         [](HostCall& c) {
             const auto v = ScriptNumbers::parseInteger(c.text(0));
             // Never raises: unreadable or out-of-range text gives Default.
             c.result.i = v && *v >= INT32_MIN && *v <= INT32_MAX ? *v : c.integer(1);
         }},
        {"function FloatToStr(Value: Extended): string;",
         [](HostCall& c) { c.result.s = NumberText::general(c.number(0), decimalSeparator(c)); }},
        {"function StrToFloat(const S: string): Extended;",
         [](HostCall& c) {
             const auto v = ScriptNumbers::parseFloat(c.text(0), decimalSeparator(c));
             if (!v)
                 throwRuntimeError(QStringLiteral("'%1' is not a valid floating point value").arg(c.text(0)));
             c.result.d = *v;
         }},
        {"function StrToFloatDef(const S: string; const Default: Extended): Extended;",
         [](HostCall& c) {
             // A failed parse falls back to Default without an error.
             c.result.d = ScriptNumbers::parseFloat(c.text(0), decimalSeparator(c)).value_or(c.number(1));
         }},
        {"function FormatFloat(const Format: string; Value: Extended): string;",
         [](HostCall& c) {
             const RegionalSettings& r = c.context.regional;
             // setText checks the length of the formatted text. Other string results are checked
             // after the call, in HostCallNode::invoke.
             setText(c, NumberText::formatFloat(c.text(0), c.number(1), r.decimalSeparator,
                                                r.thousandsSeparator));
         }},
        {"function BoolToStr(B: Boolean): string;",
         [](HostCall& c) { c.result.s = c.integer(0) ? QStringLiteral("-1") : QStringLiteral("0"); }},
    };
}

std::vector<Builtin> strings()
{
    return {
        {"function Copy(S: string; Index, Count: Integer): string;",
         [](HostCall& c) {
             const QString& s = c.text(0);
             // An Index below 1 counts as 1. Example: Copy('abcdef', 3, 2) gives mid(2, 2), which
             // is "cd". Nothing is returned when Count is 0 or less or Index is past the end.
             const std::int64_t from = std::max<std::int64_t>(1, c.integer(1));
             const std::int64_t count = c.integer(2);
             if (count <= 0 || from > s.size())
                 return;
             c.result.s = s.mid(qsizetype(from - 1), qsizetype(std::min<std::int64_t>(count, s.size())));
         }},
        {"function Pos(Substr: string; S: string): Integer;",
         [](HostCall& c) { c.result.i = c.text(0).isEmpty() ? 0 : c.text(1).indexOf(c.text(0)) + 1; }},
        {"procedure Delete(var S: string; Index, Count: Integer);",
         [](HostCall& c) {
             QString& s = c.var(0).s;
             const std::int64_t index = c.integer(1);
             const std::int64_t count = c.integer(2);
             // Out-of-range indices and non-positive counts leave S unchanged. Example: Delete(S,
             // 2, 3) on 'abcdef' leaves 'aef'.
             if (index < 1 || index > s.size() || count <= 0)
                 return;
             s.remove(qsizetype(index - 1), qsizetype(std::min<std::int64_t>(count, s.size())));
         }},
        {"procedure Insert(Source: string; var S: string; Index: Integer);",
         [](HostCall& c) {
             // The index is clamped, so 0 inserts at the front and an index past the end appends.
             // The grown length is checked before the insert.
             QString& s = c.var(1).s;
             const std::int64_t index = std::clamp<std::int64_t>(c.integer(2), 1, s.size() + 1);
             c.context.checkString(s.size() + c.text(0).size());
             s.insert(qsizetype(index - 1), c.text(0));
         }},
        {"function UpperCase(S: string): string;", [](HostCall& c) { c.result.s = c.text(0).toUpper(); }},
        {"function LowerCase(S: string): string;", [](HostCall& c) { c.result.s = c.text(0).toLower(); }},
        {"function Trim(S: string): string;", [](HostCall& c) { c.result.s = c.text(0).trimmed(); }},
        {"function TrimLeft(S: string): string;",
         [](HostCall& c) {
             const QString& s = c.text(0);
             qsizetype k = 0;
             // Strips every code unit up to U+0020, control characters included. This differs from
             // Trim, which uses QString's whitespace test.
             while (k < s.size() && s.at(k).unicode() <= ' ')
                 ++k;
             c.result.s = s.mid(k);
         }},
        {"function TrimRight(S: string): string;",
         [](HostCall& c) {
             QString s = c.text(0);
             // Uses the same "up to U+0020" rule as TrimLeft, working from the end.
             while (!s.isEmpty() && s.back().unicode() <= ' ')
                 s.chop(1);
             c.result.s = s;
         }},
        {"function StringOfChar(Ch: Char; Count: Integer): string;",
         [](HostCall& c) {
             const std::int64_t n = std::max<std::int64_t>(0, c.integer(1));
             // A negative count gives an empty string. The length is checked before the string is
             // allocated.
             c.context.checkLength(n);
             // Ch arrives as an integer, and only its low 16 bits become the character.
             c.result.s = QString(qsizetype(n), QChar(char16_t(c.integer(0))));
         }},
    };
}

std::vector<Builtin> arithmetic()
{
    // Round and Trunc fail through toInt64 when the result does not fit an Int64. Int and Frac
    // return a float and need no such check.
    return {
        // Round: half to even, as Delphi's Round does.
        {"function Round(X: Extended): Int64;",
         [](HostCall& c) { c.result.i = toInt64(std::nearbyint(c.number(0))); }},
        {"function Trunc(X: Extended): Int64;",
         [](HostCall& c) { c.result.i = toInt64(std::trunc(c.number(0))); }},
        {"function Int(X: Extended): Extended;", [](HostCall& c) { c.result.d = std::trunc(c.number(0)); }},
        {"function Frac(X: Extended): Extended;",
         [](HostCall& c) { c.result.d = c.number(0) - std::trunc(c.number(0)); }},
        {"function Sqrt(X: Extended): Extended;",
         [](HostCall& c) { c.result.d = checked(std::sqrt(c.number(0))); }},
        {"function Exp(X: Extended): Extended;", [](HostCall& c) { c.result.d = std::exp(c.number(0)); }},
        {"function Ln(X: Extended): Extended;",
         [](HostCall& c) {
             // Zero and negative arguments are refused before log, which would otherwise return
             // -infinity or NaN.
             if (c.number(0) <= 0)
                 invalidFloatOperation();
             c.result.d = std::log(c.number(0));
         }},
        {"function Sin(X: Extended): Extended;",
         [](HostCall& c) { c.result.d = checked(std::sin(c.number(0))); }},
        {"function Cos(X: Extended): Extended;",
         [](HostCall& c) { c.result.d = checked(std::cos(c.number(0))); }},
        {"function Tan(X: Extended): Extended;",
         [](HostCall& c) { c.result.d = checked(std::tan(c.number(0))); }},
        {"function ArcTan(X: Extended): Extended;", [](HostCall& c) { c.result.d = std::atan(c.number(0)); }},
        {"function Power(Base, Exponent: Extended): Extended;",
         [](HostCall& c) { c.result.d = checked(std::pow(c.number(0), c.number(1))); }},
        {"function Odd(X: Int64): Boolean;", [](HostCall& c) { c.result.i = (c.integer(0) & 1) != 0; }},
    };
}

} // namespace

void registerBuiltins(SystemScope& system)
{
    // Each group is built afresh, and its functions are moved into the scope as they are
    // registered.
    for (auto group : {conversions(), strings(), arithmetic()}) {
        for (Builtin& b : group) {
            const QString error =
                system.addRoutine(QString::fromLatin1(b.declaration), std::move(b.function));
            // A non-empty error means a declaration here failed to parse. The check runs only in
            // debug builds.
            Q_ASSERT(error.isEmpty());
        }
    }
}

} // namespace tarvex::script
