/*
 * Runs small Pascal-like scripts through the test engine and checks their writeln output. It
 * covers var parameters bound to globals, locals, array elements and record fields, and updates in
 * place through var parameters and nested routines. It also covers evaluation order, locals that
 * start empty on every call including recursion, dropped function results, and records passed by
 * value against by var. Each case gets its own TestEngine, so nothing carries over between cases.
 */
#include "ScriptTestSupport.h"

#include <gtest/gtest.h>

using namespace tarvex::script;

namespace {

// name labels failure messages, and lines are the expected output lines in order.
struct CallCase
{
    const char* name;
    const char* source;
    QStringList lines;
};

// Arguments reach var parameters bound to every kind of variable; a variable updated in place through a
// var parameter or from a nested routine; frames given back clean, so that the next call's locals start
// empty whatever the last call left in them.
TEST(ScriptCalls, ArgumentsFramesAndUpdatesInPlace)
{
    // Worked through the first case: each Add adds k and then subtracts 1. So g = 1 + 2 − 1 = 2,
    // a[2] = 7 + 3 − 1 = 9 and r.n = 4 + 4 − 1 = 7, while Run's l = 10 + 5 − 1 = 14 is printed
    // first. In the Bump case, g goes 1 → 6 → 11. In the nested case, total = 10 + 3 + 4 = 17
    // after two Inner calls.
    const CallCase cases[] = {
        {"var parameter bound to a global, a local, an element and a field",
         "program p; type TR = record n: integer; end;\n"
         "var g: integer; a: array[1..3] of integer; r: TR;\n"
         "procedure Add(var acc: integer; k: integer); begin acc := acc + k; acc := acc - 1; end;\n"
         "procedure Run; var l: integer; begin l := 10; Add(l, 5); writeln(inttostr(l)); end;\n"
         "begin g := 1; Add(g, 2); a[2] := 7; Add(a[2], 3); r.n := 4; Add(r.n, 4); Run;\n"
         "writeln(inttostr(g) + ' ' + inttostr(a[2]) + ' ' + inttostr(r.n)); end.",
         {QStringLiteral("14"), QStringLiteral("2 9 7")}},
        {"float var parameter updated in place",
         "program p; var x: double;\n"
         "procedure Scale(var v: double; f: double); begin v := v * f; v := v + 0.5; v := v - 0.25; end;\n"
         "begin x := 2; Scale(x, 3); writeln(floattostr(x)); end.",
         {QStringLiteral("6.25")}},
        {"nested routines update the enclosing routine's variable and var parameter",
         "program p;\n"
         "procedure Run(var total: integer);\n"
         "var count: integer;\n"
         "  procedure Inner(k: integer); begin count := count + 1; total := total + k; end;\n"
         "begin count := 0; Inner(3); Inner(4); writeln(inttostr(count)); end;\n"
         "var t: integer; begin t := 10; Run(t); writeln(inttostr(t)); end.",
         {QStringLiteral("2"), QStringLiteral("17")}},
        {"the right side runs before the update",
         "program p; var g: integer;\n"
         "function Bump: integer; begin Bump := 5; end;\n"
         "procedure Add(var acc: integer); begin acc := acc + Bump; end;\n"
         "begin g := 1; Add(g); Add(g); writeln(inttostr(g)); end.",
         {QStringLiteral("11")}},
        {"a string local starts empty at every call, also in recursion",
         "program p;\n"
         "function Tail(n: integer): string; var s: string; begin s := s + inttostr(n);\n"
         "  if n > 0 then s := s + Tail(n - 1); Tail := s; end;\n"
         "procedure Once; var s: string; begin s := s + 'x'; writeln(s); end;\n"
         "begin writeln(Tail(3)); Once; Once; end.",
         {QStringLiteral("3210"), QStringLiteral("x"), QStringLiteral("x")}},
        {"a function's result dropped by a call statement",
         "program p; var n: integer;\n"
         "function Next: string; begin n := n + 1; Next := 'r' + inttostr(n); end;\n"
         "begin n := 0; Next; Next; writeln(Next); end.",
         {QStringLiteral("r3")}},
        {"records passed by value are copies, by var the caller's",
         "program p; type TR = record n: integer; s: string; end; var r: TR;\n"
         "procedure ByValue(x: TR); begin x.n := 99; x.s := 'changed'; end;\n"
         "procedure ByVar(var x: TR); begin x.n := x.n + 1; x.s := x.s + '!'; end;\n"
         "begin r.n := 1; r.s := 'a'; ByValue(r); ByVar(r); writeln(inttostr(r.n) + r.s); end.",
         {QStringLiteral("2a!")}},
    };
    for (const CallCase& c : cases) {
        test::TestEngine engine;
        const test::RunOutput out = engine.run(QString::fromUtf8(c.source));
        // Each case must both compile and run. On failure, the output lines are joined with '|'
        // into the message.
        EXPECT_TRUE(out.compiled && out.ran)
            << c.name << ": " << out.lines.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(out.lines, c.lines) << c.name << ": " << out.lines.join(QLatin1Char('|')).toStdString();
    }
}

} // namespace
