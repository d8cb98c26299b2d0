/*
 * Tests that a TariffsBook writes its header records, nine section grids and script grid to a data
 * file and reads them back. The fixture works in a temporary directory and holds a "dd.MM.yyyy"
 * regional setting for the whole test. saveSample writes a book with one row per section under any
 * regional setting, so a test can then load it under another setting and check how validity dates
 * are converted. Every book reports to a ScriptedPrompt: tests queue answers with addAnswer and
 * check the log of messages that were shown. The cases cover record order, sorting and clearing on
 * load, round trips, date conversion, the save question, read-only files and missing files.
 */
#include "tariffs/TariffsBook.h"
#include "TestEnvironment.h"
#include "common/RegionalSettings.h"
#include "common/ScriptedPrompt.h"
#include "tariffs/TariffSections.h"

#include "SectionGridRows.h"
#include "TestText.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvex;
using namespace tarvex::tariffs;

namespace {

using tarvex::testtext::s;

// Builds regional settings that differ only in short date format and date separator; the decimal
// and thousands separators stay fixed, so any conversion a case triggers comes from the date
// settings alone.
RegionalSettings regional(const char* format, char separator)
{
    RegionalSettings r;
    r.shortDateFormat = s(format);
    r.dateSeparator = QLatin1Char(separator);
    r.decimalSeparator = QLatin1Char('.');
    r.thousandsSeparator = QLatin1Char(',');
    return r;
}

using test::column;
using test::fill;

// Returns the whole file, or an empty array if it cannot be opened; tests compare the result
// before and after an action to prove the file on disk was not rewritten.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class TariffsBookTest : public ::testing::Test
{
protected:
    // The initialisers run in declaration order, so dir is created before path reads its location;
    // machine applies the regional setting for the fixture's lifetime.
    TariffsBookTest() : machine(regional("dd.MM.yyyy", '.')), path(dir.filePath(s("Port.trf"))) {}

    // A book with one row in every section and one script, saved to `path`.
    void saveSample(const RegionalSettings& savedUnder, const QString& validity)
    {
        // The book records the format active at save time in its DateFmt record, which is what a
        // later load under another setting compares against.
        const ScopedRegionalSettings scoped(savedUnder);
        ScriptedPrompt savePrompt;
        TariffsBook book(savePrompt);
        book.setCurrentTariffsPath(path);
        // Row 1 of each section gets code "C<tag>" in column 1 and the validity text in column 2,
        // so Cells(2, 1) reads the validity back.
        for (int tag = 0; tag < TariffsBook::SectionCount; ++tag)
            fill(book.sectionGrid(tag), {{s("A"), s("C%1").arg(tag), validity}});
        // Script grid cells are addressed as (column, row): column 0 holds the code, column 1 the
        // program text, column 2 a cached value.
        book.xsgScripts().setCells(0, 1, s("C4"));
        book.xsgScripts().setCells(1, 1, s("program C4;"));
        book.xsgScripts().setCells(2, 1, s("cached"));
        // Forcing the save writes without the save question, which is why the prompt's log must
        // stay empty.
        book.setForceSave(true);
        ASSERT_TRUE(book.SaveTariffsFile());
        EXPECT_TRUE(savePrompt.log().empty());
    }

    // Must stay declared before path, whose initialiser calls dir.filePath.
    QTemporaryDir dir;
    ScopedRegionalSettings machine;
    QString path;
    // Shared by the books a test creates, so its log gathers the messages of all of them until
    // clearLog is called.
    ScriptedPrompt prompt;
};

} // namespace

