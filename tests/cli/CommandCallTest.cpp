// The pieces every command shares: the parse with its usage errors and --help, the "given twice" check, the
// refused outputs, the data folder and the number of jobs, and the writing to a file or standard output.
#include "CommandCall.h"
#include "CliRun.h"
#include "TestEnvironment.h"
#include "TestText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvex;
using cli::CommandCall;

namespace {

using tarvex::testtext::s;

// Expected verbatim at the start of the help output and after every usage error.
const char* const kUsage = "Usage: demo --in FILE [--tag T]... [--quiet]\n";

// One call of a small command, with its output and error streams.
struct Demo
{
    QString out;
    QString err;
    // The members depend on their order: the strings come before the streams that write into them,
    // the streams before the context, the context before the call, and the call before the options
    // registered on it.
    QTextStream outStream{&out};
    QTextStream errStream{&err};
    cli::CliContext context{outStream, errStream};
    // The first argument is the name prefixed to every message, as in "tarvex-cli demo: ".
    CommandCall call{s("tarvex-cli demo"), s(kUsage), context};
    QCommandLineOption in = call.option(s("in"), s("The file read."), s("FILE"));
    QCommandLineOption tag =
        call.option(s("tag"), s("A tag, as many as wanted."), s("T"), CommandCall::Repeat::Free);
    QCommandLineOption quiet = call.option(s("quiet"), s("Say nothing."));
    QCommandLineOption data = call.option(s("data-dir"), s("The data folder."), s("DIR"));
    QCommandLineOption jobs = call.option(s("jobs"), s("Estimates at once."), s("N"));

