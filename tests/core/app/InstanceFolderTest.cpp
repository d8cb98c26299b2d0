#include "app/InstanceFolder.h"
#include "TestText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

using namespace tarvex::app;

namespace {

using tarvex::testtext::s;

unsigned modeOf(const QString& path)
{
    struct stat status
    {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

} // namespace

// The lock and socket live only in a folder of the user's alone: the runtime folder when it is private,
// else one made 0700 under the cache folder; never a shared folder, where another user could plant them.
TEST(InstanceFolder, OnlyAPrivateFolderIsUsed)
{
    const bool root = ::geteuid() == 0;
    const struct
    {
        const char* what;
        const char* runtime; // "" none; else made with `runtimeMode`
        unsigned runtimeMode;
        bool runtimeOfAnotherUser;
        const char* chosen; // "runtime", "cache" or "" (none)
    } cases[] = {
        {"a private runtime folder", "run", 0700, false, "runtime"},
        {"no runtime folder", "", 0, false, "cache"},
        {"a runtime folder others may enter", "run", 0755, false, "cache"},
        {"the shared temporary folder", "tmp", 01777, false, "cache"},
        {"a runtime folder of another user", "run", 0700, true, "cache"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.runtimeOfAnotherUser && !root)
            continue;
        QTemporaryDir base;
        QString runtime;
        if (*c.runtime) {
            runtime = base.filePath(s(c.runtime));
            ASSERT_TRUE(QDir().mkpath(runtime));
            ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), c.runtimeMode), 0);
            if (c.runtimeOfAnotherUser) {
                ASSERT_EQ(::chown(QFile::encodeName(runtime).constData(), 65534, 65534), 0);
            }
        }
        const QString cache = base.filePath(s("cache"));
        QString error;
        const QString chosen = InstanceFolder::choose(runtime, cache, &error);
        const QString expected =
            std::string_view(c.chosen) == "runtime" ? runtime : cache + s("/tarvex-instance");
        EXPECT_EQ(chosen, expected) << error.toStdString();
        EXPECT_TRUE(InstanceFolder::isPrivate(chosen));
        EXPECT_EQ(modeOf(chosen) & 077, 0u);
    }
}

// A cache folder that is not private either (made by someone else, or opened to others) is not used: no
// single-instance hand-over at all rather than a shared one.
TEST(InstanceFolder, NoFolderRatherThanASharedOne)
{
    QTemporaryDir base;
    const QString cache = base.filePath(s("cache"));
    ASSERT_TRUE(QDir().mkpath(cache + s("/tarvex-instance")));
    ASSERT_EQ(::chmod(QFile::encodeName(cache + s("/tarvex-instance")).constData(), 0777), 0);
    QString error;
    EXPECT_EQ(InstanceFolder::choose(QString(), cache, &error), QString());
    EXPECT_TRUE(error.contains(s("is not a folder of this user's alone"))) << error.toStdString();
    EXPECT_EQ(InstanceFolder::choose(QString(), QString(), &error), QString());
    EXPECT_FALSE(error.isEmpty());

    // A link to a private folder is no private folder.
    const QString real = base.filePath(s("real"));
    ASSERT_TRUE(QDir().mkpath(real));
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0700), 0);
    const QString link = base.filePath(s("link"));
    ASSERT_TRUE(QFile::link(real, link));
    EXPECT_TRUE(InstanceFolder::isPrivate(real));
    EXPECT_FALSE(InstanceFolder::isPrivate(link));
}

// A lock or socket is trusted only when it is the user's own and no link; a missing one may be made.
TEST(InstanceFolder, OnlyTheUsersOwnEntriesAreTrusted)
{
    QTemporaryDir base;
    const QString lock = base.filePath(s("lock"));
    EXPECT_TRUE(InstanceFolder::isOwnEntry(lock));
    QFile(lock).open(QIODevice::WriteOnly);
    EXPECT_TRUE(InstanceFolder::isOwnEntry(lock));
    const QString link = base.filePath(s("socket"));
    ASSERT_TRUE(QFile::link(lock, link));
    EXPECT_FALSE(InstanceFolder::isOwnEntry(link));
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(lock).constData(), 65534, 65534), 0);
        EXPECT_FALSE(InstanceFolder::isOwnEntry(lock));
    }
}