TEST_F(TariffsBookTest, SaveWritesTheRecordsInTheirOrder)
{
    {
        // A file already at the path, holding a record the book does not own and a stale date
        // format.
        TXSGDatafile other;
        other.setFileName(path);
        other.WriteString(s("Elsewhere"), s("Kept"), s("x"));
        other.WriteString(s("DateFmt"), s("ShortDateFormat"), s("old"));
        ASSERT_TRUE(other.Close());
    }
    // Saving over that file keeps the foreign record at the front and replaces the old "old" date
    // format with "dd.MM.yyyy", as the reads below show.
    saveSample(regional("dd.MM.yyyy", '.'), s("01.01.2026 - 31.12.2026"));

    TXSGDatafile file;
    file.setFileName(path);
    std::vector<std::pair<QString, QString>> expected{
        {s("Elsewhere"), s("Kept")},
        {s("TariffsStorageFile"), s("FileVersion")},
        {s("DecSep"), s("DecimalSeparator")},
        {s("DateFmt"), s("ShortDateFormat")},
        {s("DateSep"), s("DateSeparator")},
        {s("TariffsSubjectOf"), s("OperationName")},
        {s("TariffsSubjectOf"), s("SubjectName")},
    };
    // Section grids are written from tag 8 down to tag 0, each followed by its CRC record, and the
    // script grid comes after all of them.
    for (int tag = 8; tag >= 0; --tag) {
        const QString name = kTariffSections.at(static_cast<size_t>(tag)).gridName;
        expected.emplace_back(s("XStringGrids_v2.6"), name);
        expected.emplace_back(s("XStringGrids_v2.6"), s("CRC_") + name);
    }
    expected.emplace_back(s("XStringGrids_v2.6"), s("xsgScripts"));
    expected.emplace_back(s("XStringGrids_v2.6"), s("CRC_xsgScripts"));
    // The file checksum, written last at every save.
    expected.emplace_back(s("FileCheck"), s("CRC32"));
    EXPECT_EQ(file.RecordNames(), expected);
    EXPECT_EQ(file.ReadString(s("TariffsStorageFile"), s("FileVersion"), {}), s("1.00"));
    EXPECT_EQ(file.ReadString(s("DateFmt"), s("ShortDateFormat"), {}), s("dd.MM.yyyy"));
    // saveSample never sets a subject name, yet the saved file holds "Constantza".
    EXPECT_EQ(file.ReadString(s("TariffsSubjectOf"), s("SubjectName"), {}), s("Constantza"));
}

TEST_F(TariffsBookTest, LoadSortsByCodeAndEmptiesMarksAndScriptCaches)
{
    {
        TariffsBook book(prompt);
        book.setCurrentTariffsPath(path);
        // Seven quay rows as (mark, code, ...): an empty code with a mark, two Q12 rows told apart
        // by column 3, an empty code with nothing else, and codes of mixed case.
        fill(book.sectionGrid(1), {{s("A"), s("xQR3")},
                                   {s("A"), s("")},
                                   {s(""), s("Q12"), s(""), s("second")},
                                   {s("A"), s("Q10")},
                                   {s(""), s("")},
                                   {s("A"), s("q11")},
                                   {s(""), s("Q12"), s(""), s("later")}});
        // Column 3 of row 2, the row with mark "A" and an empty code, so the test can follow that
        // row after sorting.
        book.sectionGrid(1).setCells(3, 2, s("blank code"));
        book.xsgScripts().setCells(0, 1, s("Q10"));
        // Columns 2 and 3 of the script row hold cached values that a load must clear.
        book.xsgScripts().setCells(2, 1, s("12.5"));
        book.xsgScripts().setCells(3, 1, s("x"));
        book.setForceSave(true);
        ASSERT_TRUE(book.SaveTariffsFile());
    }
    TariffsBook book(prompt);
    book.setCurrentTariffsPath(path);
    book.LoadTariffsFile();
    const TXStringGrid& quay = book.sectionGrid(1);
    // The row with an empty code and nothing else went with DeleteEmptyRows; the blank code comes last.
    const QStringList codes = test::column(quay, 1);
    // Seven rows were saved; only {"", ""} is dropped, because the row with an empty code but a
    // mark "A" still held data.
    ASSERT_EQ(codes.size(), 6);
    EXPECT_EQ(codes.last(), QString());
    EXPECT_EQ(test::column(quay, 3).last(), s("blank code"));
    // The two Q12 rows sit next to each other, and "second" still comes before "later", so the
    // sort is stable.
    EXPECT_EQ(codes.indexOf(s("Q12")) + 1, codes.lastIndexOf(s("Q12")));
    EXPECT_EQ(test::column(quay, 3).at(codes.indexOf(s("Q12"))), s("second")); // equal codes keep their order
    EXPECT_LT(codes.indexOf(s("Q10")), codes.indexOf(s("Q12")));
    // Every mark saved in column 0 is emptied on load, including the two "A" marks.
    EXPECT_EQ(test::column(quay, 0), QStringList(6, QString()));
    EXPECT_EQ(book.xsgScripts().Cells(1, 1), QString());
    EXPECT_EQ(book.xsgScripts().Cells(0, 1), s("Q10"));
    EXPECT_EQ(book.xsgScripts().Cells(2, 1), QString());
    EXPECT_EQ(book.xsgScripts().Cells(3, 1), QString());
    EXPECT_FALSE(book.TariffsModified());
    // The quay's six rows plus eight more counted in the other sections, which this test never
    // filled.
    EXPECT_EQ(book.CountTariffRows(), 6 + 8);
    EXPECT_EQ(book.caption(), s("Tariffs sections - Port.trf"));
    EXPECT_TRUE(prompt.log().empty()) << prompt.messageTexts().join(s("|")).toStdString();
}

