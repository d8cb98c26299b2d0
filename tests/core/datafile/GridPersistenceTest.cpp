/*
 * Tests how TXStringGrid saves its cells to a TXSGDatafile and loads them back. The fixture binds
 * every grid to one datafile in a temporary folder and to a ScriptedPrompt that answers messages
 * from a queue and logs them. It also records the four load and save signals in events, in the
 * order they fire. A save writes the grid image and, when DataCRCCheck is on, a CRC record. A load
 * reads the image and checks the CRC; on failure it asks Abort or Ignore, unless an error signal
 * is connected.
 */
#include "DatafileTestSupport.h"
#include "TestEnvironment.h"
#include "common/RegionalSettings.h"
#include "common/ScriptedPrompt.h"
#include "datafile/Crc32.h"
#include "datafile/TXSGDatafile.h"
#include "datafile/TXStringGrid.h"

#include <QAbstractItemModelTester>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>

using namespace tarvex;
using tarvex::test::DataDir;

namespace {

const QString kSection = QStringLiteral("XStringGrids_v2.6");
// These are the message texts the grid shows, compared exactly.
const QString kCorrupted =
    QStringLiteral("xsgQuay\r\nstored datafile is corrupted\r\nor its format does not match !\r\n");
const QString kCrcCorrupted = QStringLiteral("xsgQuay\r\nstored datafile seems corrupted (CRC) !");

struct GridPersistence : ::testing::Test
{
    DataDir dir;
    TXSGDatafile datafile;
    ScriptedPrompt prompt;
    QStringList events;

    // The file is only named here. It does not exist until something writes it.
    GridPersistence() { datafile.setFileName(dir.path(QStringLiteral("tariffs.trf"))); }

    // A grid bound to `datafile` that logs its load and save events into `events`.
    std::unique_ptr<TXStringGrid> makeGrid(int cols, int rows)
    {
        auto grid = std::make_unique<TXStringGrid>(QStringLiteral("xsgQuay"));
        grid->setColCount(cols);
        grid->setRowCount(rows);
        grid->setDatafile(&datafile);
        grid->setPrompt(&prompt);
        // log returns a slot that appends the given name, so each signal gets its own entry.
        const auto log = [this](const char* name) { return [this, name] { events << QLatin1String(name); }; };
        QObject::connect(grid.get(), &TXStringGrid::OnBeforeGridLoad, grid.get(), log("beforeLoad"));
        QObject::connect(grid.get(), &TXStringGrid::OnAfterGridLoad, grid.get(), log("afterLoad"));
        QObject::connect(grid.get(), &TXStringGrid::OnBeforeGridSave, grid.get(), log("beforeSave"));
        QObject::connect(grid.get(), &TXStringGrid::OnAfterGridSave, grid.get(), log("afterSave"));
        return grid;
    }

    std::unique_ptr<TXStringGrid> savedGrid()
    {
        auto grid = makeGrid(3, 3);
        const QStringList cells = {QStringLiteral("Code"),       QStringLiteral("Tariff"),
                                   QStringLiteral("Remark"),     QStringLiteral("Q10"),
                                   QStringLiteral("0.032*days"), QStringLiteral("a\r\nb\tc"),
                                   QStringLiteral("Q11"),        QString(),
                                   QStringLiteral("FNP")};
        // Cells fill row by row: index i goes to column i % 3 and row i / 3, so "a\r\nb\tc" lands
        // at column 2, row 1.
        for (int i = 0; i < cells.size(); ++i)
            grid->setCells(i % 3, i / 3, cells.at(i));
        EXPECT_TRUE(grid->SaveToDatafile());
        return grid;
    }

    QStringList allCells(const TXStringGrid& grid) const
    {
        QStringList cells;
        for (int r = 0; r < grid.RowCount(); ++r)
            cells += grid.RowCells(r);
        return cells;
    }
};

} // namespace

