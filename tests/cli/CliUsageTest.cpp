// What every command says about itself: --help anywhere among its arguments prints its usage on standard
// output and succeeds; a refusal is told once.
#include "CliRun.h"
#include "TestEnvironment.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvex;

namespace {

// Splits on spaces and drops empty parts, so "history  list" (two spaces) still gives {"history",
// "list"}.
QStringList words(const char* text)
{
    return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Several entries pass other arguments before --help, and some name files that do not exist, such
// as FILE.trf and X.trf; exit 0 with usage then shows that help is answered without opening them.
TEST(CliUsage, EveryCommandAnswersHelp)
{
    const char* commands[] = {
        "eval --help",
        "datafile --help",
        "datafile dump --help",
        "tariffs --help",
        "tariffs import --help",
        "tariffs export --help",
        "tariffs check --help",
        "tariffs find --help",
        "tariffs find FILE.trf gt --whole --help",
        "script --help",
        "script run --help",
        "script template --help",
        "script reference --help",
        "estimate --help",
        "estimate --tariffs X.trf --help",
        "scenarios --help",
        "scenarios import --help",
        "history --help",
        "history list --help",
        "history list --json --help",
        "history show --help",
        "history final --help",
        "history variance --help",
    };
    for (const char* command : commands) {
        const test::CliRun run = test::runCli(words(command));
        // The error stream is attached to the message so a failing command shows why it refused.
        EXPECT_EQ(run.code, 0) << command << ": " << run.err.toStdString();
        // Matched case-insensitively, so "usage: " is accepted as well.
        EXPECT_TRUE(run.out.contains(QStringLiteral("Usage: "), Qt::CaseInsensitive))
            << command << ": " << run.out.toStdString();
        // Help is a success, so it must leave standard error empty.
        EXPECT_TRUE(run.err.isEmpty()) << command << ": " << run.err.toStdString();
    }
}

// Each refusal is one line on standard error, not repeated.
TEST(CliUsage, ARefusalIsToldOnce)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing"));
    // The trailing slash makes the appended file name land inside folders that do not exist, so
    // the write fails when the file is opened.
    const QString noFolder = dir.filePath(QStringLiteral("no/such/folder/"));
    const QString tsv = test::sourceDir() + QStringLiteral("/data/samples/constantza-tariffs.tsv");
    const QString trf = dir.filePath(QStringLiteral("t.trf"));
    // A real tariffs file lets find do its work and fail only at writing its output.
    ASSERT_EQ(
        test::runCli({QStringLiteral("tariffs"), QStringLiteral("import"), tsv, QStringLiteral("--out"), trf})
            .code,
        0);
    // An output that cannot be written is found when it is written: a failed run.
    const QStringList failedRuns[] = {
        {QStringLiteral("tariffs"), QStringLiteral("find"), trf, QStringLiteral("gt"),
         QStringLiteral("--replace"), QStringLiteral("GT"), QStringLiteral("--out"),
         noFolder + QStringLiteral("x.trf")},
        {QStringLiteral("script"), QStringLiteral("reference"), QStringLiteral("--out"),
         noFolder + QStringLiteral("x.html")},
    };
    // Counting the path in the error text checks that the failed write is reported exactly once.
    for (const QStringList& command : failedRuns) {
        const test::CliRun run = test::runCli(command);
        const QString what = command.join(QLatin1Char(' '));
        EXPECT_NE(run.code, 0) << what.toStdString();
        EXPECT_EQ(run.err.count(noFolder), 1) << what.toStdString() << ": " << run.err.toStdString();
    }
    // Each command names an input that does not exist (or a history database in a missing folder)
    // and must stop with code 2.
    const QStringList commands[] = {
        {QStringLiteral("datafile"), QStringLiteral("dump"), missing},
        {QStringLiteral("tariffs"), QStringLiteral("export"), missing},
        {QStringLiteral("tariffs"), QStringLiteral("check"), missing},
        {QStringLiteral("tariffs"), QStringLiteral("find"), missing, QStringLiteral("gt")},
        {QStringLiteral("tariffs"), QStringLiteral("import"), missing, QStringLiteral("--out"),
         dir.filePath(QStringLiteral("out.trf"))},
        {QStringLiteral("script"), QStringLiteral("run"), missing},
        {QStringLiteral("scenarios"), QStringLiteral("import"), missing, QStringLiteral("--out"),
         dir.filePath(QStringLiteral("out.tdt"))},
        {QStringLiteral("estimate"), QStringLiteral("--tariffs"), missing, QStringLiteral("--call"), missing},
        {QStringLiteral("history"), QStringLiteral("show"), QStringLiteral("1"),
         QStringLiteral("--history-db"), dir.filePath(QStringLiteral("no/such/folder/h.sqlite"))},
    };
    for (const QStringList& command : commands) {
        const test::CliRun run = test::runCli(command);
        const QString what = command.join(QLatin1Char(' '));
        // Code 2 is expected for every one of these refusals.
        EXPECT_EQ(run.code, 2) << what.toStdString() << ": " << run.err.toStdString();
        const QStringList lines = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty()) << what.toStdString();
        // The reason: the part after the command's name, which no other line may repeat.
        const QString reason = lines.first().section(QStringLiteral(": "), 1);
        // A line with no ": " gives an empty reason, and counting an empty string would prove
        // nothing, so the case stops here.
        ASSERT_FALSE(reason.isEmpty()) << what.toStdString() << ": " << run.err.toStdString();
        // The reason must occur once across all of standard error, not just once on the first
        // line.
        EXPECT_EQ(run.err.count(reason), 1) << what.toStdString() << ": " << run.err.toStdString();
    }
}

} // namespace