TEST_F(TariffsBookTest, SaveThenLoadGivesTheSameRows)
{
    // Load and save once more before comparing, so the second load reads a file written by a book
    // that was itself loaded rather than freshly filled.
    saveSample(regional("dd.MM.yyyy", '.'), s("01.01.2026 - 31.12.2026"));
    TariffsBook first(prompt);
    first.setCurrentTariffsPath(path);
    EXPECT_TRUE(first.LoadTariffsFile());
    first.setForceSave(true);
    ASSERT_TRUE(first.SaveTariffsFile());
    TariffsBook second(prompt);
    second.setCurrentTariffsPath(path);
    second.LoadTariffsFile();
    for (int tag = 0; tag < TariffsBook::SectionCount; ++tag) {
        for (int r = 0; r < first.sectionGrid(tag).RowCount(); ++r)
            EXPECT_EQ(first.sectionGrid(tag).RowCells(r), second.sectionGrid(tag).RowCells(r));
    }
    EXPECT_EQ(second.sectionGrid(4).Cells(2, 1), s("01.01.2026 - 31.12.2026"));
}

TEST_F(TariffsBookTest, DatesFromAnotherMachineAreConvertedAndSavedAtOnce)
{
    // One saved format and validity text, the setting in force at load, and the text expected
    // after conversion.
    struct Case
    {
        RegionalSettings savedUnder;
        const char* validity;
        RegionalSettings loadedUnder;
        const char* converted;
    };
    // Case 1: "01.02.05" under dd.MM.yy is day 1 of month 2 of 2005, so M/d/yyyy gives "2/1/2005".
    // Case 2: the format is written with '/' but the separator is '-', so "2005-12-01" is read as
    // yyyy-MM-dd and becomes "01.12.2005". Case 3 holds no dates and passes through unchanged.
    const Case cases[] = {
        {regional("dd.MM.yy", '.'), "01.02.05 - 31.12.05", regional("M/d/yyyy", '/'),
         "2/1/2005 - 12/31/2005"},
        {regional("yyyy/MM/dd", '-'), "2005-12-01 - 2006-01-31", regional("dd.MM.yyyy", '.'),
         "01.12.2005 - 31.01.2006"},
        {regional("dd.MM.yy", '.'), "no period here", regional("M/d/yyyy", '/'), "no period here"},
    };
    for (const Case& c : cases) {
        saveSample(c.savedUnder, s(c.validity));
        const ScopedRegionalSettings scoped(c.loadedUnder);
        ScriptedPrompt asked;
        TariffsBook book(asked);
        book.setCurrentTariffsPath(path);
        book.LoadTariffsFile();
        // A successful conversion asks nothing and shows nothing, even when no date was found to
        // convert.
        EXPECT_TRUE(asked.log().empty()) << c.validity;
        EXPECT_EQ(book.sectionGrid(0).Cells(2, 1), s(c.converted));
        // The converted rows are written back during the load, so the book is not left modified
        // and the file's DateFmt already holds the loading machine's format.
        EXPECT_FALSE(book.TariffsModified());
        TXSGDatafile file;
        file.setFileName(path);
        EXPECT_EQ(file.ReadString(s("DateFmt"), s("ShortDateFormat"), {}), c.loadedUnder.shortDateFormat);
    }
}

TEST_F(TariffsBookTest, UnconvertibleDatesShowOneMessageAndAreLeftAsTheyAre)
{
    // The "ddMM/yyyy" format cannot be converted to M/d/yyyy.
    saveSample(regional("ddMM/yyyy", '/'), s("0102/2005 - 3112/2005"));
    const ScopedRegionalSettings scoped(regional("M/d/yyyy", '/'));
    TariffsBook book(prompt);
    book.setCurrentTariffsPath(path);
    book.LoadTariffsFile();
    // Every section holds such a date, yet exactly one message is shown, and it is an Error.
    ASSERT_EQ(prompt.messageTexts(), QStringList{TariffsBook::conversionFailedMessage()});
    EXPECT_EQ(prompt.log().front().message.kind, MessageKind::Error);
    EXPECT_EQ(book.sectionGrid(8).Cells(2, 1), s("0102/2005 - 3112/2005"));
    // Saved with this machine's format, so the next load does not try again.
    prompt.clearLog();
    TariffsBook again(prompt);
    again.setCurrentTariffsPath(path);
    again.LoadTariffsFile();
    EXPECT_TRUE(prompt.log().empty());
}

TEST_F(TariffsBookTest, AFileWithoutDateFormatIsNeverConverted)
{
    saveSample(regional("dd.MM.yy", '.'), s("01.02.05 - 31.12.05"));
    {
        TXSGDatafile file;
        file.setFileName(path);
        // Removing the DateFmt record leaves the book no saved format to convert from.
        file.DeleteRecord(s("DateFmt"), s("ShortDateFormat"));
        ASSERT_TRUE(file.Close());
    }
    const QByteArray before = bytesOf(path);
    const ScopedRegionalSettings scoped(regional("M/d/yyyy", '/'));
    TariffsBook book(prompt);
    book.setCurrentTariffsPath(path);
    book.LoadTariffsFile();
    EXPECT_EQ(book.sectionGrid(0).Cells(2, 1), s("01.02.05 - 31.12.05"));
    // The load neither converts nor saves, so the file's bytes stay the same.
    EXPECT_EQ(bytesOf(path), before);
}

