/*
 * Tests how the data folder is chosen and created, how it is filled with defaults on first start,
 * and how installed defaults are found. setCommandLineFolder changes what DataFolder::path
 * returns, so that test clears it before it ends.
 */
#include "common/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using tarvex::DataFolder;

TEST(DataFolder, ChoosesByPrecedence)
{
    const QString cli = QStringLiteral("/cli");
    const QString env = QStringLiteral("/env");
    const QString exe = QStringLiteral("/exe");
    const QString app = QStringLiteral("/app");
    // The command line wins, then the environment, then the executable's folder while the fourth
    // argument is true, and the app folder otherwise.
    EXPECT_EQ(DataFolder::choose(cli, env, exe, true, app), cli);
    EXPECT_EQ(DataFolder::choose({}, env, exe, true, app), env);
    EXPECT_EQ(DataFolder::choose({}, {}, exe, true, app), exe);
    EXPECT_EQ(DataFolder::choose({}, {}, exe, false, app), app);
}

TEST(DataFolder, CommandLineFolderIsCreatedAndUsed)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/nested/data");
    DataFolder::setCommandLineFolder(folder);
    EXPECT_EQ(DataFolder::path(), QDir(folder).absolutePath());
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_EQ(DataFolder::filePath(QStringLiteral("Default.trf")), folder + QStringLiteral("/Default.trf"));
    // Clears the choice so later tests see no command-line folder.
    DataFolder::setCommandLineFolder({});
}

namespace {

void touch(const QString& path)
{
    QFile file(path);
    // ASSERT_TRUE in a void helper ends only touch, not the calling test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

} // namespace

TEST(DataFolder, FirstStartCopiesTheDefaultsOnlyIntoAFolderWithoutData)
{
    QTemporaryDir defaults;
    touch(defaults.filePath(QStringLiteral("Default.trf")));
    touch(defaults.filePath(QStringLiteral("T1in.tdt")));
    touch(defaults.filePath(QStringLiteral("notes.txt")));
    // The source is read-only so the test can check that the copy is still made writable.
    QFile::setPermissions(defaults.filePath(QStringLiteral("Default.trf")), QFile::ReadOwner);

    QTemporaryDir empty;
    touch(empty.filePath(QStringLiteral("tarvex.INI"))); // other files do not count
    // Only the .trf and .tdt files are copied, notes.txt is not, and tarvex.INI alone does not
    // make the folder count as used.
    EXPECT_EQ(DataFolder::populate(empty.path(), defaults.path()),
              (QStringList{QStringLiteral("Default.trf"), QStringLiteral("T1in.tdt")}));
    EXPECT_TRUE(QFile::permissions(empty.filePath(QStringLiteral("Default.trf"))) & QFile::WriteOwner);

    QTemporaryDir used;
    touch(used.filePath(QStringLiteral("Mine.trf")));
    // One existing .trf marks the folder as used, so nothing is copied.
    EXPECT_TRUE(DataFolder::populate(used.path(), defaults.path()).isEmpty());
    EXPECT_FALSE(QFile::exists(used.filePath(QStringLiteral("Default.trf"))));
}

TEST(DataFolder, AnInstalledProgramFindsItsDefaultsBesideItsBinFolder)
{
    QTemporaryDir prefix;
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    EXPECT_EQ(DataFolder::installedDefaultsFolder(bin), QString()); // not installed: the build's own folder
    QDir().mkpath(prefix.filePath(QStringLiteral("share/tarvex")));
    EXPECT_EQ(DataFolder::installedDefaultsFolder(bin),
              QDir(prefix.filePath(QStringLiteral("share/tarvex"))).absolutePath());
    // The test program itself is not installed.
    EXPECT_FALSE(DataFolder::defaultsFolder().isEmpty());
}
