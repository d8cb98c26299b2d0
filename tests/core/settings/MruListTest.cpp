/*
 * Tests MruList, a list of recently used file paths with a size limit, and its saving to and
 * loading from one section of an INI file. add puts a path on top, and a path that differs from a
 * listed one only in case moves that entry up; when the limit is passed, the oldest entry drops
 * off. save writes a section named after the owner window with Count and File_n keys. load
 * replaces the list with whatever can be read, even from a damaged or missing file.
 */
#include "settings/MruList.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using tarvex::settings::MruList;

namespace {

// Builds a QStringList from UTF-8 literals, so that expected lists can be written as brace lists.
QStringList names(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* s : list)
        out << QString::fromUtf8(s);
    return out;
}

} // namespace

TEST(MruList, MostRecentFirstAndCaseInsensitiveMoves)
{
    MruList mru(8);
    for (const char* p : {"/a/One.vdt", "/a/Two.vdt", "/a/Three.trf"})
        mru.add(QString::fromUtf8(p));
    // The newest entry comes first.
    EXPECT_EQ(mru.files(), names({"/a/Three.trf", "/a/Two.vdt", "/a/One.vdt"}));

    // Another spelling of a listed path moves that entry to the top, with the new spelling.
    EXPECT_TRUE(mru.add(QStringLiteral("/A/ONE.VDT")));
    // The moved entry takes the new capitalization, the others shift down, and the count stays at
    // three.
    EXPECT_EQ(mru.files(), names({"/A/ONE.VDT", "/a/Three.trf", "/a/Two.vdt"}));

    // add returns false whenever the list is left unchanged.
    EXPECT_FALSE(mru.add(QString())) << "an empty path is not listed";
    EXPECT_FALSE(mru.add(QStringLiteral("/A/ONE.VDT"))) << "already on top";
    EXPECT_EQ(mru.files().size(), 3);
}

TEST(MruList, TheNinthFilePushesOutTheOldest)
{
    MruList mru(8);
    // Nine adds into eight places: "/f/1.vdt" drops off the end.
    for (int i = 1; i <= 9; ++i)
        mru.add(QStringLiteral("/f/%1.vdt").arg(i));
    ASSERT_EQ(mru.files().size(), 8);
    EXPECT_EQ(mru.files().first(), QStringLiteral("/f/9.vdt"));
    EXPECT_EQ(mru.files().last(), QStringLiteral("/f/2.vdt"));

    // Lowering the limit cuts the current list down to the newest two.
    mru.setNumFiles(2);
    EXPECT_EQ(mru.files(), names({"/f/9.vdt", "/f/8.vdt"}));
}

TEST(MruList, SavesAndLoadsItsSection)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("tarvex.INI"));
    MruList mru(8);
    // A comma and non-ASCII letters must come back from the INI file unchanged.
    mru.add(QStringLiteral("/p/old, with comma.vdt"));
    mru.add(QStringLiteral("/p/Ünïcode & more.trf"));
    ASSERT_TRUE(mru.save(ini, QStringLiteral("FmMain")));

    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The section name is "MRU_Files_" followed by the owner's name.
    EXPECT_TRUE(text.contains("[MRU_Files_FmMain]"));
    EXPECT_TRUE(text.contains("Count=2"));

    MruList back(8);
    back.load(ini, QStringLiteral("FmMain"));
    EXPECT_EQ(back.files(), mru.files());

    MruList other(8);
    other.load(ini, QStringLiteral("FmOther"));
    EXPECT_TRUE(other.isEmpty()) << "each owner window has its own section";

    // A shorter list replaces the former keys instead of leaving stale File_n entries behind.
    MruList shorter(8);
    shorter.add(QStringLiteral("/p/only.vdt"));
    ASSERT_TRUE(shorter.save(ini, QStringLiteral("FmMain")));
    // Reloading into back replaces its two entries instead of merging with them.
    back.load(ini, QStringLiteral("FmMain"));
    EXPECT_EQ(back.files(), names({"/p/only.vdt"}));
}

// The list goes through the program's one writer: other sections stay, and a file that may not be written is
// refused with the reason, unchanged.
TEST(MruList, SaveKeepsOtherSectionsAndRefusesAReadOnlyFile)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("tarvex.INI"));
    {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Another section written beforehand must survive the save.
        file.write("[Other]\nKept=yes\n");
    }
    MruList mru(8);
    mru.add(QStringLiteral("/p/a.vdt"));
    const tarvex::Result<void> saved = mru.save(ini, QStringLiteral("FmMain"));
    ASSERT_TRUE(saved.ok()) << saved.message().toStdString();
    EXPECT_EQ(QSettings(ini, QSettings::IniFormat).value(QStringLiteral("Other/Kept")).toString(),
              QStringLiteral("yes"));

    // The file is made read-only for everyone, so the next save must be refused.
    ASSERT_TRUE(QFile::setPermissions(ini, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes are kept so the file can be compared after the refused save.
    const QByteArray before = file.readAll();
    file.close();
    // The list is changed, so a save that got through would leave different bytes.
    mru.add(QStringLiteral("/p/b.vdt"));
    const tarvex::Result<void> refused = mru.save(ini, QStringLiteral("FmMain"));
    const QString error = refused.message();
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(error.endsWith(QStringLiteral("Permission denied"))) << error.toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST(MruList, DamagedOrMissingFilesGiveWhatCanBeRead)
{
    QTemporaryDir dir;
    struct Case
    {
        const char* name;
        QByteArray content;
        QStringList expected;
    };
    // A missing file or a section without Count gives nothing, even when File_0 is present. A huge
    // Count still yields only the keys that exist. A blank File_1 and an absent File_3 are
    // skipped, and File_2, which differs from File_0 only in case, is dropped so the first
    // spelling stays. A limit of 2 keeps the first two. Random bytes give nothing.
    const Case cases[] = {
        {"missing file", QByteArray(), {}},
        {"no count", "[MRU_Files_FmMain]\nFile_0=/x.vdt\n", {}},
        {"count past the keys", "[MRU_Files_FmMain]\nCount=2147483647\nFile_0=/x.vdt\nFile_1=/y.vdt\n",
         names({"/x.vdt", "/y.vdt"})},
        {"gaps, blanks and repeats",
         "[MRU_Files_FmMain]\nCount=5\nFile_0=/x.vdt\nFile_1=\nFile_2=/X.VDT\nFile_4=/z.trf\n",
         names({"/x.vdt", "/z.trf"})},
        {"more than the limit", "[MRU_Files_FmMain]\nCount=3\nFile_0=/a\nFile_1=/b\nFile_2=/c\n",
         names({"/a", "/b"})},
        {"random bytes", QByteArray("\x00\xff[[\n=\x01\x02", 9), {}},
    };
    for (const Case& c : cases) {
        const QString ini = dir.filePath(QString::fromUtf8(c.name) + QStringLiteral(".INI"));
        // Only the missing-file case has null content, so no file is written for it; the random
        // bytes are built with an explicit length so they keep their embedded NUL.
        if (!c.content.isNull()) {
            QFile f(ini);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        // Only the "more than the limit" case gets a limit of 2.
        MruList mru(std::string_view(c.name) == "more than the limit" ? 2 : 8);
        // An entry added before load shows that load replaces the list, even when it reads
        // nothing.
        mru.add(QStringLiteral("/stale.vdt"));
        mru.load(ini, QStringLiteral("FmMain"));
        EXPECT_EQ(mru.files(), c.expected) << c.name;
    }
}
