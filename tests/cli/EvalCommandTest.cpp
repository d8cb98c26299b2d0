/*
 * Tests the `eval` subcommand by running it in-process through `runCli`, with its output and error
 * streams captured into strings. The first test holds formula outcomes and their exact stdout
 * text. Evaluation failures such as division by zero are still printed on stdout with exit code 0.
 * The second test holds usage errors, which exit with 2, leave stdout empty and write to stderr,
 * and it checks that `--help` exits with 0.
 */
#include "CommandRegistry.h"

#include <QString>
#include <QTextStream>

#include <gtest/gtest.h>

namespace tarvex::cli {
namespace {

struct EvalRun
{
    int exitCode;
    QString out;
    QString err;
};

// Prepends "eval" to the arguments and captures both streams, so each test passes only what
// follows the subcommand.
EvalRun runEval(const QStringList& arguments)
{
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    CliContext context{outStream, errStream};
    const int code = runCli(QStringList{QStringLiteral("eval")} + arguments, context);
    // QTextStream buffers its writes, so both streams are flushed before `out` and `err` are
    // copied; without this the strings could come back short or empty.
    outStream.flush();
    errStream.flush();
    return {code, out, err};
}

struct EvalCase
{
    QStringList arguments;
    QString output;
};

TEST(EvalCommand, printsValueCodeAndMessageWhateverTheFormulaGives)
{
    // Each expected line is the value, the code, and a message that keeps its leading space. "--"
    // lets "-2^2" be read as a formula rather than an option. `[a]` finds the variable given as
    // `A`, so 10 × 2.5 = 25. "A=x=1" is accepted as an argument, but `[A]` then evaluates to code
    // 5 rather than causing a usage error.
    const EvalCase cases[] = {
        {{QStringLiteral("2+3*4")}, QStringLiteral("14 0  No error\n")},
        {{QStringLiteral("--"), QStringLiteral("-2^2")}, QStringLiteral("-4 0  No error\n")},
        {{QStringLiteral("2PI")}, QStringLiteral("6.28318530717959 0  No error\n")},
        {{QStringLiteral("1/0")}, QStringLiteral("0 9  Division by zero\n")},
        {{QStringLiteral("[A]")}, QStringLiteral("0 3  Illegal or missing parenthese\n")},
        {{QStringLiteral("--var"), QStringLiteral("A=10"), QStringLiteral("--var"), QStringLiteral("B=2.5"),
          QStringLiteral("[a]*[B]")},
         QStringLiteral("25 0  No error\n")},
        {{QStringLiteral("--var"), QStringLiteral("A=x=1"), QStringLiteral("[A]")},
         QStringLiteral("0 5  Illegal function\n")},
        {{QStringLiteral("--json"), QStringLiteral("2PI")},
         QStringLiteral("{\"value\": 6.283185307179586, \"code\": 0, \"message\": \" No error\"}\n")},
        {{QStringLiteral("--json"), QStringLiteral("--"), QStringLiteral("-(12.5)+3*(4+5)/2^2")},
         QStringLiteral("{\"value\": -5.75, \"code\": 0, \"message\": \" No error\"}\n")},
        {{QStringLiteral("--json"), QStringLiteral("ABC")},
         QStringLiteral("{\"value\": 0, \"code\": 5, \"message\": \" Illegal function\"}\n")},
    };
    // A formula that fails to evaluate is not a command failure: every case must exit with 0 and
    // leave stderr empty.
    for (const EvalCase& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const EvalRun run = runEval(c.arguments);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, c.output);
        EXPECT_TRUE(run.err.isEmpty());
    }
}

TEST(EvalCommand, usageErrorsExitWithTwo)
{
    // The cases are: no formula, two formulas, a formula that looks like an option, an unknown
    // option, and `--var` with no '=' or with an empty name.
    const QStringList cases[] = {
        {},
        {QStringLiteral("1"), QStringLiteral("2")},
        {QStringLiteral("-2")}, // an option, not a formula, without "--"
        {QStringLiteral("--bogus"), QStringLiteral("1")},
        {QStringLiteral("--var"), QStringLiteral("A"), QStringLiteral("[A]")},
        {QStringLiteral("--var"), QStringLiteral("=5"), QStringLiteral("[A]")},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const EvalRun run = runEval(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_FALSE(run.err.isEmpty());
    }
    // Help is not a usage error: it exits with 0 and prints the option list on stdout.
    const EvalRun help = runEval({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("--var")));
}

} // namespace
} // namespace tarvex::cli
