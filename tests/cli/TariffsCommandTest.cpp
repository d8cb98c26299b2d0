/*
 * Exercises the tariffs command. Import turns a 10-column TSV and a scripts folder into a .trf
 * file, export writes it back as TSV or JSON, and check runs the record editor's row checks over a
 * file. Import must reproduce the sample byte for byte, and must refuse bad headers, unknown
 * sections, wrong field counts and binary scripts without writing output. One test builds a .trf
 * in-process through TariffsBook under other regional settings, then exports it to see how stored
 * dates are converted.
 */
#include "CliRun.h"
#include "TestEnvironment.h"
#include "TestText.h"
#include "common/RegionalSettings.h"
#include "common/ScriptedPrompt.h"
#include "tariffs/TariffsBook.h"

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

using test::CliRun;

CliRun runTool(const QStringList& arguments)
{
    return test::runCli(arguments);
}

// Empty on open failure, so a comparison against expected bytes fails.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes)
{
    test::writeBytes(path, bytes);
}

QString samples()
{
    return test::sourceDir() + s("/data/samples");
}

// Ten tab-separated titles; every import file here starts with them, and export writes them back
// first.
const QByteArray kHeader = "Section\tCode\tValidity\tOperations or Cargoes\tVessel type\tTariff\t"
                           "Charge base, Not less\tTonnage Range\tLOA Range\tRemark\n";

} // namespace

TEST(TariffsCommand, ImportThenExportGivesTheSampleBackByteForByte)
{
    QTemporaryDir dir;
    const QString trf = dir.filePath(s("Default.trf"));
    const QString tsv = samples() + s("/constantza-tariffs.tsv");
    ASSERT_EQ(
        runTool({s("tariffs"), s("import"), tsv, s("--scripts"), samples() + s("/scripts"), s("--out"), trf})
            .code,
        0);

    const CliRun exported = runTool({s("tariffs"), s("export"), trf});
    EXPECT_EQ(exported.code, 0) << exported.err.toStdString();
    // Standard output, the --out file and the sample must all be equal, so no byte of the imported
    // file is changed on the way back.
    EXPECT_EQ(exported.out.toUtf8(), bytesOf(tsv));

    const QString copy = dir.filePath(s("out.tsv"));
    EXPECT_EQ(runTool({s("tariffs"), s("export"), trf, s("--out"), copy}).code, 0);
    EXPECT_EQ(bytesOf(copy), bytesOf(tsv));

    const CliRun json = runTool({s("tariffs"), s("export"), trf, s("--format"), s("json")});
    ASSERT_EQ(json.code, 0);
    const QJsonObject root = QJsonDocument::fromJson(json.out.toUtf8()).object();
    int rows = 0;
    // Sums the rows of every section in the JSON form: 125 for this sample, which also holds two
    // scripts, the second TM40 with its CRLF line ends kept.
    for (const QJsonValue section : root.value(s("sections")).toArray())
        rows += static_cast<int>(section.toObject().value(s("rows")).toArray().size());
    EXPECT_EQ(rows, 125);
    const QJsonArray scripts = root.value(s("scripts")).toArray();
    ASSERT_EQ(scripts.size(), 2);
    EXPECT_EQ(scripts.at(1).toObject().value(s("name")).toString(), s("TM40"));
    EXPECT_TRUE(scripts.at(1).toObject().value(s("source")).toString().startsWith(s("program TM40;\r\n")));
    EXPECT_EQ(root.value(s("subject")).toObject().value(s("name")).toString(), s("Constantza"));
}

