/*
 * Tests DatafileCheck and GridImageCodec::checkLimits on file images built in memory. Files are
 * parsed with DatafileFormat::parse and an empty key. problems lists what is wrong, first problem
 * first, and missingGrids reports grids or CRC records that a caller expects but the file lacks.
 * The last test shows that TXStringGrid refuses an oversized grid record the same way it refuses a
 * damaged one.
 */
#include "datafile/DatafileCheck.h"
#include "DatafileTestSupport.h"
#include "TestText.h"
#include "common/InputLimits.h"
#include "common/ScriptedPrompt.h"
#include "datafile/Crc32.h"
#include "datafile/GridImageCodec.h"
#include "datafile/TXSGDatafile.h"
#include "datafile/TXStringGrid.h"

#include <QtEndian>

#include <gtest/gtest.h>

using namespace tarvex;
using tarvex::test::DataDir;
using tarvex::test::plainHeader;

namespace {

using tarvex::testtext::s;

QByteArray record(const QByteArray& section, const QByteArray& key, const QByteArray& data)
{
    return plainHeader(section, key, qint32(data.size())) + data;
}

// Grids live in the XStringGrids_v2.6 section under their own names.
QByteArray grid(const QByteArray& key, const QByteArray& image)
{
    return record("XStringGrids_v2.6", key, image);
}

// A grid's CRC is a four-byte little-endian record in the grid section, named "CRC_" plus the
// grid's name.
QByteArray crc(const QByteArray& key, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    return record("XStringGrids_v2.6", "CRC_" + key, QByteArray(bytes, 4));
}

// Rows of one cell each, "1" CR LF repeated.
QByteArray lines(qint64 count, const QByteArray& line = "1\t")
{
    // The default line "1\t" gives each row one cell.
    return QByteArray(line + "\r\n").repeated(count);
}

} // namespace

// What a whole file passes and each kind of damage the readers must not take for an empty file.
TEST(DatafileCheck, FindsEveryKindOfDamage)
{
    const QByteArray image = "Code\tTariff\t\r\nPA1\t0.26\t\r\n";
    const QByteArray whole = record("DateFmt", "ShortDateFormat", "dd.MM.yyyy") + grid("xsgQuay", image) +
                             crc("xsgQuay", Crc32::compute(image));
    // "cut inside a record" drops the last 2 of the CRC record's 4 data bytes. "wrong magic"
    // leaves 81 bytes after the last whole record: the 80-byte header plus "x". "CRC mismatch"
    // overwrites the stored CRC value with four 0x01 bytes.
    const struct
    {
        const char* what;
        QByteArray bytes;
        QString problem; // the start of the first problem; empty: whole
    } cases[] = {
        {"whole", whole, {}},
        {"empty", QByteArray(), {}},
        {"cut inside a record", whole.left(whole.size() - 2),
         s("record \"XStringGrids_v2.6\"/\"CRC_xsgQuay\" is cut short")},
        {"cut inside a header", whole + plainHeader("S", "K", 1).left(40),
         s("40 bytes after the last whole record")},
        {"wrong magic", whole + plainHeader("S", "K", 1, 1234) + "x",
         s("81 bytes after the last whole record")},
        {"CRC mismatch", whole.left(whole.size() - 4) + QByteArray(4, '\x01'),
         s("grid xsgQuay does not match its CRC")},
        {"grid beyond the limits", grid("xsgTugs", lines(InputLimits::GridRows + 1)),
         s("grid xsgTugs: 100001 rows")},
    };
    for (const auto& c : cases) {
        // Only the first problem is compared, and only by its start.
        const QStringList problems = DatafileCheck::problems(DatafileFormat::parse(c.bytes, {}, false));
        if (c.problem.isEmpty())
            EXPECT_TRUE(problems.isEmpty()) << c.what << ": " << problems.join(s("; ")).toStdString();
        else
            EXPECT_TRUE(!problems.isEmpty() && problems.first().startsWith(c.problem))
                << c.what << ": " << problems.join(s("; ")).toStdString();
    }
    const DatafileContent content = DatafileFormat::parse(whole, {}, false);
    // With the third argument true, a grid also needs its CRC record. With false, a grid without
    // one passes, as the last check shows.
    EXPECT_EQ(DatafileCheck::missingGrids(content, {s("xsgQuay")}, true), QStringList());
    EXPECT_EQ(DatafileCheck::missingGrids(content, {s("xsgQuay"), s("xsgBasin")}, true),
              QStringList{s("no grid xsgBasin")});
    const DatafileContent withoutCrc = DatafileFormat::parse(grid("xsgQuay", image), {}, false);
    EXPECT_EQ(DatafileCheck::missingGrids(withoutCrc, {s("xsgQuay")}, true),
              QStringList{s("grid xsgQuay has no CRC")});
    EXPECT_EQ(DatafileCheck::missingGrids(withoutCrc, {s("xsgQuay")}, false), QStringList());
}

