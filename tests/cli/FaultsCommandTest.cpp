// The command line under faults a user meets: outputs that name inputs, read-only targets, damaged inputs,
// call values that cannot be applied, inputs beyond the limits. (Kills, full disks and racing readers are
// the fault-injection harness's, tests/reliability/faults.sh.)
#include "CliRun.h"
#include "SampleData.h"
#include "TestEnvironment.h"
#include "TestText.h"
#include "common/InputLimits.h"
#include "common/RegionalSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace tarvex;

namespace {

using tarvex::testtext::s;

using test::CliRun;

// Returns the file's bytes, or the sentinel "<missing>" if the file cannot be opened. A missing
// file therefore never compares equal to real content, not even to an empty file.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Keeps only the permission bits plus the setuid, setgid and sticky bits, so a regular file of
// mode 0100640 gives 0640. A failed stat gives 0.
unsigned modeOf(const QString& path)
{
    struct stat status
    {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Gives each test its own copies of the default tariffs, the sample TSV tables, the sample
// scenarios, a call file and an answers file, all in fresh temporary directories. Tests can chmod,
// overwrite or damage them without affecting other tests.
class FaultsCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without the installed default tariffs there is nothing to copy, so the test is skipped
        // rather than failed.
        if (!QFileInfo::exists(defaults + s("/Default.trf")))
            GTEST_SKIP() << "no default data at " << defaults.toStdString();
        samples = calc::test::sampleFolder();
        ASSERT_FALSE(samples.isEmpty());
        calc::test::writeSampleScenarios(samples, data.path());
        // The call file is written from the sample call whose vessel name matches. If several
        // samples match, the last one written wins.
        for (const QJsonObject& c : calc::test::sampleCalls(samples)) {
            if (c.value(s("efVesselName")).toString() == s("Sulina Trader"))
                writeFile(call, QJsonDocument(c).toJson());
        }
        // QFile::copy fails when the target already exists, which holds here only because `work`
        // is a fresh directory.
        ASSERT_TRUE(QFile::copy(defaults + s("/Default.trf"), tariffs));
        ASSERT_TRUE(QFile::copy(samples + s("/constantza-tariffs.tsv"), tsv));
        ASSERT_TRUE(QFile::copy(samples + s("/tugs/T1in.tsv"), tugs));
        writeFile(answers, "Yes\n");
    }

    void writeFile(const QString& path, const QByteArray& bytes) { test::writeBytes(path, bytes); }
    // The member initializers below call this, so `work` must stay declared before `tariffs` and
    // the other paths: members are initialized in declaration order.
    QString file(const char* name) const { return work.filePath(s(name)); }

    // Runs `estimate` on the fixture's tariffs, call and data directory, then appends the caller's
    // extra arguments.
    CliRun estimate(const QStringList& more) const
    {
        return test::runCli(QStringList{s("estimate"), s("--tariffs"), tariffs, s("--call"), call,
                                        s("--data-dir"), data.path()} +
                            more);
    }

    // Fixes the date format to day-month-year for the whole test, which the expected period
    // message in CallValuesThatCannotBeApplied depends on.
    ScopedRegionalSettings regional{test::dayMonthYear()};
    const QString defaults = s(TARVEX_DEFAULTS_DIR);
    QString samples;
    QTemporaryDir data;
    QTemporaryDir work;
    const QString tariffs = file("tariffs.trf");
    const QString call = file("call.json");
    const QString answers = file("answers.txt");
    const QString tsv = file("tariffs.tsv");
    const QString tugs = file("tugs.tsv");
};

} // namespace