TEST(TariffsCommand, ExportConvertsStoredDatesWithoutTouchingTheFile)
{
    QTemporaryDir dir;
    const QString trf = dir.filePath(s("Other.trf"));
    {
        RegionalSettings other = RegionalSettings::machine();
        other.shortDateFormat = s("M/d/yy");
        other.dateSeparator = QLatin1Char('/');
        const ScopedRegionalSettings scoped(other);
        ScriptedPrompt prompt;
        tariffs::TariffsBook book(prompt);
        TXStringGrid& quay = book.sectionGrid(1);
        quay.setRowCount(3);
        // Row 0 of the Quay grid gets the same ten captions as section 0, column by column.
        for (int c = 0; c < 10; ++c)
            quay.setCells(c, 0, book.sectionGrid(0).Column(c).DsgnTimeCaption);
        quay.setCells(1, 1, s("Q10"));
        // Read as M/d/yy, 2/1/05 is 1 February 2005, which export writes as 01.02.2005; 2/30/05 is
        // no date, so Q11's validity is written as stored.
        quay.setCells(2, 1, s("2/1/05 - 12/31/05"));
        quay.setCells(1, 2, s("Q11"));
        quay.setCells(2, 2, s("2/30/05 - 12/31/05"));
        book.setCurrentTariffsPath(trf);
        book.setForceSave(true);
        ASSERT_TRUE(book.SaveTariffsFile());
    }
    const QByteArray before = bytesOf(trf);
    const CliRun run = runTool({s("tariffs"), s("export"), trf});
    // Export only reads the file; its bytes are the same afterwards.
    EXPECT_EQ(bytesOf(trf), before);
    EXPECT_EQ(run.out.toUtf8(), kHeader + "Quay\tQ10\t01.02.2005 - 31.12.2005\t\t\t\t\t\t\t\n"
                                          "Quay\tQ11\t2/30/05 - 12/31/05\t\t\t\t\t\t\t\n");
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
}

TEST(TariffsCommand, RefusesBadInput)
{
    QTemporaryDir dir;
    const QString tsv = dir.filePath(s("in.tsv"));
    const QString trf = dir.filePath(s("out.trf"));
    struct Case
    {
        QByteArray tsv;
        const char* error;
    };
    const Case cases[] = {
        {"Code\tSection\n", "line 1: the header must be"},
        {kHeader + "Docks\tD1\t\t\t\t\t\t\t\t\n", "line 2: unknown section \"Docks\""},
        {kHeader + "Quay\tQ1\t\n", "line 2: 3 fields, 10 expected"},
    };
    for (const Case& c : cases) {
        write(tsv, c.tsv);
        const CliRun run = runTool({s("tariffs"), s("import"), tsv, s("--out"), trf});
        EXPECT_EQ(run.code, 2);
        EXPECT_TRUE(run.err.contains(s(c.error))) << run.err.toStdString();
        // A refused import leaves no .trf behind.
        EXPECT_FALSE(QFile::exists(trf));
    }
    write(tsv, kHeader);
    EXPECT_EQ(runTool({s("tariffs"), s("import"), tsv}).code, 2); // no --out
    EXPECT_EQ(
        runTool({s("tariffs"), s("import"), tsv, s("--scripts"), dir.filePath(s("none")), s("--out"), trf})
            .code,
        2);
    // A script file that is not text is named, and nothing is written.
    const QString scripts = dir.filePath(s("scripts"));
    ASSERT_TRUE(QDir().mkpath(scripts));
    // The literal is split after \x7f because a hex escape takes every following hex digit, and E
    // would join it; the NUL is appended separately because a QByteArray built from a C string
    // stops at the first NUL.
    QByteArray elf("program PU30;\r\n\x7f"
                   "ELF\x02\x01\x01");
    elf.append('\0');
    elf.append("binary");
    write(scripts + s("/PU30.spt"), elf);
    const CliRun binary = runTool({s("tariffs"), s("import"), tsv, s("--scripts"), scripts, s("--out"), trf});
    EXPECT_EQ(binary.code, 2);
    EXPECT_TRUE(binary.err.contains(s("PU30.spt: binary data, not a script"))) << binary.err.toStdString();
    EXPECT_FALSE(QFile::exists(trf));
    // A header-only file with no scripts folder imports with exit code 0, giving the .trf used by
    // the export refusals that follow.
    EXPECT_EQ(runTool({s("tariffs"), s("import"), tsv, s("--out"), trf}).code, 0);
    // Exporting onto the input file itself is refused, as are an unknown format and a missing
    // input, which is not created.
    EXPECT_EQ(runTool({s("tariffs"), s("export"), trf, s("--out"), trf}).code, 2);
    EXPECT_EQ(runTool({s("tariffs"), s("export"), trf, s("--format"), s("xml")}).code, 2);
    EXPECT_EQ(runTool({s("tariffs"), s("export"), dir.filePath(s("missing.trf"))}).code, 2);
    EXPECT_FALSE(QFile::exists(dir.filePath(s("missing.trf"))));
    EXPECT_EQ(runTool({s("tariffs"), s("frobnicate")}).code, 2);
}

