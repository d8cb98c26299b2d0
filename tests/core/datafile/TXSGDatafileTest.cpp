/*
 * Tests the record file component. Each record is a header naming a section and a key, followed by
 * its data. Reads and writes open the file on demand; Close writes pending changes back, and
 * rewriting a record moves it to the end. A fixture gives each test a file inside its DataDir and
 * builds components with a chosen key and cipher variant. The tests cover the byte layout, typed
 * reads with defaults, name matching, name length limits, the two cipher variants, failed opens,
 * read-only files and changing the file or key while open.
 */
#include "datafile/TXSGDatafile.h"
#include "DatafileTestSupport.h"
#include "datafile/DatafileCipher.h"

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace tarvex;
using tarvex::test::DataDir;

namespace {

const QString kSection = QStringLiteral("Settings");

struct DatafileTest : ::testing::Test
{
    DataDir dir;
    // Built after dir because members are initialised in declaration order, so dir already exists
    // when its path is taken.
    QString file = dir.path(QStringLiteral("data.trf"));

    // A component on `file` with an empty key unless given one.
    std::unique_ptr<TXSGDatafile> make(const QString& key = {}, bool oldEncript = false)
    {
        auto datafile = std::make_unique<TXSGDatafile>();
        datafile->setFileName(file);
        // Even an empty key is set explicitly, replacing the key a new component takes by default.
        datafile->setEncriptKey(key);
        datafile->setOldEncript(oldEncript);
        return datafile;
    }
};

} // namespace

TEST_F(DatafileTest, LaysOutRecordsAsHeaderAndData)
{
    auto df = make();
    // Write returns the data size: "ab" plus its terminating zero is 3, and an integer is 4.
    EXPECT_EQ(df->WriteString(QStringLiteral("Sect"), QStringLiteral("Key"), QStringLiteral("ab")), 3);
    EXPECT_EQ(df->WriteInteger(QStringLiteral("S2"), QStringLiteral("K2"), -2), 4);
    ASSERT_TRUE(df->Close());

    // With an empty key, the headers are plain and each record's data follows its header directly;
    // -2 is four little-endian bytes.
    QByteArray expected = test::plainHeader("Sect", "Key", 3) + QByteArray("ab\0", 3);
    expected += test::plainHeader("S2", "K2", 4) + QByteArray("\xFE\xFF\xFF\xFF", 4);
    EXPECT_EQ(DataDir::read(file), expected);
}