// An output that names one of the command's inputs, by any path, is refused before anything is written.
TEST_F(FaultsCommandTest, OutputNamingAnInputIsRefused)
{
    const QString profile = file("profile.vdt");
    writeFile(profile, "any profile");
    const QString link = file("link");
    const QString hard = file("hard");
    const struct
    {
        const char* what;
        // Each argument list contains exactly one "OUT", which the loop below replaces with a path
        // that reaches `input`.
        QStringList arguments; // OUT stands for the output
        QString input;
    } cases[] = {
        {"estimate --out, its tariffs",
         {s("estimate"), s("--tariffs"), tariffs, s("--call"), call, s("--out"), s("OUT")},
         tariffs},
        {"estimate --out, its call",
         {s("estimate"), s("--tariffs"), tariffs, s("--call"), call, s("--out"), s("OUT")},
         call},
        {"estimate --out, its answers",
         {s("estimate"), s("--tariffs"), tariffs, s("--call"), call, s("--answers"), answers, s("--json"),
          s("--out"), s("OUT")},
         answers},
        {"estimate --out, its profile",
         {s("estimate"), s("--tariffs"), tariffs, s("--profile"), profile, s("--format"), s("pdf"),
          s("--out"), s("OUT")},
         profile},
        {"tariffs import, its table", {s("tariffs"), s("import"), tsv, s("--out"), s("OUT")}, tsv},
        {"tariffs export, its file", {s("tariffs"), s("export"), tariffs, s("--out"), s("OUT")}, tariffs},
        {"scenarios import, its table", {s("scenarios"), s("import"), tugs, s("--out"), s("OUT")}, tugs},
    };
    // Both links are removed first because QFile::link and ::link fail when the name already
    // exists from the previous case.
    for (const auto& c : cases) {
        QFile::remove(link);
        QFile::remove(hard);
        ASSERT_TRUE(QFile::link(c.input, link));
        ASSERT_EQ(::link(QFile::encodeName(c.input).constData(), QFile::encodeName(hard).constData()), 0);
        // The input's bytes are captured once, so all three attempts on that input are checked
        // against the same original.
        const QByteArray before = bytesOf(c.input);
        // The same file is offered as the output under three names: its own path, a symbolic link
        // and a hard link. A check that compared path strings would miss the last two.
        for (const QString& out : {c.input, link, hard}) {
            SCOPED_TRACE(std::string(c.what) + " as " + QFileInfo(out).fileName().toStdString());
            QStringList arguments = c.arguments;
            arguments.replace(arguments.indexOf(s("OUT")), out);
            const CliRun run = test::runCli(arguments);
            EXPECT_EQ(run.code, 2);
            EXPECT_TRUE(run.err.contains(s("will not write over its input"))) << run.err.toStdString();
            EXPECT_EQ(bytesOf(c.input), before);
        }
    }
}

// A target without write permission is refused before any work, its content and mode unchanged; the OS
// reason is given. (A target of another user's is the harness's, run as an unprivileged user.)
TEST_F(FaultsCommandTest, ReadOnlyTargetIsRefused)
{
    const struct
    {
        const char* what;
        QStringList arguments;
    } cases[] = {
        {"tariffs import", {s("tariffs"), s("import"), tsv, s("--out"), s("OUT")}},
        {"tariffs export", {s("tariffs"), s("export"), tariffs, s("--out"), s("OUT")}},
        {"scenarios import", {s("scenarios"), s("import"), tugs, s("--out"), s("OUT")}},
        {"estimate --out", {s("estimate"), s("--tariffs"), tariffs, s("--call"), call, s("--out"), s("OUT")}},
        {"estimate --format rtf",
         {s("estimate"), s("--tariffs"), tariffs, s("--call"), call, s("--format"), s("rtf"), s("--out"),
          s("OUT")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The target is removed and rewritten for every case, because the previous case left it at
        // mode 0444 and then reset it.
        const QString target = file("readonly.out");
        QFile::remove(target);
        writeFile(target, "kept");
        // With mode 0444 the write must fail. The message must carry the operating system's
        // reason, "Permission denied".
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0444), 0);
        QStringList arguments = c.arguments;
        arguments.replace(arguments.indexOf(s("OUT")), target);
        const CliRun run = test::runCli(arguments);
        EXPECT_EQ(run.code, 2);
        EXPECT_TRUE(run.err.contains(s("Cannot write \"%1\": Permission denied").arg(target)))
            << run.err.toStdString();
        // Both the content and the mode must be unchanged, so the refusal happens without touching
        // the file at all.
        EXPECT_EQ(bytesOf(target), "kept");
        EXPECT_EQ(modeOf(target), 0444u);
        ::chmod(QFile::encodeName(target).constData(), 0644);
    }
}

