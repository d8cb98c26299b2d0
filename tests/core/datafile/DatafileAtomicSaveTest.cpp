/*
 * Tests that TXSGDatafile writes a group back through AtomicFileWriter, so the file on disk
 * changes all at once or not at all. Each test writes records with writeGroup, ends the group with
 * Close, and then inspects the bytes on disk. A fault hook set with setWriteFaultHook is asked at
 * every write step and can make that step fail with an errno. Clearing the hook restores normal
 * writes on the same object.
 */
#include "DatafileTestSupport.h"
#include "datafile/TXSGDatafile.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>

using namespace tarvex;
using tarvex::test::DataDir;
using Step = AtomicFileWriter::Step;

namespace {

const QString kSection = QStringLiteral("Tariffs");

void writeGroup(TXSGDatafile& df, const QString& value)
{
    df.WriteString(kSection, QStringLiteral("Subject"), value);
    df.WriteInteger(kSection, QStringLiteral("Count"), int(value.size()));
    // The long filler makes each group several thousand bytes. Ending it with the value makes the
    // old and new files differ in both length and content.
    df.WriteString(kSection, QStringLiteral("Filler"), QString(5000, u'x') + value);
}

} // namespace

// A write-back that fails at any step leaves the file with its former content, reports the failure, and
// leaves no temporary file behind; the next group writes the new content.
TEST(DatafileAtomicSave, InterruptedWriteKeepsTheFormerContent)
{
    // Each step of the write-back is tried as the failing one, so every path that gives up before
    // or at the rename is covered.
    const Step steps[] = {Step::CreateTemporary, Step::WriteFirstHalf, Step::WriteSecondHalf, Step::Sync,
                          Step::Permissions,     Step::Rename};
    for (const Step failing : steps) {
        SCOPED_TRACE(int(failing));
        DataDir dir;
        const QString path = dir.path(QStringLiteral("tariffs.trf"));
        TXSGDatafile df;
        df.setFileName(path);
        writeGroup(df, QStringLiteral("old"));
        ASSERT_TRUE(df.Close());
        const QByteArray before = DataDir::read(path);

        std::vector<Step> seen;
        // The hook records each step it is asked about and returns EIO for the chosen step and 0
        // for the rest. The last step seen proves the writer stops there.
        df.setWriteFaultHook([&](Step step) {
            seen.push_back(step);
            return step == failing ? EIO : 0;
        });
        writeGroup(df, QStringLiteral("newer"));
        EXPECT_FALSE(df.Close());
        EXPECT_FALSE(df.LastError().isEmpty());
        EXPECT_EQ(seen.back(), failing);
        EXPECT_EQ(DataDir::read(path), before);
        // Hidden is included so that a leftover temporary file would show up even if its name
        // starts with a dot.
        EXPECT_EQ(QDir(dir.path(QString())).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("tariffs.trf")});
        EXPECT_EQ(df.ReadString(kSection, QStringLiteral("Subject"), {}), QStringLiteral("old"));
        df.Close();

        // An empty hook lets every step succeed again.
        df.setWriteFaultHook({});
        writeGroup(df, QStringLiteral("newer"));
        ASSERT_TRUE(df.Close());
        EXPECT_EQ(df.ReadString(kSection, QStringLiteral("Subject"), {}), QStringLiteral("newer"));
        // "newer" has five characters, and writeGroup stores that size as Count.
        EXPECT_EQ(df.ReadInteger(kSection, QStringLiteral("Count"), 0), 5);
        df.Close();
    }
}

TEST(DatafileAtomicSave, KeepsTheFilePermissions)
{
    DataDir dir;
    const QString path = dir.path(QStringLiteral("profile.vdt"));
    TXSGDatafile df;
    df.setFileName(path);
    writeGroup(df, QStringLiteral("a"));
    ASSERT_TRUE(df.Close());
    const auto permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path, permissions));
    writeGroup(df, QStringLiteral("b"));
    ASSERT_TRUE(df.Close());
    // The User flags describe the running process's own access, not the owner bits that were set,
    // so they are masked out before comparing.
    EXPECT_EQ(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), permissions);
}

TEST(DatafileAtomicSave, FolderThatCannotTakeTheTemporaryFileReportsFailure)
{
    DataDir dir;
    const QString folder = dir.path(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/t.trf");
    TXSGDatafile df;
    df.setFileName(path);
    writeGroup(df, QStringLiteral("a"));
    ASSERT_TRUE(df.Close());
    // Replace the folder by a file of the same name after opening: the write-back has nowhere to go.
    EXPECT_EQ(df.ReadString(kSection, QStringLiteral("Subject"), {}), QStringLiteral("a"));
    writeGroup(df, QStringLiteral("b"));
    // Swapping the folder for a file after the group has started leaves no place for the temporary
    // file.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    DataDir::write(folder, "not a folder");
    EXPECT_FALSE(df.Close()) << "a failed write is never reported as success";
}
