/*
 * Tests the CLI's `datafile dump` command against a small data file that each fixture builds. The
 * file holds one string record and a two-by-two string grid, saved through the datafile, which the
 * dump then lists as three records. The tests check the plain listing, the JSON form of a damaged
 * file, and the exit codes. A whole file exits with 0, a damaged or empty file with 1, and an
 * unreadable file or bad usage with 2 and nothing on stdout.
 */
#include "CliRun.h"
#include "datafile/TXSGDatafile.h"
#include "datafile/TXStringGrid.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvex;

namespace {

using test::CliRun;
using test::runCli;

struct DatafileCommand : ::testing::Test
{
    QTemporaryDir dir;
    // The file sits inside the temporary directory, so it is removed along with the fixture.
    QString path = dir.filePath(QStringLiteral("tariffs.trf"));

    DatafileCommand()
    {
        TXSGDatafile datafile;
        datafile.setFileName(path);
        datafile.WriteString(QStringLiteral("Tariffs"), QStringLiteral("Subject"),
                             QStringLiteral("Constantza"));
        TXStringGrid grid(QStringLiteral("xsgQuay"));
        grid.setColCount(2);
        grid.setRowCount(2);
        // setCells takes the column first, then the row: "Q10" lands in row 1, column 0, and cell
        // (1, 1) stays empty.
        grid.setCells(0, 0, QStringLiteral("Code"));
        grid.setCells(1, 0, QStringLiteral("Tariff"));
        grid.setCells(0, 1, QStringLiteral("Q10"));
        grid.setDatafile(&datafile);
        // The grid is written as two records: its cells under the grid's name, then a CRC record
        // keyed "CRC_" plus that name.
        EXPECT_TRUE(grid.SaveToDatafile());
    }
};

} // namespace

TEST_F(DatafileCommand, DumpsRecordsInFileOrderWithGridsDecoded)
{
    const CliRun run = runCli({QStringLiteral("datafile"), QStringLiteral("dump"), path});
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(run.err.isEmpty());
    // Size 11 is the ten letters of "Constantza" plus the terminating zero shown at the end of the
    // hex.
    EXPECT_TRUE(run.out.contains(QStringLiteral("[0] section \"Tariffs\" key \"Subject\" size 11\n"
                                                "  text: Constantza\n"
                                                "  hex: 43 6f 6e 73 74 61 6e 74 7a 61 00\n")))
        << run.out.toStdString();
    // Size 21 is "Code\tTariff\t\r\n" (14 bytes) plus "Q10\t\t\r\n" (7 bytes): each row ends in a
    // tab and CRLF, even when its last cell is empty.
    EXPECT_TRUE(run.out.contains(QStringLiteral("[1] section \"XStringGrids_v2.6\" key \"xsgQuay\" size 21\n"
                                                "  text: Code\\tTariff\\t\\r\\nQ10\\t\\t\\r\\n\n")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("  grid: 2 rows, CRC ok")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("    row 1: \"Q10\" | \"\"\n")));
    EXPECT_TRUE(
        run.out.contains(QStringLiteral("[2] section \"XStringGrids_v2.6\" key \"CRC_xsgQuay\" size 4")));
    EXPECT_TRUE(run.out.endsWith(QStringLiteral("\ncheck: whole\n")));
}

TEST_F(DatafileCommand, JsonNamesCrcMismatchAndDamagedTail)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // Counts back from the end of the file past 84 bytes and the 21-byte grid record, then one
    // byte forward.
    const qsizetype imageAt = bytes.size() - 84 - 21 + 1;
    // Flipping bit 0x20 changes that byte, so the stored CRC no longer matches, yet row 1 is still
    // expected to decode as "Q10".
    bytes[imageAt] = char(bytes.at(imageAt) ^ 0x20);
    // The seven appended bytes form the tail that no record can claim; they come back as
    // unreadBytes 7.
    bytes.append("garbage");
    file.seek(0);
    file.write(bytes);
    file.close();

    const CliRun run =
        runCli({QStringLiteral("datafile"), QStringLiteral("dump"), path, QStringLiteral("--json")});
    // The dump of a damaged file fails, so that it serves as an integrity check; it still shows everything.
    ASSERT_EQ(run.code, 1);
    // One line per problem: the CRC mismatch and the unread tail.
    EXPECT_EQ(run.err.count(u'\n'), 2) << run.err.toStdString();
    const QJsonObject root = QJsonDocument::fromJson(run.out.toUtf8()).object();
    EXPECT_EQ(root.value(QStringLiteral("problems")).toArray().size(), 2);
    const QJsonArray records = root.value(QStringLiteral("records")).toArray();
    ASSERT_EQ(records.size(), 3);
    const QJsonObject grid = records.at(1).toObject().value(QStringLiteral("grid")).toObject();
    EXPECT_EQ(grid.value(QStringLiteral("crc")).toString(), QStringLiteral("mismatch"));
    EXPECT_EQ(grid.value(QStringLiteral("rows")).toArray().at(1).toArray().at(0).toString(),
              QStringLiteral("Q10"));
    EXPECT_EQ(records.at(0).toObject().value(QStringLiteral("hex")).toString(),
              QStringLiteral("436f6e7374616e747a6100"));
    EXPECT_EQ(root.value(QStringLiteral("unreadBytes")).toInt(), 7);
}

TEST_F(DatafileCommand, UnreadableFileOrBadUsageExitsWithTwo)
{
    const QStringList missing = {QStringLiteral("datafile"), QStringLiteral("dump"),
                                 dir.filePath(QStringLiteral("none.trf"))};
    // The cases are a missing file, a directory, no path, an unknown subcommand and an unknown
    // option.
    const QList<QStringList> cases = {
        missing,
        {QStringLiteral("datafile"), QStringLiteral("dump"), dir.path()},
        {QStringLiteral("datafile"), QStringLiteral("dump")},
        {QStringLiteral("datafile"), QStringLiteral("load"), path},
        {QStringLiteral("datafile"), QStringLiteral("dump"), path, QStringLiteral("--bogus")},
    };
    for (const QStringList& arguments : cases) {
        const CliRun run = runCli(arguments);
        EXPECT_EQ(run.code, 2) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_FALSE(run.err.isEmpty());
    }
    // The missing file runs again on its own to check that the message is a single line and that
    // no file was left behind.
    const CliRun run = runCli(missing);
    EXPECT_EQ(run.err.count(u'\n'), 1) << "one line";
    EXPECT_FALSE(QFile::exists(missing.last())) << "the dump never creates the file";
}

// An empty file holds no record at all: the dump's check fails, as for any file cut short.
TEST_F(DatafileCommand, EmptyFileFailsTheCheck)
{
    // The file can be read but holds nothing, so the run ends with exit code 1 rather than 2.
    const QString empty = dir.filePath(QStringLiteral("empty.vdt"));
    test::writeBytes(empty, {});
    const CliRun run = runCli({QStringLiteral("datafile"), QStringLiteral("dump"), empty});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("the file is empty"))) << run.err.toStdString();
}