    // Parses `arguments` after the command's name; the exit code when the call ends there.
    std::optional<int> parse(const QStringList& arguments)
    {
        // The command's name is prepended as the first argument before the options; both streams
        // are flushed so out and err hold everything written.
        const std::optional<int> done = call.parse(QStringList{s("demo")} + arguments);
        outStream.flush();
        errStream.flush();
        return done;
    }
    // For calls other than parse(), the streams must be flushed before out and err are read.
    void flush()
    {
        outStream.flush();
        errStream.flush();
    }
};

TEST(CommandCall, HelpAnywhereGivesTheUsageAndTheParsersOptions)
{
    // --help after a valid option and after an unknown one still succeeds, so help is honoured
    // even where the parse would otherwise fail.
    for (const QStringList& arguments :
         {QStringList{s("--help")}, QStringList{s("--in"), s("x"), s("--help")},
          QStringList{s("--bogus"), s("--help")}}) {
        Demo demo;
        EXPECT_EQ(demo.parse(arguments), cli::ExitOk) << arguments.join(u' ').toStdString();
        // The usage comes first, then the option descriptions the parser generates.
        EXPECT_TRUE(demo.out.startsWith(s(kUsage))) << demo.out.toStdString();
        for (const char* described :
             {"--in <FILE>", "The file read.", "--tag <T>", "--quiet", "Say nothing."})
            EXPECT_TRUE(demo.out.contains(s(described))) << described << ": " << demo.out.toStdString();
        EXPECT_TRUE(demo.err.isEmpty()) << demo.err.toStdString();
    }
}

TEST(CommandCall, UsageErrorsNameTheCommandAndShowTheUsage)
{
    struct Case
    {
        QStringList arguments;
        // least and most are the bounds passed to checkPositionals().
        qsizetype least;
        qsizetype most;
        const char* told;
    };
    // With {"one", "two"} and at most 1, only the second argument is refused and named; with no
    // arguments and at least 1, the given message is told.
    const Case cases[] = {
        {{s("--bogus")}, 0, 0, "tarvex-cli demo: Unknown option 'bogus'.\n"},
        {{s("--in")}, 0, 0, "tarvex-cli demo: Missing value after '--in'.\n"},
        {{s("one")}, 0, 0, "tarvex-cli demo: unexpected argument one\n"},
        {{s("one"), s("two")}, 1, 1, "tarvex-cli demo: unexpected argument two\n"},
        {{}, 1, 2, "tarvex-cli demo: a file is required\n"},
    };
    for (const Case& c : cases) {
        Demo demo;
        std::optional<int> done = demo.parse(c.arguments);
        // A parse error ends the call before positionals are checked; otherwise checkPositionals()
        // decides whether the call is a usage error.
        if (!done && !demo.call.checkPositionals(c.least, c.most, s("a file is required")))
            done = cli::ExitUsage;
        demo.flush();
        EXPECT_EQ(done, cli::ExitUsage) << c.told;
        // Each usage error is one prefixed line followed by the usage, and only that.
        EXPECT_EQ(demo.err, s(c.told) + s(kUsage));
        EXPECT_TRUE(demo.out.isEmpty());
    }
}

TEST(CommandCall, AnOptionGivenOnceOnlyIsRefusedTheSecondTime)
{
    struct Case
    {
        QStringList arguments;
        const char* told; // empty: accepted
    };
    const Case cases[] = {
        {{s("--in"), s("a"), s("--in"), s("b")}, "tarvex-cli demo: --in given twice\n"},
        // A switch carries no value to repeat: given twice it is given.
        {{s("--quiet"), s("--quiet")}, ""},
        // The first option repeated is named.
        {{s("--quiet"), s("--in"), s("a"), s("--in"), s("b"), s("--quiet")},
         "tarvex-cli demo: --in given twice\n"},
        {{s("--tag"), s("a"), s("--tag"), s("b"), s("--in"), s("a")}, ""},
        {{s("--in"), s("a"), s("--quiet")}, ""},
    };
    for (const Case& c : cases) {
        Demo demo;
        // parse() accepts the repeats; only checkGivenOnce() refuses them.
        ASSERT_FALSE(demo.parse(c.arguments));
        const bool once = demo.call.checkGivenOnce();
        demo.flush();
        // An empty expected message means the arguments are accepted and nothing is written to
        // standard error.
        EXPECT_EQ(once, *c.told == 0) << c.arguments.join(u' ').toStdString();
        EXPECT_EQ(demo.err, *c.told ? s(c.told) + s(kUsage) : QString());
    }
}

TEST(CommandCall, MessagesAndExitCodes)
{
    Demo demo;
    // fail() and refuse() both return ExitUsage, but only fail() appends the usage, as the
    // expected text shows; runFailed() returns ExitRunFailed; tell() prefixes each line.
    EXPECT_EQ(demo.call.fail(s("why")), cli::ExitUsage);
    EXPECT_EQ(demo.call.refuse(s("why not")), cli::ExitUsage);
    EXPECT_EQ(demo.call.runFailed(s("it broke")), cli::ExitRunFailed);
    demo.call.tell({s("one"), s("two")});
    demo.flush();
    EXPECT_EQ(demo.err, s("tarvex-cli demo: why\n") + s(kUsage) +
                            s("tarvex-cli demo: why not\ntarvex-cli demo: it broke\n"
                              "tarvex-cli demo: one\ntarvex-cli demo: two\n"));
    EXPECT_TRUE(demo.out.isEmpty());
}

TEST(CommandCall, AnOutputIsRefusedWhenItIsAnInputOrCannotBeWritten)
{
    QTemporaryDir dir;
    const QString input = dir.filePath(s("in.trf"));
    test::writeBytes(input, "x");
    // An empty string means the output is acceptable; otherwise the message names the input it
    // would overwrite.
    EXPECT_EQ(CommandCall::outputProblem(input, {input}), s("will not write over its input ") + input);
    // The same file by another spelling.
    EXPECT_EQ(CommandCall::outputProblem(dir.path() + s("/./in.trf"), {s("x"), input}),
              s("will not write over its input ") + input);
    EXPECT_EQ(CommandCall::outputProblem(dir.filePath(s("out.txt")), {input}), QString());
}

TEST(CommandCall, DeliversToStandardOutputOrAFile)
{
    QTemporaryDir dir;
    Demo demo;
    // An empty path sends the text to standard output.
    EXPECT_TRUE(demo.call.deliver({}, s("text\n")));
    const QString file = dir.filePath(s("out.txt"));
    EXPECT_TRUE(demo.call.deliver(file, s("file text\n")));
    const QString noFolder = dir.filePath(s("no/such/folder/out.txt"));
    // The failure returns false and names the path once on standard error, after the command's
    // prefix.
    EXPECT_FALSE(demo.call.deliver(noFolder, s("lost\n")));
    demo.flush();
    EXPECT_EQ(demo.out, s("text\n"));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("file text\n"));
    EXPECT_TRUE(demo.err.startsWith(s("tarvex-cli demo: "))) << demo.err.toStdString();
    EXPECT_EQ(demo.err.count(noFolder), 1) << demo.err.toStdString();
}

