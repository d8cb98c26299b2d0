/*
 * Checks how the script engine reports problems. Compiler errors carry "(line:column)" places, and
 * run-time errors carry a "routine.statement" text plus a stored line and column. It also checks
 * the hint about an unused variable and the step, stack, memory, nesting and time limits that stop
 * runaway scripts. Each case builds a fresh TestEngine and inspects the RunOutput: its compiled
 * and ran flags, output lines, messages, and the run's error and place.
 */
#include "ScriptTestSupport.h"

#include "common/ScriptedPrompt.h"

#include <gtest/gtest.h>

using namespace tarvex::script;
using namespace tarvex::script::test;

namespace {

struct ErrorCase
{
    const char* source;
    // The first output line is the only one compared.
    const char* expected; // the first compiler error, or the run-time error line
};

// Every compiler message names its place as "(line:column)".
TEST(ScriptErrors, CompilerErrorsNameTheirPlace)
{
    // Columns count from 1 at the start of the line. In "begin x := 1;" the x sits at column 7. In
    // "begin a[4] := 1;" the reported column 9 is the index 4 itself, not the array name.
    const ErrorCase cases[] = {
        {"begin x := 1; end.", "[Error] (1:7): Unknown identifier 'x'"},
        {"var i: Integer;\nbegin\n  i := 'a' + 'bc';\nend.",
         "[Error] (3:12): Incompatible types: 'Integer' and 'String'"},
        {"begin\n  writeln('a')\n  writeln('b');\nend.", "[Error] (3:3): ';' expected but 'writeln' found"},
        {"var s: string;\nbegin s := 'abc; end.", "[Error] (2:12): Unterminated string"},
        {"begin { never closed\nend.", "[Error] (1:7): Unterminated comment"},
        {"var i: Integer; i: Double;\nbegin end.", "[Error] (1:17): Duplicate identifier 'i'"},
        {"begin if 1 then writeln('x'); end.", "[Error] (1:10): Boolean expression expected"},
        {"begin break; end.", "[Error] (1:7): BREAK or CONTINUE outside of a loop"},
        {"procedure P(var a: Integer); begin end;\nbegin P(3); end.", "[Error] (2:9): Variable expected"},
        {"begin writeln('a', 'b'); end.", "[Error] (1:7): Invalid number of parameters"},
        {"var a: array[1..3] of Integer;\nbegin a[4] := 1; end.",
         "[Error] (2:9): Constant index 4 is out of bounds"},
        {"const c = 1 div 0;\nbegin end.", "[Error] (1:13): Division by zero"},
        {"function F: Integer; forward;\nbegin end.", "[Error] (1:10): Unsatisfied forward declaration 'F'"},
        {"uses Windows;\nbegin end.", "[Error] (1:1): Units are not available to scripts"},
        {"begin x := 1 + ; end.", "[Error] (1:16): expression expected but ';' found"},
        {"var r: record a: Integer; end;\nbegin r.b := 1; end.", "[Error] (2:9): Unknown field 'b'"},
        {"begin mmDebug.Lines.Add('x'); end.", "[Error] (1:7): Unknown identifier 'mmDebug'"},
        {"var a: array[1..2000000000] of Double;\nbegin end.", "[Error] (1:8): Data type too large"},
        {"begin if 1 < 2 < 3 then ; end.", "[Error] (1:16): 'then' expected but '<' found"},
        // Nested routines: visible inside their enclosing routine, after their heading, and nowhere else.
        {"procedure Outer;\n  procedure Inner; begin end;\nbegin Inner; end;\nbegin\n  Inner;\nend.",
         "[Error] (5:3): Unknown identifier 'Inner'"},
        {"procedure A;\n  procedure Inner; begin end;\nbegin Inner; end;\n"
         "procedure B;\nbegin\n  Inner;\nend;\nbegin A; B; end.",
         "[Error] (6:3): Unknown identifier 'Inner'"},
        {"procedure Outer;\n  procedure First;\n  begin\n    Second;\n  end;\n"
         "  procedure Second; begin end;\nbegin First; end;\nbegin Outer; end.",
         "[Error] (4:5): Unknown identifier 'Second'"},
        {"procedure Outer;\nbegin\n  procedure Inner; begin end;\nend;\nbegin end.",
         "[Error] (3:3): statement expected but 'procedure' found"},
        {"procedure Outer;\n  procedure Inner; forward;\nbegin end;\n"
         "procedure Inner; begin end;\nbegin Outer; end.",
         "[Error] (2:13): Unsatisfied forward declaration 'Inner'"},
        {"procedure Outer;\nvar x: Integer;\n  procedure x; begin end;\nbegin end;\nbegin Outer; end.",
         "[Error] (3:13): Duplicate identifier 'x'"},
        {"procedure Outer;\nvar i: Integer;\n  procedure Inner;\n  begin\n    for i := 1 to 2 do ;\n  end;\n"
         "begin Inner; end;\nbegin Outer; end.",
         "[Error] (5:9): For loop control variable must be a local variable"},
        {"function F: Integer;\n  procedure P;\n  begin\n    Exit(1);\n  end;\nbegin P; Result := 0; end;\n"
         "begin F; end.",
         "[Error] (4:10): Exit with a value is only allowed in a function"},
    };
    for (const ErrorCase& c : cases) {
        TestEngine engine;
        const RunOutput out = engine.run(QString::fromUtf8(c.source));
        // Every case must fail to compile. Only the first line is checked, so any later errors do
        // not affect the result.
        EXPECT_FALSE(out.compiled) << c.source;
        EXPECT_EQ(out.lines.value(0).toStdString(), c.expected) << c.source;
    }
}

// A run-time error gives its text and "routine.statement"; the statement's line and column are kept.
TEST(ScriptErrors, RuntimeErrorsNameTheirPlace)
{
    // line is the first output line. errorLine and errorColumn are the failing statement's place
    // in the source, checked separately from the text.
    struct RuntimeCase
    {
        const char* source;
        const char* line;
        int errorLine;
        int errorColumn;
    };
    const RuntimeCase cases[] = {
        {"var i: Integer;\nbegin\n  i := 0;\n  i := 10 div i;\nend.", "Division by zero at 0.2", 4, 3},
        {"var x: Double;\nbegin\n  x := 0;\n  x := 1 / x;\nend.", "Division by zero at 0.2", 4, 3},
        {"var a: array[1..3] of Integer; i: Integer;\nbegin\n  i := 4;\n  a[i] := 1;\nend.",
         "Range check error at 0.2", 4, 3},
        {"var d: array of Integer;\nbegin\n  SetLength(d, 2);\n  d[2] := 1;\nend.",
         "Range check error at 0.2", 4, 3},
        {"var s: string;\nbegin\n  s := 'ab';\n  s[3] := 'c';\nend.", "Range check error at 0.2", 4, 3},
        {"var i: Integer;\nbegin\n  i := StrToInt('12x');\nend.", "'12x' is not a valid integer value at 0.1",
         3, 3},
        {"var x: Double;\nbegin\n  x := StrToFloat('abc');\nend.",
         "'abc' is not a valid floating point value at 0.1", 3, 3},
        {"procedure P;\nvar i: Integer;\nbegin\n  i := 1;\n  i := i div (i - 1);\nend;\nbegin\n  P;\nend.",
         "Division by zero at 1.2", 5, 3},
        {"function F(n: Integer): Integer;\nbegin\n  Result := F(n + 1);\nend;\nbegin\n  F(0);\nend.",
         "Stack overflow at 1.1", 3, 3},
        {"procedure Outer;\n  function F(n: Integer): Integer;\n  begin\n    Result := F(n + 1);\n  end;\n"
         "begin\n  F(0);\nend;\nbegin\n  Outer;\nend.",
         "Stack overflow at 2.1", 4, 5},
        {"var x: Double;\nbegin\n  x := Sqrt(-1);\nend.", "Invalid floating point operation at 0.1", 3, 3},
        {"var s: string;\nbegin\n  s := Format('%d', ['text']);\nend.",
         "Format '%d' invalid or incompatible with argument at 0.1", 3, 3},
    };
    for (const RuntimeCase& c : cases) {
        TestEngine engine;
        const RunOutput out = engine.run(QString::fromUtf8(c.source));
        // ASSERT stops the test on a compile failure, rather than comparing a place that was never
        // set.
        ASSERT_TRUE(out.compiled) << c.source << out.lines.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(out.lines.value(0).toStdString(), c.line) << c.source;
        EXPECT_EQ(out.run.place.line, c.errorLine) << c.source;
        EXPECT_EQ(out.run.place.column, c.errorColumn) << c.source;
    }
}

TEST(ScriptErrors, HintsNameUnusedVariables)
{
    TestEngine engine;
    const RunOutput out = engine.run(
        QStringLiteral("var used, unused: Integer;\nbegin used := 1; writeln(IntToStr(used)); end."));
    ASSERT_TRUE(out.ran);
    // Exactly one message is expected: the hint for 'unused', whose name starts at column 11;
    // 'used' gives none.
    ASSERT_EQ(out.messages.size(), 1u);
    EXPECT_EQ(out.messages[0].format(), QStringLiteral("[Hint] (1:11): Variable 'unused' never used"));
}

// Limits stop a run with an error instead of freezing or exhausting the program.
TEST(ScriptErrors, LimitsStopRunawayScripts)
{
    struct LimitCase
    {
        const char* source;
        const char* error;
    };
    // These scripts grow without bound: "s := s + s" forty times would reach 2 × 2^40 characters.
    // Each R holds 1000 doubles, or 8000 bytes, so the last SetLength asks for 10000 of them, or
    // 80,000,000 bytes.
    const LimitCase cases[] = {
        {"begin while true do ; end.", "Script stopped: more than 100000 steps"},
        {"var i: Integer; begin repeat i := i + 1; until false; end.",
         "Script stopped: more than 100000 steps"},
        {"procedure P; begin P; end; begin P; end.", "Stack overflow"},
        {"procedure Outer; var n: Integer; procedure P(var k: Integer); begin Inc(k); P(n); end;\n"
         "begin P(n); end; begin Outer; end.",
         "Stack overflow"},
        {"var a: array of Integer; begin SetLength(a, 500000000); end.", "Out of memory"},
        {"var s: string; i: Integer; begin s := 'xx'; for i := 1 to 40 do s := s + s; end.", "Out of memory"},
        {"var s: string; begin s := StringOfChar('a', 2000000000); end.", "Out of memory"},
        {"type R = record a: array[1..1000] of Double; end; var a: array of R; i: Integer;\n"
         "begin for i := 1 to 100 do SetLength(a, i * 100); end.",
         "Out of memory"},
    };
    for (const LimitCase& c : cases) {
        TestEngine engine;
        ScriptLimits limits;
        // Only the step limit is set here; the other limits keep ScriptLimits' defaults.
        limits.maxSteps = 100000;
        engine.engine().setLimits(limits);
        const RunOutput out = engine.run(QString::fromUtf8(c.source));
        ASSERT_TRUE(out.compiled) << c.source << out.lines.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(out.ran) << c.source;
        // This is a prefix match, so any text after the listed message is not checked.
        EXPECT_TRUE(out.run.error.startsWith(QString::fromUtf8(c.error)))
            << c.source << ": " << out.run.error.toStdString();
    }
}

// Routines nested deeper than the parser allows are refused, however deep the text goes.
TEST(ScriptErrors, DeeplyNestedRoutinesAreRefused)
{
    // Each of the 100000 headings has no body, so the next "procedure" opens another nested level.
    // The parser must refuse the text with "Nesting too deep" however many levels follow.
    QString source;
    for (int k = 0; k < 100000; ++k)
        source += QStringLiteral("procedure P%1;\n").arg(k);
    TestEngine engine;
    const RunOutput out = engine.run(source);
    EXPECT_FALSE(out.compiled);
    // endsWith is used because the line begins with the usual "[Error] (line:column): " prefix.
    EXPECT_TRUE(out.lines.value(0).endsWith(QStringLiteral("Nesting too deep")))
        << out.lines.value(0).toStdString();
}

TEST(ScriptErrors, TimeLimitStopsAnEndlessLoop)
{
    TestEngine engine;
    ScriptLimits limits;
    // With a 50 ms limit the error names that limit in milliseconds. The step limit is left at its
    // default.
    limits.maxMilliseconds = 50;
    engine.engine().setLimits(limits);
    const RunOutput out = engine.run(QStringLiteral("begin while true do ; end."));
    EXPECT_EQ(out.run.error, QStringLiteral("Script stopped: it ran longer than 50 ms"));
}

} // namespace
