#include "CliRun.h"
#include "TestEnvironment.h"
#include "TestText.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvex;

namespace {

using tarvex::testtext::s;

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty; the tests use this to compare a file before and
    // after a run and to confirm an output was written.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString samples()
{
    return test::sourceDir() + s("/data/samples");
}

// The sample tariffs as a tariffs file in a temporary folder.
class TariffsFindCommand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed import stops the test here, so later failures are not blamed on find.
        ASSERT_EQ(test::runCli({s("tariffs"), s("import"), samples() + s("/constantza-tariffs.tsv"),
                                s("--scripts"), samples() + s("/scripts"), s("--out"), trf})
                      .code,
                  0);
    }

    test::CliRun find(const QStringList& arguments)
    {
        // The fixture's file always comes first, so each test passes only the pattern and options.
        return test::runCli(QStringList{s("tariffs"), s("find"), trf} + arguments);
    }

    QJsonArray matches(const QStringList& arguments)
    {
        const test::CliRun run = find(arguments + QStringList{s("--json")});
        // Output that is not JSON gives an empty array, so a broken run fails the size checks
        // instead of crashing.
        return QJsonDocument::fromJson(run.out.toUtf8()).object().value(s("matches")).toArray();
    }

    // dir is declared before trf because members are built in declaration order, and trf's
    // initializer asks dir for a path.
    QTemporaryDir dir;
    QString trf = dir.filePath(s("Default.trf"));
};

} // namespace

TEST_F(TariffsFindCommand, ListsEveryMatchInTheDialogsOrder)
{
    const test::CliRun run = find({s("day")});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    // Empty pieces are skipped, so a trailing newline does not count as a match.
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Matching ignores letter case by default: "day" finds 41 cells, while "Day" with --case finds
    // only 1 (see the next test).
    ASSERT_EQ(lines.size(), 41);
    EXPECT_EQ(lines.at(0), s("Quay\t1\tQ10\tOperations or Cargoes\tQuay dues 2026, per GT per day"));
    EXPECT_EQ(lines.at(1), s("Quay\t1\tQ10\tCharge base, Not less\tEuro/gtu/day"));

    const QJsonArray json = matches({s("day")});
    ASSERT_EQ(json.size(), 41);
    // Index 1 is the same match as the second text line, so the JSON fields are checked against
    // that line's five columns.
    const QJsonObject first = json.at(1).toObject();
    EXPECT_EQ(first.value(s("section")).toString(), s("Quay"));
    EXPECT_EQ(first.value(s("tag")).toInt(), 1);
    EXPECT_EQ(first.value(s("row")).toInt(), 1);
    EXPECT_EQ(first.value(s("code")).toString(), s("Q10"));
    EXPECT_EQ(first.value(s("column")).toString(), s("Charge base, Not less"));
    EXPECT_EQ(first.value(s("text")).toString(), s("Euro/gtu/day"));
}