// The record editor's checks over a whole file: 0 clean, 1 problems listed, 2 unreadable.
TEST(TariffsCommand, ChecksEveryRowOfAFile)
{
    QTemporaryDir dir;
    // Writes the header plus the given rows, imports them and returns the .trf path; a failed
    // import is reported, but the path is returned anyway.
    const auto imported = [&](const char* name, const QByteArray& rows) {
        const QString tsv = dir.filePath(s(name) + s(".tsv"));
        const QString trf = dir.filePath(s(name) + s(".trf"));
        write(tsv, kHeader + rows);
        EXPECT_EQ(runTool({s("tariffs"), s("import"), tsv, s("--out"), trf}).code, 0);
        return trf;
    };
    const QString clean =
        imported("clean", "Quay\tQ1\t01.01.2026 - 31.12.2026\tDues\t\t0.5*gt\tEUR/gtu, 100\t\t\tAC\n");
    // These rows must yield three problems in order: Q1's Tariff, then Tonnage Range, then Script,
    // for the SCRIPT tariff with no stored script.
    const QString bad = imported("bad", "Quay\tQ1\t\tDues\t\t0.5gt\tEUR/gtu\t\t\t\n"
                                        "Tugs and Mooring\tTM1\t\tTowage\t\tSCRIPT\tEUR/tug\tGT: 5\t\t\n");

    // With --currency EUR the clean row passes: exit 0 and nothing printed.
    const CliRun ok = runTool({s("tariffs"), s("check"), clean, s("--currency"), s("EUR")});
    EXPECT_EQ(ok.code, 0) << ok.out.toStdString() << ok.err.toStdString();
    EXPECT_EQ(ok.out, QString());
    // The settings' currency (Euro) does not name EUR.
    const CliRun settingsCurrency = runTool({s("tariffs"), s("check"), clean});
    EXPECT_EQ(settingsCurrency.code, 1);
    // Without it, the charge base "EUR/gtu, 100" gives one problem line: section, row, code, field
    // and message, separated by commas.
    EXPECT_EQ(settingsCurrency.out,
              s("Quay, row 1, Q1, Charge base, Not less: unrecognised or repeated charge base parts\n"));

    const CliRun json = runTool({s("tariffs"), s("check"), bad, s("--currency"), s("EUR"), s("--json")});
    EXPECT_EQ(json.code, 1);
    const QJsonArray problems =
        QJsonDocument::fromJson(json.out.toUtf8()).object().value(s("problems")).toArray();
    ASSERT_EQ(problems.size(), 3) << json.out.toStdString();
    const QJsonObject first = problems.at(0).toObject();
    EXPECT_EQ(first.value(s("section")).toString(), s("Quay"));
    EXPECT_EQ(first.value(s("row")).toInt(), 1);
    EXPECT_EQ(first.value(s("code")).toString(), s("Q1"));
    EXPECT_EQ(first.value(s("field")).toString(), s("Tariff"));
    EXPECT_EQ(problems.at(1).toObject().value(s("field")).toString(), s("Tonnage Range"));
    EXPECT_EQ(problems.at(2).toObject().value(s("field")).toString(), s("Script"));
    EXPECT_EQ(problems.at(2).toObject().value(s("message")).toString(),
              s("no script is stored under this code"));

    write(dir.filePath(s("text.trf")), "not a tariffs file\n");
    // A missing file and a text file both exit with 2 and name the file on standard error.
    for (const QString& unreadable : {dir.filePath(s("missing.trf")), dir.filePath(s("text.trf"))}) {
        const CliRun run = runTool({s("tariffs"), s("check"), unreadable});
        EXPECT_EQ(run.code, 2) << unreadable.toStdString();
        EXPECT_TRUE(run.err.contains(unreadable)) << run.err.toStdString();
    }
    // check with no file is a usage error.
    EXPECT_EQ(runTool({s("tariffs"), s("check")}).code, 2);
}