// An import replaces its target whole and keeps the target's permissions.
TEST_F(FaultsCommandTest, ImportReplacesTheTargetKeepingItsMode)
{
    // The target starts with foreign content and mode 0640 so the test can tell a full replacement
    // from a merge, and a kept mode from a default one.
    const QString target = file("kept-mode.trf");
    writeFile(target, "an older file, with records of its own");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    const CliRun run = test::runCli({s("tariffs"), s("import"), tsv, s("--out"), target});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(modeOf(target), 0640u);
    // If the old text is gone, the import did not append to or merge into the target.
    EXPECT_FALSE(bytesOf(target).contains("older file"));
    // The replaced file must still read back as a valid data file.
    const CliRun dump = test::runCli({s("datafile"), s("dump"), target});
    EXPECT_EQ(dump.code, 0) << dump.err.toStdString();
}

// A damaged or empty tariffs file is an input error, never an estimate of nothing.
TEST_F(FaultsCommandTest, DamagedTariffsAreInputErrors)
{
    // Each damaged variant is derived from the real tariffs file, so each one stays close to valid
    // input.
    const QByteArray whole = bytesOf(tariffs);
    QByteArray flipped = whole;
    // Flips the lowest bit of the middle byte.
    flipped[flipped.size() / 2] = char(flipped.at(flipped.size() / 2) ^ 0x01);
    QByteArray noise(20000, '\0');
    // The noise is deterministic, so failures can be reproduced: byte 0 is 13, and byte 1 is (7919
    // + 13) % 251 = 151.
    for (qsizetype i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251);
    const struct
    {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"cut short", whole.left(whole.size() / 2)},
        {"cut at a header", whole.left(whole.size() - 10)},
        {"a byte changed", flipped},
        {"random", noise},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString damaged = file("damaged.trf");
        QFile::remove(damaged);
        writeFile(damaged, c.bytes);
        // Each variant is fed both to `estimate` and to `tariffs export`. Both must exit with 2
        // and print nothing on stdout.
        const CliRun run = test::runCli({s("estimate"), s("--tariffs"), damaged, s("--call"), call,
                                         s("--data-dir"), data.path(), s("--json")});
        EXPECT_EQ(run.code, 2);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.contains(s("damaged tariffs file"))) << run.err.toStdString();
        const CliRun exported = test::runCli({s("tariffs"), s("export"), damaged});
        EXPECT_EQ(exported.code, 2);
        EXPECT_TRUE(exported.out.isEmpty());
        // After both reads the damaged file must still hold exactly the bytes written.
        EXPECT_EQ(bytesOf(damaged), c.bytes) << "a reader never mends its input";
    }
}

// A tugs scenario cut short or with one bit flipped is reported, not taken for another scenario.
TEST_F(FaultsCommandTest, DamagedScenarioIsAnInputError)
{
    // Points the call at scenario T2in, which writeSampleScenarios placed in the data directory.
    QJsonObject description = QJsonDocument::fromJson(bytesOf(call)).object();
    description.insert(s("TugsAssistance"), s("T2in"));
    writeFile(call, QJsonDocument(description).toJson());
    const QString scenario = data.filePath(s("T2in.tdt"));
    const QByteArray whole = bytesOf(scenario);
    // A clean run with the intact scenario proves that any later failure comes from the damage and
    // not from the call.
    ASSERT_EQ(estimate({}).code, 0);
    QByteArray flipped = whole;
    // Flips bit 0x02 of the byte one third of the way in, which the checksum is expected to catch.
    flipped[flipped.size() / 3] = char(flipped.at(flipped.size() / 3) ^ 0x02);
    const struct
    {
        const char* what;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"cut short", whole.left(whole.size() - 5), "cut short"},
        {"one bit flipped", flipped, "does not match its checksum"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(scenario, c.bytes);
        const CliRun run = estimate({});
        EXPECT_EQ(run.code, 2);
        // The scenario's name prefix must appear exactly once, so the damage is reported once and
        // not repeated by each reader.
        EXPECT_EQ(run.err.count(s("tugs scenario T2in: ")), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(s(c.reason))) << run.err.toStdString();
    }
}