TEST_F(TariffsFindCommand, TheOptionsChooseWhatMatches)
{
    struct Case
    {
        QStringList arguments;
        int matches;
    };
    // Each case is run with --json and counts matches. --whole keeps 31 of the 41 "day" cells.
    // Column lists add up: column 3 alone would give 25, column 6 gives 14, and "3,6" gives 39. A
    // section can be chosen by number or by name in any case ("1" and "quay" both give 10).
    const Case cases[] = {
        {{s("Day"), s("--case")}, 1},
        // A word is bounded by any character that is not a letter or a digit: "Euro/gtu/day, 15",
        // "0.012*GT", "(MARPOL waste)".
        {{s("day"), s("--whole")}, 31},
        {{s("gt"), s("--whole")}, 73},
        {{s("marpol"), s("--whole")}, 3},
        {{s("day"), s("--columns"), s("6")}, 14},
        {{s("day"), s("--columns"), s("3,6")}, 25 + 14},
        {{s("day"), s("--section"), s("1")}, 10},
        {{s("day"), s("--section"), s("quay")}, 10},
        {{s("TM40"), s("--columns"), s("1")}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matches(c.arguments).size(), c.matches) << c.arguments.join(QLatin1Char(' ')).toStdString();

    const test::CliRun none = find({s("reefer")});
    // No match gives exit code 1 and no output, not an error.
    EXPECT_EQ(none.code, 1);
    EXPECT_TRUE(none.out.isEmpty());
}

TEST_F(TariffsFindCommand, ReplacesEveryMatchIntoANewFile)
{
    const QByteArray before = bytesOf(trf);
    const QString out = dir.filePath(s("Replaced.trf"));
    // The replacement goes to a separate file given by --out; the 14 matching cells are still
    // listed on stdout.
    const test::CliRun run = find({s("/day"), s("--replace"), s("/month"), s("--out"), out});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 14) << "the matches are listed";
    // The count of replaced cells goes to stderr, so stdout holds only the list of matches.
    EXPECT_TRUE(run.err.contains(s("replaced 14 cells")));
    EXPECT_EQ(bytesOf(trf), before) << "the file read is left alone";

    const test::CliRun exported = test::runCli({s("tariffs"), s("export"), out});
    ASSERT_EQ(exported.code, 0) << exported.err.toStdString();
    EXPECT_FALSE(exported.out.contains(s("/day")));
    // 16 in all: the 2 "/month" texts the samples already held plus the 14 replaced "/day" cells.
    EXPECT_EQ(exported.out.count(s("/month")), 2 + 14); // two were there already
    // The Q10 row still exports its date range in the same form, so rewriting the file keeps cells
    // that were not matched as they were.
    EXPECT_TRUE(exported.out.contains(s("Quay\tQ10\t01.01.2026 - 31.12.2026\t"))) << "dates as they were";

    // A script tariff's new code takes its script along, in place.
    const test::CliRun renamed =
        find({s("TM40"), s("--columns"), s("1"), s("--replace"), s("TM41"), s("--in-place")});
    // --in-place writes back into the file it read; the renamed code must carry its script with
    // it.
    EXPECT_EQ(renamed.code, 0) << renamed.err.toStdString();
    const QJsonObject json =
        QJsonDocument::fromJson(
            test::runCli({s("tariffs"), s("export"), trf, s("--format"), s("json")}).out.toUtf8())
            .object();
    // The script is picked by position, so this depends on the order in which the export lists the
    // sample scripts.
    const QJsonObject script = json.value(s("scripts")).toArray().at(1).toObject();
    EXPECT_EQ(script.value(s("name")).toString(), s("TM41"));
    // The script's own text is renamed too: its source begins with the new program name.
    EXPECT_TRUE(script.value(s("source")).toString().startsWith(s("program TM41;")));
}

TEST_F(TariffsFindCommand, RefusesWhatItCannotDo)
{
    const QString out = dir.filePath(s("Out.trf"));
    // Refused in turn: a replace with neither --out nor --in-place, --out naming the input file,
    // --out together with --in-place, --out without --replace, column 0 (columns count from 1), a
    // column that is not a number, a section number or a section name the file lacks, and an extra
    // argument.
    const QStringList refused[] = {
        {s("day"), s("--replace"), s("night")},
        {s("day"), s("--replace"), s("night"), s("--out"), trf},
        {s("day"), s("--replace"), s("night"), s("--out"), out, s("--in-place")},
        {s("day"), s("--out"), out},
        {s("day"), s("--columns"), s("0")},
        {s("day"), s("--columns"), s("3,x")},
        {s("day"), s("--section"), s("9")},
        {s("day"), s("--section"), s("Docks")},
        {s("day"), s("extra")},
    };
    const QByteArray before = bytesOf(trf);
    for (const QStringList& arguments : refused) {
        const test::CliRun run = find(arguments);
        EXPECT_EQ(run.code, 2) << arguments.join(QLatin1Char(' ')).toStdString();
        // Every refusal must explain itself on stderr as well as exit with 2.
        EXPECT_FALSE(run.err.isEmpty());
    }
    // Refused runs write nothing: the input file is unchanged and no output file appears.
    EXPECT_EQ(bytesOf(trf), before);
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_EQ(test::runCli({s("tariffs"), s("find"), dir.filePath(s("None.trf")), s("day")}).code, 2);
}
