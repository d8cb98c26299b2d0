#include "ScriptTestSupport.h"

#include "script/ScriptNumbers.h"
#include "tariffscripts/TariffScriptHost.h"

#include <gtest/gtest.h>

using namespace tarvex::script;
using namespace tarvex::tariffscripts;
using namespace tarvex::script::test;

namespace {

struct BudgetCase
{
    const char* source;
    const char* error;
};

// Every string a run makes counts against one budget, whatever its length: many short strings kept in an
// array fill memory as surely as one long one.
TEST(ScriptBudget, EveryStringMadeCountsAgainstTheBudget)
{
    const BudgetCase cases[] = {
        {"var a: array of string; i: Integer;\nbegin SetLength(a, 100000);\n"
         "for i := 0 to 99999 do a[i] := StringOfChar('a', 1000) + IntToStr(i); end.",
         "Out of memory"},
        {"var a: array of string; i: Integer;\nbegin SetLength(a, 100000);\n"
         "for i := 0 to 99999 do a[i] := Format('%1000d', [i]); end.",
         "Out of memory"},
        {"var a: array of string; s: string; i: Integer;\nbegin s := StringOfChar('a', 2000);\n"
         "SetLength(a, 100000); for i := 0 to 99999 do a[i] := Copy(s, 1, 1000 + i mod 7); end.",
         "Out of memory"},
        // Writing a character into a shared string copies it.
        {"var a: array of string; s: string; i: Integer;\nbegin s := StringOfChar('a', 1000);\n"
         "SetLength(a, 100000); for i := 0 to 99999 do begin a[i] := s; a[i][1] := 'b'; end; end.",
         "Out of memory"},
    };
    for (const BudgetCase& c : cases) {
        TestEngine engine;
        ScriptLimits limits;
        limits.maxMemoryBytes = 8 * 1024 * 1024;
        engine.engine().setLimits(limits);
        const RunOutput out = engine.run(QString::fromUtf8(c.source));
        ASSERT_TRUE(out.compiled) << c.source << out.lines.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(out.ran) << c.source;
        EXPECT_TRUE(out.run.error.startsWith(QString::fromUtf8(c.error)))
            << c.source << ": " << out.run.error.toStdString();
    }
}

// Format stops at the length limit while it builds, not after.
TEST(ScriptBudget, FormatStopsAtTheLengthLimit)
{
    ScriptNumbers::FormatArg arg;
    arg.kind = ScriptNumbers::FormatArg::String;
    arg.text = QStringLiteral("0123456789");
    QString error;
    const auto text = ScriptNumbers::format(QStringLiteral("%0:s%0:s%0:s"), {arg}, QLatin1Char('.'),
                                            QLatin1Char(','), &error, 25);
    EXPECT_FALSE(text.has_value());
    EXPECT_EQ(error, QStringLiteral("Out of memory"));
    const auto fits = ScriptNumbers::format(QStringLiteral("%0:s%0:s"), {arg}, QLatin1Char('.'),
                                            QLatin1Char(','), &error, 20);
    EXPECT_EQ(fits.value_or(QString()).size(), 20);
}

// The clock is read while long built-ins work, not only every few thousand steps: each of these loops
// stays under the steps between two checks and would otherwise run for seconds.
TEST(ScriptBudget, TimeLimitHoldsInsideLongBuiltins)
{
    const char* cases[] = {
        "var s: string; i, n: Integer;\nbegin s := StringOfChar('a', 4000000);\n"
        "for i := 1 to 16000 do n := n + Pos('b', s); end.",
        "var s, t: string; i, n: Integer;\nbegin s := StringOfChar('a', 4000000); t := s; t[4000000] := "
        "'b';\n"
        "for i := 1 to 16000 do if s = t then n := n + 1; end.",
        "var s, t: string; i: Integer;\nbegin s := StringOfChar('a', 4000000);\n"
        "for i := 1 to 16000 do t := UpperCase(s); end.",
    };
    for (const char* source : cases) {
        TestEngine engine;
        ScriptLimits limits;
        limits.maxMilliseconds = 50;
        limits.maxMemoryBytes = std::int64_t(1) << 50;
        engine.engine().setLimits(limits);
        const RunOutput out = engine.run(QString::fromUtf8(source));
        ASSERT_TRUE(out.compiled) << source << out.lines.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(out.run.error, QStringLiteral("Script stopped: it ran longer than 50 ms")) << source;
    }
}

QString program(const char* body, const char* decls)
{
    return QStringLiteral("program T;\r\n") + QString::fromUtf8(decls) + QStringLiteral("\r\nbegin\r\n") +
           QString::fromUtf8(body) + QStringLiteral("\r\nend.");
}

// Output and memo lines are memory the script made: they count, and a text joined from them is checked
// against the length limit before it is built.
TEST(ScriptBudget, OutputAndMemoLinesCount)
{
    const char* decls = "var s, t: string; i: Integer;";
    const char* cases[] = {
        ("s := StringOfChar('a', 100);\r\nfor i := 1 to 20 do mmDebug.Lines.Add(s);\r\nt := "
         "mmDebug.Lines.Text;"),
        "s := StringOfChar('a', 100);\r\nfor i := 1 to 20 do mmScript.Lines.Add(s);\r\nt := mmScript.Text;",
        "s := StringOfChar('a', 100);\r\nfor i := 1 to 10000 do writeln(s);",
        "s := StringOfChar('a', 100);\r\nfor i := 1 to 10000 do mmDebug.Lines.Add(s);",
        "for i := 1 to 100000 do mmDebug.Lines.Add('');",
        "s := StringOfChar('a', 500);\r\nfor i := 1 to 2000 do mmDebug.Lines.Text := s;",
    };
    for (const char* body : cases) {
        TariffScriptHost host;
        ScriptLimits limits;
        limits.maxStringLength = 1000;
        limits.maxMemoryBytes = 1024 * 1024;
        host.setLimits(limits);
        const QString text = program(body, decls);
        EXPECT_FALSE(host.RunScript(&text)) << body;
        EXPECT_TRUE(host.output().value(host.output().size() - 1).startsWith(QStringLiteral("Out of memory")))
            << body << ": " << host.output().value(host.output().size() - 1).left(200).toStdString();
        EXPECT_EQ(host.resultText(), QStringLiteral("0")) << body;
    }
}

} // namespace