TEST_F(TariffsBookTest, TheSaveQuestionAndItsAnswers)
{
    saveSample(regional("dd.MM.yyyy", '.'), {});
    TariffsBook book(prompt);
    book.setCurrentTariffsPath(path);
    book.LoadTariffsFile();
    // EditCell marks the book modified, which is what makes SaveTariffsFile ask before writing.
    EXPECT_TRUE(book.sectionGrid(2).EditCell(3, 1, s("changed")));
    EXPECT_TRUE(book.TariffsModified());
    const QByteArray before = bytesOf(path);

    // Answering "No" cancels the save: it returns false, the book stays modified and the file is
    // untouched.
    prompt.addAnswer(s("No"));
    EXPECT_FALSE(book.SaveTariffsFile());
    ASSERT_EQ(prompt.log().size(), 1u);
    const UserMessage& asked = prompt.log().front().message;
    EXPECT_EQ(asked.text, TariffsBook::saveQuestion());
    EXPECT_EQ(asked.kind, MessageKind::Confirmation);
    // The question offers Yes and No, with Yes as the default.
    EXPECT_EQ(asked.buttons, DialogButton::Yes | DialogButton::No);
    EXPECT_EQ(asked.defaultButton, DialogButton::Yes);
    EXPECT_TRUE(book.TariffsModified());
    EXPECT_EQ(bytesOf(path), before);

    prompt.addAnswer(s("Yes"));
    EXPECT_TRUE(book.SaveTariffsFile());
    EXPECT_FALSE(book.TariffsModified());
    // Unmodified tariffs are saved without a question.
    EXPECT_TRUE(book.SaveTariffsFile());
    EXPECT_EQ(prompt.log().size(), 2u);
    // Changing the subject name also marks the book modified.
    book.setSubjectName(s("Mangalia"));
    EXPECT_TRUE(book.TariffsModified());
}

TEST_F(TariffsBookTest, AReadOnlyFileLoadsAndDropsTheUnsavedState)
{
    saveSample(regional("dd.MM.yyyy", '.'), {});
    // Owner and user read permission only, which makes the file read-only for its owner.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser);
    const QByteArray before = bytesOf(path);
    TariffsBook book(prompt);
    book.setCurrentTariffsPath(path);
    book.LoadTariffsFile();
    // Some users, for example one who may write any file, are not denied writing; the test
    // restores write permission and is skipped instead of failing.
    if (!book.TariffsFile().ReadOnly()) {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        GTEST_SKIP() << "the data file does not see the file as read-only for this user";
    }
    EXPECT_EQ(book.sectionGrid(3).Cells(1, 1), s("C3"));
    book.sectionGrid(3).EditCell(3, 1, s("changed"));
    book.setForceSave(true);
    // Even when forced, saving a read-only file fails without any message, drops the modified
    // state and leaves the bytes unchanged.
    EXPECT_FALSE(book.SaveTariffsFile());
    EXPECT_FALSE(book.TariffsModified());
    EXPECT_TRUE(prompt.log().empty());
    EXPECT_EQ(bytesOf(path), before);
    // Write permission is restored so the temporary directory can remove the file.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(TariffsBookTest, AMissingFileReportsEveryGridInLoadOrder)
{
    const QString missing = dir.filePath(s("Missing.trf"));
    TariffsBook book(prompt);
    book.setCurrentTariffsPath(missing);
    // A grid that fails to load fails the load: a caller never takes the empty book for the file.
    EXPECT_FALSE(book.LoadTariffsFile());
    // Ten messages, one for each of the nine section grids and the script grid, each beginning
    // with the grid name and CRLF, in the order the grids are loaded.
    ASSERT_EQ(prompt.log().size(), 10u);
    EXPECT_TRUE(prompt.log().front().message.text.startsWith(s("xsgAgencyFees\r\n")));
    EXPECT_TRUE(prompt.log().at(8).message.text.startsWith(s("xsgPortAccess\r\n")));
    EXPECT_TRUE(prompt.log().back().message.text.startsWith(s("xsgScripts\r\n")));
    EXPECT_EQ(book.subjectOperation(), QString());
    EXPECT_EQ(book.subjectName(), QString());
    // The path did not exist before the load, but a file is there afterwards.
    EXPECT_TRUE(QFile::exists(missing));
}