TEST_F(GridPersistence, SavedGridLoadsBackIntoAnotherShape)
{
    auto saved = savedGrid();
    // savedGrid did not open the file beforehand, so the save ended its own group.
    EXPECT_FALSE(datafile.IsOpen()) << "a save that opened the file closes it";
    const std::vector<std::pair<QString, QString>> names = {{kSection, QStringLiteral("xsgQuay")},
                                                            {kSection, QStringLiteral("CRC_xsgQuay")}};
    EXPECT_EQ(datafile.RecordNames(), names);
    QByteArray image;
    datafile.ReadStream(kSection, QStringLiteral("xsgQuay"), image);
    EXPECT_EQ(image, saved->Image());
    // The CRC record holds the CRC-32 of the image as an integer.
    EXPECT_EQ(quint32(datafile.ReadInteger(kSection, QStringLiteral("CRC_xsgQuay"), 0)),
              Crc32::compute(image));
    datafile.Close();

    auto loaded = makeGrid(2, 11);
    // Fatal mode stops the test at the first model signal during the load that breaks the
    // item-model rules.
    QAbstractItemModelTester tester(loaded.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(loaded->LoadFromDatafile(QStringLiteral("xsgQuay")), TXStringGrid::LoadOk);
    // The new grid had 11 rows and 2 columns. The image has 3 lines of 3 cells, so the rows shrink
    // to 3 and the columns grow to 3.
    EXPECT_EQ(loaded->RowCount(), 3) << "three lines leave three rows";
    EXPECT_EQ(loaded->ColCount(), 3) << "wider lines add columns";
    EXPECT_EQ(allCells(*loaded), allCells(*saved));
    EXPECT_EQ(events, QStringList({QStringLiteral("beforeSave"), QStringLiteral("afterSave"),
                                   QStringLiteral("beforeLoad"), QStringLiteral("afterLoad")}));
    EXPECT_TRUE(prompt.log().empty());
}

TEST_F(GridPersistence, LoadFailuresGiveTheirCodes)
{
    auto grid = makeGrid(2, 2);
    TXStringGrid unbound(QStringLiteral("xsgQuay"));
    // A grid without a datafile and one whose datafile has no name both give LoadNoDatafile.
    EXPECT_EQ(unbound.LoadFromDatafile(QStringLiteral("x")), TXStringGrid::LoadNoDatafile);
    TXSGDatafile unnamed;
    grid->setDatafile(&unnamed);
    EXPECT_EQ(grid->LoadFromDatafile(QStringLiteral("x")), TXStringGrid::LoadNoDatafile);
    grid->setDatafile(&datafile);
    int loadErrors = 0;
    QObject::connect(grid.get(), &TXStringGrid::OnLoadError, grid.get(), [&] { ++loadErrors; });
    // The file does not exist yet at this point.
    EXPECT_EQ(grid->LoadFromDatafile(QStringLiteral("x")), TXStringGrid::LoadNoFile);
    EXPECT_FALSE(QFile::exists(datafile.FileName())) << "a load never creates the file";
    EXPECT_EQ(loadErrors, 1);

    datafile.WriteString(QStringLiteral("Other"), QStringLiteral("x"), QStringLiteral("y"));
    datafile.WriteStream(kSection, QStringLiteral("Empty"), QByteArray());
    ASSERT_TRUE(datafile.Close());
    EXPECT_EQ(grid->LoadFromDatafile(QStringLiteral("x")), TXStringGrid::LoadNoRecord);
    // An empty stream record exists but still counts as no record.
    EXPECT_EQ(grid->LoadFromDatafile(QStringLiteral("Empty"), QStringLiteral("x")),
              TXStringGrid::LoadNoRecord);
    // Each of the three failed loads emits OnLoadError once.
    EXPECT_EQ(loadErrors, 3);
    EXPECT_TRUE(prompt.log().empty()) << "a connected OnLoadError replaces the message";
}

TEST_F(GridPersistence, MissingRecordAsksAbortOrIgnore)
{
    savedGrid();
    auto grid = makeGrid(2, 2);
    grid->setCells(0, 1, QStringLiteral("kept"));
    // RetakeImage stores the current cells as the image that Ignore returns to.
    grid->RetakeImage();
    grid->setCells(0, 1, QStringLiteral("edited"));
    // Answers are used in queue order: Abort for the first load, Ignore for the second.
    prompt.addAnswer(QStringLiteral("Abort"));
    prompt.addAnswer(QStringLiteral("Ignore"));

    // "xsgNone" is the record looked up. The message begins with xsgQuay, the second argument.
    EXPECT_EQ(grid->LoadFromDatafile(QStringLiteral("xsgNone"), QStringLiteral("xsgQuay")),
              TXStringGrid::LoadNoRecord);
    EXPECT_EQ(grid->Cells(0, 1), QStringLiteral("edited")) << "Abort keeps the cells";
    EXPECT_EQ(grid->LoadFromDatafile(QStringLiteral("xsgNone"), QStringLiteral("xsgQuay")),
              TXStringGrid::LoadNoRecord);
    EXPECT_EQ(grid->Cells(0, 1), QStringLiteral("kept")) << "Ignore goes back to the last image";
    ASSERT_EQ(prompt.log().size(), 2u);
    EXPECT_EQ(prompt.log()[0].message.text, kCorrupted);
    EXPECT_EQ(prompt.log()[0].message.kind, MessageKind::Error);
    EXPECT_EQ(prompt.log()[0].message.buttons, DialogButton::Abort | DialogButton::Ignore);
    // A failed load never emits OnAfterGridLoad.
    EXPECT_FALSE(events.contains(QStringLiteral("afterLoad")));

    grid->setDefinedCells({{0, 0, QStringLiteral("Code")}, {3, 4, QStringLiteral("far")}});
    // With PreContent on, a load without a record fills in the defined cells. Here that includes
    // column 3 and row 4, so the 2 × 2 grid grows to hold them.
    grid->setPreContent(true);
    EXPECT_EQ(grid->LoadFromDatafile(QStringLiteral("xsgNone"), QStringLiteral("xsgQuay")),
              TXStringGrid::LoadNoRecord);
    EXPECT_EQ(grid->Cells(3, 4), QStringLiteral("far")) << "the defined content grows the grid";
    EXPECT_TRUE(grid->Image().contains("far"));
}

TEST_F(GridPersistence, ChangedImageReportsACrcMismatch)
{
    auto saved = savedGrid();
    QByteArray bytes = DataDir::read(datafile.FileName());
    // The first record's header is 80 bytes, so byte 82 is image byte 2, the 'd' of "Code". The
    // cipher is XOR, so flipping bit 0 of the stored byte turns 'd' into 'e'.
    bytes[80 + 2] = char(bytes.at(80 + 2) ^ 0x01); // a byte of the image, enciphered
    DataDir::write(datafile.FileName(), bytes);

    auto grid = makeGrid(3, 2);
    grid->setCells(0, 1, QStringLiteral("former"));
    prompt.addAnswer(QStringLiteral("Abort"));
    prompt.addAnswer(QStringLiteral("Ignore"));
    EXPECT_EQ(grid->LoadFromDatafile(QStringLiteral("xsgQuay")), TXStringGrid::LoadCRCError);
    EXPECT_EQ(grid->Cells(0, 1), QStringLiteral("former")) << "Abort keeps the cells";
    EXPECT_EQ(grid->LoadFromDatafile(QStringLiteral("xsgQuay")), TXStringGrid::LoadCRCError);
    EXPECT_EQ(grid->Cells(0, 1), QStringLiteral("Q10")) << "Ignore loads what was read";
    EXPECT_EQ(grid->Cells(0, 0), QStringLiteral("Coee")) << "with the changed byte";
    EXPECT_EQ(prompt.messageTexts(), QStringList({kCrcCorrupted, kCrcCorrupted}));
    EXPECT_FALSE(events.contains(QStringLiteral("afterLoad")));

    int crcErrors = 0;
    QObject::connect(grid.get(), &TXStringGrid::OnLoadCRCError, grid.get(), [&] { ++crcErrors; });
    EXPECT_EQ(grid->LoadFromDatafile(QStringLiteral("xsgQuay")), TXStringGrid::LoadCRCError);
    EXPECT_EQ(crcErrors, 1);
    EXPECT_EQ(prompt.log().size(), 2u) << "a connected OnLoadCRCError replaces the message";

    // With DataCRCCheck off, the mismatch is no longer checked.
    grid->setDataCRCCheck(false);
    EXPECT_EQ(grid->LoadFromDatafile(QStringLiteral("xsgQuay")), TXStringGrid::LoadOk);
}

TEST_F(GridPersistence, MissingCrcRecordIsAMismatchUnlessChecksAreOff)
{
    auto grid = makeGrid(2, 2);
    grid->setDataCRCCheck(false);
    grid->setCells(0, 1, QStringLiteral("x"));
    ASSERT_TRUE(grid->SaveToDatafile());
    // Only the grid record is written.
    EXPECT_EQ(datafile.RecordNames().size(), 1u) << "no CRC record without DataCRCCheck";
    datafile.Close();
    EXPECT_EQ(grid->LoadFromDatafile(QStringLiteral("xsgQuay")), TXStringGrid::LoadOk);
    grid->setDataCRCCheck(true);
    // With checks on, a missing CRC record counts as a mismatch.
    EXPECT_EQ(grid->LoadFromDatafile(QStringLiteral("xsgQuay")), TXStringGrid::LoadCRCError);
}

TEST_F(GridPersistence, SaveToReadOnlyOrFailingFileWritesNothingAndSaysSo)
{
    auto grid = savedGrid();
    events.clear();
    const QByteArray before = DataDir::read(datafile.FileName());
    grid->setCells(1, 1, QStringLiteral("changed"));

    datafile.setWriteFaultHook(
        [](AtomicFileWriter::Step step) { return step == AtomicFileWriter::Step::Sync ? EIO : 0; });
    EXPECT_FALSE(grid->SaveToDatafile());
    datafile.setWriteFaultHook({});

    ASSERT_TRUE(QFile::setPermissions(datafile.FileName(), QFile::ReadOwner));
    datafile.Open();
    datafile.Close();
    // After this Open and Close, the datafile reports ReadOnly, matching the file's new
    // permissions.
    ASSERT_TRUE(datafile.ReadOnly());
    EXPECT_FALSE(grid->SaveToDatafile());
    EXPECT_EQ(DataDir::read(datafile.FileName()), before);
    // Each failed save emits OnBeforeGridSave but never OnAfterGridSave.
    EXPECT_EQ(events, QStringList({QStringLiteral("beforeSave"), QStringLiteral("beforeSave")}));
}

TEST_F(GridPersistence, SaveInsideTheCallersGroupLeavesTheFileOpen)
{
    // The caller's Open starts a group. Saves inside it only collect records until the caller's
    // Close.
    ASSERT_TRUE(datafile.Open());
    datafile.WriteString(QStringLiteral("Tariffs"), QStringLiteral("Subject"), QStringLiteral("Constantza"));
    auto grid = makeGrid(2, 2);
    ASSERT_TRUE(grid->SaveToDatafile());
    EXPECT_TRUE(datafile.IsOpen());
    EXPECT_EQ(QFile(datafile.FileName()).size(), 0) << "nothing on disk before the group ends";
    ASSERT_TRUE(datafile.Close());
    // The three records are the Subject string, the grid, and its CRC.
    EXPECT_EQ(datafile.RecordNames().size(), 3u);
}

TEST_F(GridPersistence, NumericColumnsReadBackInEachMachinesForm)
{
    RegionalSettings comma = RegionalSettings::machine();
    comma.decimalSeparator = u',';
    comma.thousandsSeparator = u'.';
    RegionalSettings dot = comma;
    dot.decimalSeparator = u'.';
    dot.thousandsSeparator = u',';
    TXStringColumn numeric;
    numeric.NumericOnly = true;

    auto grid = makeGrid(2, 2);
    grid->setColumn(1, numeric);
    // "12,5" is the value in the comma machine's form.
    grid->setCells(1, 1, QStringLiteral("12,5"));
    grid->setRegional(comma);
    ASSERT_TRUE(grid->SaveToDatafile());
    // The image holds the fixed stored form.
    EXPECT_TRUE(grid->Image().contains("12.5\t"));
    {
        grid->setRegional(dot);
        grid->LoadFromDatafile(QStringLiteral("xsgQuay"));
        // A machine that uses '.' reads the same value in its own form.
        EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("12.5"));
    }
    grid->setRegional(comma);
    grid->LoadFromDatafile(QStringLiteral("xsgQuay"));
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("12,5"));
}

TEST_F(GridPersistence, LoadSortsByTheDefaultColumn)
{
    auto grid = makeGrid(1, 4);
    grid->setFixedCols(0);
    grid->setCells(0, 1, QStringLiteral("Q3"));
    grid->setCells(0, 2, QStringLiteral("Q1"));
    grid->setCells(0, 3, QStringLiteral("Q2"));
    ASSERT_TRUE(grid->SaveToDatafile());
    grid->setColSortDefault(0);
    ASSERT_EQ(grid->LoadFromDatafile(QStringLiteral("xsgQuay")), TXStringGrid::LoadOk);
    // The rows were saved as Q3, Q1, Q2 and come back sorted by column 0.
    EXPECT_EQ(grid->Cells(0, 1) + grid->Cells(0, 2) + grid->Cells(0, 3), QStringLiteral("Q1Q2Q3"));
}
