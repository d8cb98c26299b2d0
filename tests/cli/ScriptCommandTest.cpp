/*
 * Runs the tool's script command, with its actions run, template and reference, as a separate
 * process and checks exit codes and output. Run executes a script file with --var values, a --tugs
 * table in the format scenarios import takes, and --answers read in order for each question the
 * script asks; --json wraps the outcome in an object. Exit code 1 marks a script that failed,
 * while 2 marks a usage or input error. Script files are read as Windows-1252.
 */
#include "CliRun.h"
#include "TestEnvironment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvex;

namespace {

using test::CliRun;
using test::runCli;

// The open result is not checked; a file that was not written leaves the later run nothing to
// read.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
}

TEST(ScriptCommand, RunsAScriptWithVariablesTugsAndAnswers)
{
    QTemporaryDir dir;
    const QString scripts = test::testDataDir() + QStringLiteral("/scripts/");
    // Three tug rows of four whole numbers each; only gt is passed as a variable.
    const QString tugs =
        writeFile(dir, QStringLiteral("tugs.tsv"),
                  "Hours\tMinutes\tHP\tLines\n1\t30\t3200\t1\n1\t30\t3200\t1\n1\t15\t2400\t0\n");
    CliRun run =
        runCli({QStringLiteral("script"), QStringLiteral("run"), scripts + QStringLiteral("TM40.spt"),
                QStringLiteral("--tugs"), tugs, QStringLiteral("--var"), QStringLiteral("gt=65000")});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("1947\n1947\n"));

    const QString script =
        writeFile(dir, QStringLiteral("ask.spt"),
                  "begin writeln(Readln('Name?') + '!'); writeln(FloatToStr(ReadValue('Rate?'))); end.");
    // The two answer lines feed Readln and then ReadValue, in that order.
    const QString answers = writeFile(dir, QStringLiteral("answers.txt"), "Ann\n2.5\n");
    run = runCli({QStringLiteral("script"), QStringLiteral("run"), script, QStringLiteral("--answers"),
                  answers, QStringLiteral("--json")});
    EXPECT_EQ(run.code, 0);
    const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
    EXPECT_TRUE(json.value(QStringLiteral("ok")).toBool());
    // output holds each written line as one string, without its newline.
    EXPECT_EQ(json.value(QStringLiteral("output")).toArray().toVariantList(),
              QVariantList({QStringLiteral("Ann!"), QStringLiteral("2.5")}));
    EXPECT_EQ(json.value(QStringLiteral("result")).toString(), QStringLiteral("2.5"));
}