TEST_F(DatafileTest, TypedValuesRoundTripAndFallBackToDefaults)
{
    auto df = make(QStringLiteral("SomeKey"));
    df->WriteString(kSection, QStringLiteral("Text"), QStringLiteral("Constantza \u20AC"));
    df->WriteString(kSection, QStringLiteral("Empty"), QString());
    df->WriteInteger(kSection, QStringLiteral("Int"), -123456);
    df->WriteFloat(kSection, QStringLiteral("Float"), 12.75);
    df->WriteBool(kSection, QStringLiteral("Bool"), true);
    // Two bytes: too short for an integer read, but still readable as text and as a stream.
    const QByteArray two("\x05\x00", 2);
    df->WriteStream(kSection, QStringLiteral("Two"), two);
    df->WriteStream(kSection, QStringLiteral("Eight"), QByteArray("\x07\x00\x00\x00\x09\x09\x09\x09", 8));
    ASSERT_TRUE(df->Close());

    auto back = make(QStringLiteral("SomeKey"));
    EXPECT_EQ(back->ReadString(kSection, QStringLiteral("Text"), {}), QStringLiteral("Constantza \u20AC"));
    EXPECT_EQ(back->ReadString(kSection, QStringLiteral("Empty"), QStringLiteral("dflt")), QString())
        << "an empty text is a record of one zero byte, not a missing value";
    EXPECT_EQ(back->ReadInteger(kSection, QStringLiteral("Int"), 0), -123456);
    EXPECT_EQ(back->ReadFloat(kSection, QStringLiteral("Float"), 0), 12.75);
    EXPECT_TRUE(back->ReadBool(kSection, QStringLiteral("Bool"), false));
    EXPECT_EQ(back->ReadInteger(kSection, QStringLiteral("Two"), 77), 77) << "too short for an integer";
    EXPECT_EQ(back->ReadInteger(kSection, QStringLiteral("Eight"), 77), 7) << "the first 4 bytes";
    EXPECT_EQ(back->ReadFloat(kSection, QStringLiteral("Int"), 1.5), 1.5) << "too short for a float";
    // A text read stops at the zero byte, so the record 05 00 reads as one character.
    EXPECT_EQ(back->ReadString(kSection, QStringLiteral("Two"), {}), QStringLiteral("\u0005"));
    EXPECT_EQ(back->ReadString(kSection, QStringLiteral("Missing"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_EQ(back->ReadInteger(QStringLiteral("Other"), QStringLiteral("Int"), 9), 9);
    QByteArray stream("untouched");
    // A missing record returns -1 and leaves the buffer as it was; a found one returns its size
    // and replaces the buffer.
    EXPECT_EQ(back->ReadStream(kSection, QStringLiteral("Missing"), stream), -1);
    EXPECT_EQ(stream, QByteArray("untouched"));
    EXPECT_EQ(back->ReadStream(kSection, QStringLiteral("Two"), stream), 2);
    EXPECT_EQ(stream, two);
    EXPECT_TRUE(back->Close()) << "reads alone leave nothing to write";
}

TEST_F(DatafileTest, NamesIgnoreCaseAndTestKeyFindsTheFirstRecordOfASection)
{
    auto df = make(QStringLiteral("k"));
    df->WriteString(QStringLiteral("DecSep"), QStringLiteral("DecimalSeparator"), QStringLiteral(","));
    df->WriteString(QStringLiteral("Grid"), QStringLiteral("First"), QStringLiteral("1"));
    df->WriteString(QStringLiteral("Grid"), QStringLiteral("Second"), QStringLiteral("2"));
    EXPECT_EQ(df->ReadString(QStringLiteral("DECSEP"), QStringLiteral("decimalseparator"), {}),
              QStringLiteral(","));
    // The key "$test" returns the first record of the section, here First with "1". The section
    // name still matches without case.
    EXPECT_EQ(df->ReadString(QStringLiteral("grid"), QStringLiteral("$test"), {}), QStringLiteral("1"));
    EXPECT_EQ(df->ReadString(QStringLiteral("Grid"), QStringLiteral("$TEST"), QStringLiteral("none")),
              QStringLiteral("none"))
        << "\"$test\" is compared with case";
    DatafileHeader header;
    // FindRecord fills the header with the names as stored, not as asked.
    ASSERT_TRUE(df->FindRecord(QStringLiteral("GRID"), QStringLiteral("second"), header));
    EXPECT_EQ(header.SectionName, QStringLiteral("Grid"));
    EXPECT_EQ(header.KeyName, QStringLiteral("Second"));
    EXPECT_EQ(header.DataSize, 2);
}

TEST_F(DatafileTest, RewriteMovesTheRecordToTheEndAndKeepsTheOthers)
{
    auto df = make(QStringLiteral("AbC"));
    df->WriteString(kSection, QStringLiteral("A"), QStringLiteral("one"));
    df->WriteString(kSection, QStringLiteral("B"), QStringLiteral("two"));
    df->WriteString(kSection, QStringLiteral("C"), QStringLiteral("three"));
    ASSERT_TRUE(df->Close());
    // "settings"/"a" matches the stored Settings/A without case, so the old record goes and a new
    // one is written at the end with the new spelling.
    df->WriteString(QStringLiteral("settings"), QStringLiteral("a"), QStringLiteral("uno"));
    ASSERT_TRUE(df->Close());

    auto back = make(QStringLiteral("AbC"));
    const std::vector<std::pair<QString, QString>> expected = {
        {kSection, QStringLiteral("B")},
        {kSection, QStringLiteral("C")},
        {QStringLiteral("settings"), QStringLiteral("a")}};
    EXPECT_EQ(back->RecordNames(), expected);
    EXPECT_EQ(back->ReadString(kSection, QStringLiteral("A"), {}), QStringLiteral("uno"));
    EXPECT_EQ(back->ReadString(kSection, QStringLiteral("C"), {}), QStringLiteral("three"));
    back->DeleteRecord(kSection, QStringLiteral("B"));
    // Deleting a record that does not exist changes nothing.
    back->DeleteRecord(kSection, QStringLiteral("Nothing"));
    ASSERT_TRUE(back->Close());
    // Left are C ("three" plus zero, 6 bytes) and settings/a ("uno" plus zero, 4 bytes), each
    // after an 80-byte header.
    EXPECT_EQ(DataDir::read(file).size(), 2 * 80 + 6 + 4);
}

TEST_F(DatafileTest, NamesOfThirtySixCharactersFitAndLongerOnesAreRefused)
{
    auto df = make(QStringLiteral("key"));
    const QString name36(36, u'N');
    const QString name37(37, u'N');
    // 36 characters is the longest section or key name accepted; 37 in either place returns -1.
    EXPECT_EQ(df->WriteInteger(name36, name36, 5), 4);
    EXPECT_EQ(df->WriteInteger(name37, QStringLiteral("k"), 5), -1);
    EXPECT_EQ(df->WriteInteger(QStringLiteral("s"), name37, 5), -1);
    ASSERT_TRUE(df->Close());
    // One 80-byte header plus a 4-byte integer.
    EXPECT_EQ(DataDir::read(file).size(), 84) << "the refused writes left nothing";
    auto back = make(QStringLiteral("key"));
    EXPECT_EQ(back->ReadInteger(name36.toLower(), name36, 0), 5);
    EXPECT_EQ(back->ReadInteger(name37, name36, -1), -1);
}

TEST_F(DatafileTest, FirstHeaderByteShowsTheCipherVariant)
{
    const QString key = QStringLiteral("BrantokTarvexDataFileKeyZmQwRtYuIo");
    for (const bool oldEncript : {false, true}) {
        // Each variant starts without a file, so only its own records are checked.
        QFile::remove(file);
        auto df = make(key, oldEncript);
        df->WriteString(kSection, QStringLiteral("A"), QStringLiteral("x"));
        df->WriteString(kSection, QStringLiteral("B"), QStringLiteral("y"));
        ASSERT_TRUE(df->Close());
        const QByteArray bytes = DataDir::read(file);
        // Two records, each an 80-byte header plus a one-letter text and its zero.
        ASSERT_EQ(bytes.size(), 2 * 82);
        // The first byte depends only on the variant, not on the record, as the byte at offset 82
        // shows for the second record.
        const char expected = oldEncript ? char(0x99) : char(0x99 ^ 'B');
        EXPECT_EQ(bytes.at(0), expected) << oldEncript;
        EXPECT_EQ(bytes.at(82), expected) << "every header is its own block";
        EXPECT_EQ(make(key, oldEncript)->ReadString(kSection, QStringLiteral("B"), {}), QStringLiteral("y"));
        EXPECT_EQ(make(key, !oldEncript)->ReadString(kSection, QStringLiteral("B"), QStringLiteral("?")),
                  QStringLiteral("?"))
            << "the other variant reads nothing";
    }
}

TEST_F(DatafileTest, NewComponentsUseTheProgramKey)
{
    // The default key is taken from this environment variable when the component is built, so the
    // variable is set before construction and removed afterwards.
    qputenv("TARVEX_DATAFILE_KEY", "TestKeyXyz");
    TXSGDatafile df;
    EXPECT_EQ(df.EncriptKey(), QStringLiteral("TestKeyXyz"));
    EXPECT_FALSE(df.OldEncript());
    EXPECT_TRUE(df.FileName().isEmpty());
    qunsetenv("TARVEX_DATAFILE_KEY");
}

TEST_F(DatafileTest, OpenCreatesAMissingFileAndFailsQuietlyWhereItCannot)
{
    auto df = make();
    // The first read opens the file, creating it empty when missing, and returns the default.
    EXPECT_EQ(df->ReadInteger(kSection, QStringLiteral("A"), 3), 3);
    EXPECT_TRUE(QFile::exists(file)) << "a read on a new path leaves an empty file";
    EXPECT_TRUE(df->Close());
    EXPECT_EQ(QFile(file).size(), 0);

    TXSGDatafile nowhere;
    // A path in a folder that does not exist cannot be opened. Every call then returns its failure
    // value: the default, -1 for writes and buffers, and true from Close.
    nowhere.setFileName(dir.path(QStringLiteral("missing/folder/x.trf")));
    EXPECT_FALSE(nowhere.Open());
    EXPECT_EQ(nowhere.ReadString(kSection, QStringLiteral("A"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(nowhere.WriteInteger(kSection, QStringLiteral("A"), 1), -1);
    QByteArray buffer;
    EXPECT_EQ(nowhere.ReadBuffer(kSection, QStringLiteral("A"), buffer), -1);
    EXPECT_TRUE(nowhere.Close());

    TXSGDatafile unnamed;
    // Without a file name, Open fails.
    EXPECT_FALSE(unnamed.Open());
}

TEST_F(DatafileTest, ReadOnlyFileIsReadButNeverWritten)
{
    auto df = make();
    df->WriteInteger(kSection, QStringLiteral("A"), 1);
    ASSERT_TRUE(df->Close());
    EXPECT_FALSE(df->ReadOnly());
    // The file is made read-only after the writing session, so ReadOnly only turns true at the
    // next open.
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadUser));
    const QByteArray before = DataDir::read(file);

    EXPECT_EQ(df->ReadInteger(kSection, QStringLiteral("A"), 0), 1);
    EXPECT_TRUE(df->ReadOnly());
    EXPECT_EQ(df->WriteInteger(kSection, QStringLiteral("A"), 2), -1);
    // Writes and deletes are refused on a read-only file, and Close writes nothing, so the bytes
    // stay as they were.
    df->DeleteRecord(kSection, QStringLiteral("A"));
    EXPECT_TRUE(df->Close());
    EXPECT_TRUE(df->ReadOnly()) << "kept after Close";
    EXPECT_EQ(DataDir::read(file), before);
}

TEST_F(DatafileTest, ChangingTheFileOrCipherOfAnOpenFileNeverMixesFiles)
{
    auto df = make(QStringLiteral("key1"));
    df->WriteInteger(kSection, QStringLiteral("A"), 1);
    // The key changes while the file is open with a pending record. Changing the file name then
    // closes the first file and writes the record back with key1, the key it was opened with.
    df->setEncriptKey(QStringLiteral("key2"));
    const QString other = dir.path(QStringLiteral("other.trf"));
    df->setFileName(other);
    EXPECT_FALSE(df->IsOpen()) << "the first file was closed";
    // Setting a new file name does not create that file.
    EXPECT_FALSE(QFile::exists(other));
    EXPECT_EQ(make(QStringLiteral("key1"))->ReadInteger(kSection, QStringLiteral("A"), 0), 1)
        << "written back to its own file with the key it was read with";
    // The new file, read with key2, has no record A, so the default comes back.
    EXPECT_EQ(df->ReadInteger(kSection, QStringLiteral("A"), 0), 0);
}