// What is not a regular file (a pipe here) is refused before it is opened, by every reader: opening a pipe
// would block for ever.
TEST_F(FaultsCommandTest, NonRegularInputsAreRefusedAtOnce)
{
    // Opening a FIFO for reading blocks until a writer appears, so a reader that opened it before
    // checking the file type would hang the test.
    const QString fifo = file("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The pipe is offered in each input role: tariffs, call, profile, an export source, both
    // import sources and a dump.
    const QList<QStringList> cases = {
        {s("estimate"), s("--tariffs"), fifo, s("--call"), call, s("--data-dir"), data.path()},
        {s("estimate"), s("--tariffs"), tariffs, s("--call"), fifo, s("--data-dir"), data.path()},
        {s("estimate"), s("--tariffs"), tariffs, s("--profile"), fifo, s("--data-dir"), data.path()},
        {s("tariffs"), s("export"), fifo},
        {s("tariffs"), s("import"), fifo, s("--out"), file("out.trf")},
        {s("scenarios"), s("import"), fifo, s("--out"), file("out.tdt")},
        {s("datafile"), s("dump"), fifo},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const CliRun run = test::runCli(arguments);
        EXPECT_EQ(run.code, 2);
        EXPECT_TRUE(run.out.isEmpty());
        // The error message must name the pipe's path.
        EXPECT_TRUE(run.err.contains(fifo)) << run.err.toStdString();
    }
}

// Every call value that cannot be applied is an input error reported once, with the value as given; the
// wizard's own message about a bad period does not repeat at every particular.
TEST_F(FaultsCommandTest, CallValuesThatCannotBeApplied)
{
    // Each case overwrites top-level keys of the sample call and lists the messages expected for
    // it. Numbers appear as the JSON writer renders them, so 1e300 shows as 1e+300 and a missing
    // value shows as null.
    const struct
    {
        const char* what;
        QByteArray json;
        QStringList problems;
    } cases[] = {
        {"period",
         R"({"efCallPeriod": "garbage"})",
         {s(R"(efCallPeriod: "garbage" is not a period in this machine's date format, DD.MM.YYYY - DD.MM.YYYY)")}},
        {"tug rows",
         R"({"xsgTugs": [[1e300, -5, "x", null]], "xsgTugs2": [[1, 2], 3]})",
         {s("xsgTugs: row 1: Hours: 1e+300 is not a number from 0 to 999999999"),
          s("xsgTugs: row 1: Minutes: -5 is not a number from 0 to 999999999"),
          s(R"(xsgTugs: row 1: HP: "x" is not a number from 0 to 999999999)"),
          s("xsgTugs: row 1: Lines: null is not a whole number from 0 to 999999999"),
          s("xsgTugs2: row 1: four numbers (hours, minutes, HP, lines) expected, not [1,2]"),
          s("xsgTugs2: row 2: four numbers (hours, minutes, HP, lines) expected, not 3")}},
        {"value types",
         R"({"efVesselName": 5, "cbfBowThruster": "yes", "cbfApply_PA": 1, "ticks": {"flcbUO_PA": "PA10"}})",
         {s("efVesselName: a text expected, not 5"),
          s(R"(cbfBowThruster: true or false expected, not "yes")"),
          s("cbfApply_PA: true or false expected, not 1"),
          s(R"(flcbUO_PA: a list of tariff codes expected, not "PA10")")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QJsonObject description = QJsonDocument::fromJson(bytesOf(call)).object();
        const QJsonObject changes = QJsonDocument::fromJson(c.json).object();
        // insert() replaces only the listed keys, so the rest of the call stays valid and can
        // still be estimated.
        for (auto it = changes.begin(); it != changes.end(); ++it)
            description.insert(it.key(), it.value());
        const QString path = file("changed.json");
        writeFile(path, QJsonDocument(description).toJson());
        const CliRun run = test::runCli(
            {s("estimate"), s("--tariffs"), tariffs, s("--call"), path, s("--data-dir"), data.path()});
        EXPECT_EQ(run.code, 2);
        // Invalid values make the command exit with 2 but do not stop it: the remaining fees are
        // still estimated.
        EXPECT_FALSE(run.out.isEmpty()) << "the rest is still estimated";
        for (const QString& problem : c.problems)
            EXPECT_EQ(run.err.count(problem), 1) << problem.toStdString() << "\n" << run.err.toStdString();
        // A bad period must produce only the one message above, not the wizard's per-field period
        // error.
        EXPECT_FALSE(run.err.contains(s("You have errors in the period"))) << run.err.toStdString();
    }
}

// Inputs beyond the stated limits are refused with a message before they are taken in.
TEST_F(FaultsCommandTest, InputsBeyondTheLimitsAreRefused)
{
    // The table has a header followed by InputLimits::GridRows data rows, which the importer must
    // refuse as too many rows.
    const QString rows = file("rows.tsv");
    writeFile(rows,
              "Hours\tMinutes\tHP\tLines\n" + QByteArray("1\t60\t1200\t1\n").repeated(InputLimits::GridRows));
    const QString wide = file("wide.tsv");
    // A single data row with 500 001 cells, which must be refused because a row should hold four
    // whole numbers.
    writeFile(wide, "Hours\tMinutes\tHP\tLines\n" + QByteArray("1\t").repeated(500000) + "1\n");
    const QString script = file("huge.spt");
    // One byte over InputLimits::ScriptBytes.
    writeFile(script, QByteArray(InputLimits::ScriptBytes + 1, ' '));
    const QString tugsCall = file("tugs.json");
    QJsonArray tugRows;
    // The same row limit, applied through a call's `xsgTugs` array instead of a table file.
    for (qint64 i = 0; i < InputLimits::GridRows; ++i)
        tugRows.append(QJsonArray{1, 0, 1200, 1});
    writeFile(tugsCall, QJsonDocument(QJsonObject{{s("xsgTugs"), tugRows}}).toJson(QJsonDocument::Compact));
    const struct
    {
        const char* what;
        QStringList arguments;
        int code;
        const char* message;
    } cases[] = {
        {"tug rows",
         {s("scenarios"), s("import"), rows, s("--out"), file("x.tdt")},
         2,
         "more than 99999 rows"},
        {"a row of many cells",
         {s("scenarios"), s("import"), wide, s("--out"), file("x.tdt")},
         2,
         "four whole numbers"},
        {"tug rows to a script",
         {s("script"), s("run"), samples + s("/scripts/TM40.spt"), s("--tugs"), rows},
         2,
         "more than 99999 rows"},
        {"a script", {s("script"), s("run"), script}, 2, "larger than 1 MB, the limit for a script"},
        {"tug rows of a call",
         {s("estimate"), s("--tariffs"), tariffs, s("--call"), tugsCall, s("--data-dir"), data.path()},
         2,
         "xsgTugs: more than 99999 rows"},
    };
    for (const auto& c : cases) {
        const CliRun run = test::runCli(c.arguments);
        EXPECT_EQ(run.code, c.code) << c.what;
        EXPECT_TRUE(run.err.contains(s(c.message))) << c.what << ": " << run.err.left(500).toStdString();
    }
    // Neither refused import may leave its `x.tdt` target behind.
    EXPECT_FALSE(QFile::exists(file("x.tdt")));
}