TEST(ScriptCommand, ExitCodesTellFailedRunsFromUsageErrors)
{
    QTemporaryDir dir;
    const QString bad = writeFile(dir, QStringLiteral("bad.spt"), "begin writeln(1 div 0); end.");
    const QString good = writeFile(dir, QStringLiteral("good.spt"), "begin end.");
    struct Case
    {
        QStringList arguments;
        int code;
    };
    // Code 1 only for the script that divides by zero; the missing file, --var days=3 (refused
    // while gt is accepted), gt=abc, a run with no script, an unknown action and an extra template
    // argument all give 2.
    const Case cases[] = {
        {{QStringLiteral("script"), QStringLiteral("run"), bad}, 1},
        {{QStringLiteral("script"), QStringLiteral("run"), dir.filePath(QStringLiteral("missing.spt"))}, 2},
        {{QStringLiteral("script"), QStringLiteral("run"), good, QStringLiteral("--var"),
          QStringLiteral("days=3")},
         2},
        {{QStringLiteral("script"), QStringLiteral("run"), good, QStringLiteral("--var"),
          QStringLiteral("gt=abc")},
         2},
        {{QStringLiteral("script"), QStringLiteral("run")}, 2},
        {{QStringLiteral("script"), QStringLiteral("frobnicate")}, 2},
        {{QStringLiteral("script"), QStringLiteral("template"), QStringLiteral("extra")}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(runCli(c.arguments).code, c.code) << c.arguments.join(QLatin1Char(' ')).toStdString();
    const CliRun run = runCli({QStringLiteral("script"), QStringLiteral("run"), bad});
    // The failing run still prints its compiler message, then "Script error(s)", then a 0 line on
    // standard output.
    EXPECT_EQ(run.out, QStringLiteral("Compiler: [Error] (1:17): Division by zero\nScript error(s)\n0\n"));
}

// --tugs takes a tugs table only, as scenarios import does: any other table is refused with its reason.
TEST(ScriptCommand, TugsMustBeATugsTable)
{
    QTemporaryDir dir;
    const QString script = test::testDataDir() + QStringLiteral("/scripts/TM40.spt");
    const struct
    {
        QByteArray table;
        const char* reason;
    } cases[] = {
        {"Code\tSection\nPA10\tPort Access\n",
         "the first line must be the titles Hours, Minutes, HP and Lines"},
        {"Section\tCode\tValidity\tOperations\nQuay\tQ10\t2026\tberth\n",
         "the first line must be the titles Hours, Minutes, HP and Lines"},
        {"Hours\tMinutes\tHP\tLines\n1\t30\tlots\t1\n",
         "line 2: four whole numbers separated by TABs expected"},
        {"Hours\tMinutes\tHP\tLines\n1\t30\t3200\t1\textra\n",
         "line 2: four whole numbers separated by TABs expected"},
        {"Hours\tMinutes\tHP\tLines\n", "no tug rows"},
    };
    for (const auto& c : cases) {
        const QString tugs = writeFile(dir, QStringLiteral("tugs.tsv"), c.table);
        const CliRun run =
            runCli({QStringLiteral("script"), QStringLiteral("run"), script, QStringLiteral("--tugs"), tugs});
        EXPECT_EQ(run.code, 2) << c.table.constData();
        EXPECT_TRUE(run.out.isEmpty()) << c.table.constData();
        // Each reason is prefixed with the tugs file's path and ": ", and nothing is printed on
        // standard output.
        EXPECT_TRUE(run.err.contains(tugs + QStringLiteral(": ") + QString::fromUtf8(c.reason)))
            << run.err.toStdString();
    }
}

TEST(ScriptCommand, PrintsTheTemplate)
{
    CliRun run = runCli({QStringLiteral("script"), QStringLiteral("template")});
    EXPECT_EQ(run.code, 0);
    // The plain template is 50 lines and names its program ScriptTest; --code sets the program
    // name, and --tugs adds the tug array.
    EXPECT_EQ(run.out.count(QLatin1Char('\n')), 50);
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("program ScriptTest;\n")));
    run = runCli({QStringLiteral("script"), QStringLiteral("template"), QStringLiteral("--tugs"),
                  QStringLiteral("--code"), QStringLiteral("TM40")});
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("program TM40;\n")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("  tug : array[1..25] of tug_rec;\n")));
}

} // namespace

TEST(ScriptCommand, WritesTheScriptingReference)
{
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("ScriptReference.html"));
    const CliRun run =
        runCli({QStringLiteral("script"), QStringLiteral("reference"), QStringLiteral("--out"), page});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray html = file.readAll();
    EXPECT_TRUE(html.startsWith("<!DOCTYPE html>"));
    // The page must give Readln with its signature; an extra argument to reference is a usage
    // error.
    EXPECT_TRUE(html.contains("function Readln(question: String): String;"));
    EXPECT_EQ(runCli({QStringLiteral("script"), QStringLiteral("reference"), QStringLiteral("extra")}).code,
              2);
}

// Script files are Windows-1252 text, as the editor writes them.
TEST(ScriptCommand, ReadsScriptFilesAsWindows1252)
{
    QTemporaryDir dir;
    // \xe9 is a single byte, é in Windows-1252 and not valid UTF-8 on its own, so the expected é
    // in the output shows how the file was decoded.
    const QString script =
        writeFile(dir, QStringLiteral("A1.spt"), "program A1;\r\nbegin\r\n  writeln('Caf\xe9');\r\nend.\r\n");
    const CliRun run = runCli({QStringLiteral("script"), QStringLiteral("run"), script});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("Caf\u00e9\nCaf\u00e9\n"));
}
