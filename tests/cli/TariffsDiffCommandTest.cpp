/*
 * Drives the "tariffs diff" command end to end. Each test writes tariff rows as TSV into a
 * temporary folder and imports them with "tariffs import" into a tariffs file. It then diffs two
 * such files and checks the exit code and the output. The exit code carries the verdict: 0 for the
 * same tariffs with nothing printed, 1 when something differs, and 2 when a file cannot be read or
 * an argument is missing. Text output is checked by substring, and JSON output by its "changed",
 * "added", "removed" and "scripts" arrays.
 */
#include "CliRun.h"
#include "TestEnvironment.h"
#include "TestText.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvex;

namespace {

using tarvex::testtext::s;

QString samples()
{
    // Sample files are read from the source tree; only the tests' own outputs go to temporary
    // folders.
    return test::sourceDir() + s("/data/samples");
}

QByteArray sampleTsv()
{
    QFile file(samples() + s("/constantza-tariffs.tsv"));
    // An unreadable sample gives an empty array rather than an error, so callers that depend on
    // the rows assert it is not empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Imports `tsv` (with the sample scripts from `scripts`) as a tariffs file in `dir`.
QString importAs(const QTemporaryDir& dir, const QString& name, const QByteArray& tsv,
                 const QString& scripts = samples() + s("/scripts"))
{
    // The TSV and its imported .trf share a base name inside one temporary folder, so imports
    // under different names ("old", "new", "reordered") do not overwrite each other.
    const QString source = dir.filePath(name + s(".tsv"));
    test::writeBytes(source, tsv);
    const QString trf = dir.filePath(name + s(".trf"));
    const test::CliRun run =
        test::runCli({s("tariffs"), s("import"), source, s("--scripts"), scripts, s("--out"), trf});
    // EXPECT rather than ASSERT, because gtest's fatal assertions only work in functions returning
    // void; a failed import is reported, and the path is still returned, so the later diff sees an
    // unreadable file.
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    return trf;
}

} // namespace

TEST(TariffsDiffCommand, ExitCodeTellsSameDifferentOrUnreadable)
{
    QTemporaryDir dir;
    const QByteArray tsv = sampleTsv();
    // Without this, a missing sample would import two empty files and the "same" check would pass
    // for the wrong reason.
    ASSERT_FALSE(tsv.isEmpty());
    const QString older = importAs(dir, s("old"), tsv);
    // The same rows in another order are the same tariffs.
    QList<QByteArray> lines = tsv.split('\n');
    // Swaps the second and fourth lines and leaves the first one in place; a diff matching rows by
    // position rather than by key would report changes here.
    std::swap(lines[1], lines[3]);
    const QString reordered = importAs(dir, s("reordered"), lines.join('\n'));
    const test::CliRun same = test::runCli({s("tariffs"), s("diff"), older, reordered});
    EXPECT_EQ(same.code, 0) << same.out.toStdString() << same.err.toStdString();
    EXPECT_TRUE(same.out.isEmpty());

    QByteArray raised = tsv;
    // Searching with the tabs around it finds the PA10 code cell, not text that merely contains
    // PA10; the rate is then searched from there, so the first "0.26" after that cell is replaced.
    const qsizetype at = raised.indexOf("\tPA10\t");
    ASSERT_GE(at, 0);
    const qsizetype rateAt = raised.indexOf("0.26", at);
    // Four bytes "0.26" become "0.286", a 10 % rise (0.26 x 1.1 = 0.286); the file grows by one
    // byte.
    raised.replace(rateAt, 4, "0.286");
    const QString newer = importAs(dir, s("new"), raised);
    const test::CliRun text = test::runCli({s("tariffs"), s("diff"), older, newer});
    EXPECT_EQ(text.code, 1);
    EXPECT_TRUE(text.out.contains(s("Tariff: 0.26")) && text.out.contains(s("0.286")))
        << text.out.toStdString();

    const test::CliRun json = test::runCli({s("tariffs"), s("diff"), older, newer, s("--json")});
    EXPECT_EQ(json.code, 1);
    const QJsonObject root = QJsonDocument::fromJson(json.out.toUtf8()).object();
    const QJsonArray changed = root.value(s("changed")).toArray();
    // Only the edited cell differs, so exactly one changed row is expected, identified by section
    // and code.
    ASSERT_EQ(changed.size(), 1) << json.out.toStdString();
    EXPECT_EQ(changed.at(0).toObject().value(s("section")).toString(), s("Port Access"));
    EXPECT_EQ(changed.at(0).toObject().value(s("code")).toString(), s("PA10"));
    const QJsonObject tariff =
        changed.at(0).toObject().value(s("fields")).toObject().value(s("Tariff")).toObject();
    EXPECT_EQ(tariff.value(s("new")).toString(), s("0.286"));
    // A single cell edit must not show up as an added or removed row or as a script change.
    for (const char* key : {"added", "removed", "scripts"})
        EXPECT_TRUE(root.value(s(key)).toArray().isEmpty()) << key;

    const QString garbage = dir.filePath(s("garbage.trf"));
    test::writeBytes(garbage, "not a tariffs file");
    // Exit code 2 for content that is not a tariffs file, for a file that does not exist, and for
    // a diff given only one file.
    EXPECT_EQ(test::runCli({s("tariffs"), s("diff"), older, garbage}).code, 2);
    EXPECT_EQ(test::runCli({s("tariffs"), s("diff"), dir.filePath(s("missing.trf")), older}).code, 2);
    EXPECT_EQ(test::runCli({s("tariffs"), s("diff"), older}).code, 2);
}

TEST(TariffsDiffCommand, ListsTheChangedLinesOfAScript)
{
    QTemporaryDir dir;
    const QString older = importAs(dir, s("old"), sampleTsv());
    QDir().mkpath(dir.filePath(s("scripts")));
    for (const char* name : {"PU30.spt", "TM40.spt"})
        QFile::copy(samples() + s("/scripts/") + s(name), dir.filePath(s("scripts/")) + s(name));
    QFile pu30(dir.filePath(s("scripts/PU30.spt")));
    ASSERT_TRUE(pu30.open(QIODevice::ReadWrite));
    QByteArray script = pu30.readAll();
    const qsizetype at = script.indexOf("52");
    ASSERT_GE(at, 0);
    script.replace(at, 2, "57");
    pu30.resize(0);
    pu30.write(script);
    pu30.close();
    const QString newer = importAs(dir, s("new"), sampleTsv(), dir.filePath(s("scripts")));

    const test::CliRun json = test::runCli({s("tariffs"), s("diff"), older, newer, s("--json")});
    EXPECT_EQ(json.code, 1) << json.err.toStdString();
    const QJsonObject root = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_TRUE(root.value(s("changed")).toArray().isEmpty());
    const QJsonArray scripts = root.value(s("scripts")).toArray();
    ASSERT_EQ(scripts.size(), 1);
    EXPECT_EQ(scripts.at(0).toObject().value(s("code")).toString(), s("PU30"));
    const QJsonArray lines = scripts.at(0).toObject().value(s("lines")).toArray();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.at(0).toObject().value(s("text")).toString().contains(s("52")));
    EXPECT_TRUE(lines.at(1).toObject().value(s("text")).toString().contains(s("57")));
}