TEST(CommandCall, DataFolderAndJobs)
{
    QTemporaryDir dir;
    struct Case
    {
        QStringList arguments;
        bool folderRead;
        int jobs; // -1: refused
    };
    // With no --jobs the result is 0; from 1 to 256 the number is returned, so "256" gives 256,
    // while "0", "257" and "two" are refused and give -1.
    const Case cases[] = {
        {{s("--data-dir"), dir.path(), s("--jobs"), s("3")}, true, 3},
        {{s("--jobs"), s("256")}, true, 256},
        {{}, true, 0},
        {{s("--jobs"), s("0")}, true, -1},
        {{s("--jobs"), s("257")}, true, -1},
        {{s("--jobs"), s("two")}, true, -1},
        {{s("--data-dir"), dir.filePath(s("none"))}, false, 0},
    };
    for (const Case& c : cases) {
        const std::string what = c.arguments.join(u' ').toStdString();
        Demo demo;
        ASSERT_FALSE(demo.parse(c.arguments));
        // Both readers run on every case, so a folder error and a jobs error can appear together.
        const std::optional<QString> folder = demo.call.readDataFolder(demo.data, false);
        const int jobs = demo.call.readJobs(demo.jobs, false);
        demo.flush();
        EXPECT_EQ(folder.has_value(), c.folderRead) << what;
        EXPECT_EQ(jobs, c.jobs) << what;
        const QString noFolder = s("tarvex-cli demo: no folder ") + dir.filePath(s("none")) + s("\n");
        // A missing folder is reported by name on standard error and yields no value.
        EXPECT_EQ(demo.err.contains(noFolder), !c.folderRead) << demo.err.toStdString();
        const QString badJobs = s("tarvex-cli demo: --jobs: a whole number from 1 to 256 expected\n");
        EXPECT_EQ(demo.err.contains(badJobs), c.jobs < 0) << what;
    }
    Demo given;
    ASSERT_FALSE(given.parse({s("--data-dir"), dir.path()}));
    // With true as the second argument, the given folder comes back as QDir's absolute path.
    EXPECT_EQ(given.call.readDataFolder(given.data, true), QDir(dir.path()).absolutePath());
}

// Every command that writes a file refuses, before any work, to write over one it reads.
TEST(CommandCall, EveryCommandRefusesToWriteOverItsInput)
{
    QTemporaryDir dir;
    const QString tsv = test::sourceDir() + s("/data/samples/constantza-tariffs.tsv");
    const QString trf = dir.filePath(s("t.trf"));
    ASSERT_EQ(test::runCli({s("tariffs"), s("import"), tsv, s("--out"), trf}).code, 0);
    const QString call = dir.filePath(s("call.json"));
    // The smallest call file the commands accept as input.
    test::writeBytes(call, R"({"efVesselName": "X"})");
    // The history's SQLite file is an input of the history's commands.
    const QString history = dir.filePath(s("h.sqlite"));
    // list must succeed on this database path before show is asked to write over it.
    ASSERT_EQ(test::runCli({s("history"), s("list"), s("--history-db"), history}).code, 0);
    // Each command names one of its own inputs as --out; the sample TSV is among them, so the
    // refusal has to come before any writing.
    const QStringList commands[] = {
        {s("estimate"), s("--tariffs"), trf, s("--call"), call, s("--out"), call},
        {s("compare"), s("--call"), call, s("--tariffs"), trf, s("--out"), trf},
        {s("tariffs"), s("impact"), trf, trf, s("--calls"), call, s("--out"), call},
        {s("tariffs"), s("import"), tsv, s("--out"), tsv},
        {s("tariffs"), s("export"), trf, s("--out"), trf},
        {s("history"), s("show"), s("1"), s("--history-db"), history, s("--json"), s("--out"), history},
    };
    for (const QStringList& command : commands) {
        const test::CliRun run = test::runCli(command);
        const QString what = command.join(u' ');
        // Writing over an input is a usage error, not a failed run.
        EXPECT_EQ(run.code, cli::ExitUsage) << what.toStdString() << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(s("will not write over its input ")))
            << what.toStdString() << ": " << run.err.toStdString();
        // Nothing reaches standard output because the refusal comes before any work.
        EXPECT_TRUE(run.out.isEmpty()) << what.toStdString();
    }
}

} // namespace