TEST(DatafileCheck, GridLimitsAreCountedWithoutDecoding)
{
    const qint64 rows = InputLimits::GridRows;
    // Ten lines of wide - 1 cells hold 10 × (GridCells / 10) cells, which is not more than the
    // limit. Ten lines of wide cells hold ten cells more than that, which passes the limit.
    const qint64 wide =
        InputLimits::GridCells / 10 + 1; // cells of one line that, on 10 lines, pass the limit
    const struct
    {
        const char* what;
        QByteArray image;
        bool refused;
    } cases[] = {
        {"at the row limit", lines(rows), false},
        {"one row more", lines(rows + 1), true},
        {"lines ended by CR alone count", QByteArray("1\t\r").repeated(rows + 1), true},
        {"a last line without its end counts", lines(rows) + "1", true},
        {"wide rows within the cell limit", lines(10, QByteArray("x\t").repeated(wide - 1)), false},
        {"wide rows beyond it", lines(10, QByteArray("x\t").repeated(wide)), true},
        {"a last cell without its TAB counts", lines(10, QByteArray("x\t").repeated(wide - 1) + "x"), true},
    };
    // checkLimits returns an empty text when the image is within both limits.
    for (const auto& c : cases)
        EXPECT_EQ(!GridImageCodec::checkLimits(c.image).isEmpty(), c.refused) << c.what;
}

// A grid record beyond the limits is refused as a damaged one: the message of a damaged record, and the grid
// keeps its content.
TEST(DatafileCheck, OversizedGridRecordIsNeverLoaded)
{
    DataDir dir;
    const QString path = dir.path(s("huge.tdt"));
    // The file exists, empty, before the first write.
    DataDir::write(path, QByteArray());
    TXSGDatafile file;
    file.setEncriptKey({});
    file.setFileName(path);
    // The stream is written straight into the grid section, bypassing the grid's own save, so the
    // record holds GridRows + 1 rows.
    file.WriteStream(TXStringGrid::DatafileSection(), s("xsgTugs"), lines(InputLimits::GridRows + 1));
    ASSERT_TRUE(file.Close());

    ScriptedPrompt prompt;
    TXStringGrid grid(s("xsgTugs"));
    grid.setPrompt(&prompt);
    // CRC checks are off, so the refusal can come only from the limits.
    grid.setDataCRCCheck(false);
    grid.setColCount(4);
    grid.setRowCount(3);
    grid.setCells(0, 1, s("kept"));
    grid.setDatafile(&file);
    EXPECT_EQ(grid.LoadFromDatafile(s("xsgTugs")), TXStringGrid::LoadNoRecord);
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.Cells(0, 1), s("kept"));
    // Exactly one message is shown, as for a damaged record.
    EXPECT_EQ(prompt.log().size(), 1u);
    EXPECT_FALSE(file.Problems().isEmpty());
}
