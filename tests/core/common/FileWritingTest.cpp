#include "TestText.h"
#include "common/AtomicFileWriter.h"
#include "common/InputFile.h"
#include "common/OutputPath.h"
#include "common/ScratchFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tarvex;
using Step = AtomicFileWriter::Step;

namespace {

using tarvex::testtext::s;

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Every entry of the folder, hidden ones too: a temporary file left behind shows here.
QStringList entries(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The id of a process that has ended (and been reaped): no process runs under it.
pid_t finishedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

} // namespace

// A write that fails at any step, for any reason the system gives, leaves the former file whole, removes
// its temporary file and names the path and the system's reason.
TEST(AtomicFileWriter, FailedStepKeepsTheFormerFileAndSaysWhy)
{
    const struct
    {
        Step step;
        int error;
        const char* reason;
    } cases[] = {
        {Step::CreateTemporary, EACCES, "Permission denied"},
        {Step::WriteFirstHalf, ENOSPC, "No space left on device"},
        {Step::WriteSecondHalf, ENOSPC, "No space left on device"},
        {Step::Sync, EIO, "Input/output error"},
        {Step::Permissions, EPERM, "Operation not permitted"},
        {Step::Rename, EXDEV, "Invalid cross-device link"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(s("Default.trf"));
        writeAll(path, "former content");
        std::vector<Step> seen;
        QString error;
        EXPECT_FALSE(AtomicFileWriter::write(path, QByteArray(10000, 'n'), &error, [&](Step step) {
            seen.push_back(step);
            return step == c.step ? c.error : 0;
        }));
        EXPECT_EQ(seen.back(), c.step);
        EXPECT_EQ(readAll(path), "former content");
        EXPECT_EQ(entries(dir), QStringList{s("Default.trf")});
        EXPECT_EQ(error, s("Cannot write \"%1\": %2").arg(path, s(c.reason)));
    }
}

TEST(AtomicFileWriter, ReplacesKeepingModeAndCreatesWithTheUsualMode)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(s("profile.vdt"));
    writeAll(path, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    QString error;
    ASSERT_TRUE(AtomicFileWriter::write(path, "new", &error)) << error.toStdString();
    EXPECT_EQ(readAll(path), "new");
    struct stat status
    {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);

    const QString fresh = dir.filePath(s("fresh.tdt"));
    ASSERT_TRUE(AtomicFileWriter::write(fresh, "", &error)) << error.toStdString();
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ASSERT_EQ(::stat(QFile::encodeName(fresh).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0666u & ~mask) << "not the 0600 of a temporary file";
    EXPECT_EQ(entries(dir), (QStringList{s("fresh.tdt"), s("profile.vdt")}));
}

// A target that may not be written is refused before any work: nothing is created beside it.
TEST(AtomicFileWriter, ReadOnlyTargetOrFolderIsRefusedBeforeAnyWork)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(s("locked.trf"));
    writeAll(path, "kept");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    EXPECT_TRUE(AtomicFileWriter::isReadOnly(path));
    bool worked = false;
    QString error;
    EXPECT_FALSE(AtomicFileWriter::write(path, "new", &error, [&](Step) {
        worked = true;
        return 0;
    }));
    EXPECT_FALSE(worked);
    EXPECT_EQ(error, s("Cannot write \"%1\": Permission denied").arg(path));
    EXPECT_EQ(readAll(path), "kept");
    EXPECT_EQ(QFile::permissions(path) & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther), 0);

    EXPECT_FALSE(AtomicFileWriter::write(dir.path(), "new", &error));
    EXPECT_TRUE(error.endsWith(s("Is a directory"))) << error.toStdString();
    EXPECT_FALSE(AtomicFileWriter::write(dir.filePath(s("no/such/folder.trf")), "new", &error));
    EXPECT_TRUE(error.endsWith(s("No such file or directory"))) << error.toStdString();
}

TEST(AtomicFileWriter, LinkKeepsPointingAtTheReplacedFile)
{
    QTemporaryDir dir;
    const QString real = dir.filePath(s("real.trf"));
    const QString link = dir.filePath(s("link.trf"));
    writeAll(real, "old");
    ASSERT_TRUE(QFile::link(real, link));
    QString error;
    ASSERT_TRUE(AtomicFileWriter::write(link, "new", &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(real), "new");
}

// The new content of a private file is never readable by others, not even while it is written: the
// temporary file is the owner's alone from its creation until it takes the target's mode.
TEST(AtomicFileWriter, TemporaryFileOfAPrivateTargetIsPrivateFromTheStart)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(s("private.vdt"));
    writeAll(path, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    std::vector<unsigned> modes;
    QString error;
    ASSERT_TRUE(AtomicFileWriter::write(path, "new secret", &error, [&](Step step) {
        if (step == Step::WriteSecondHalf || step == Step::Sync) {
            for (const QString& name : entries(dir)) {
                struct stat status
                {};
                if (name.endsWith(s(".tmp")) &&
                    ::stat(QFile::encodeName(dir.filePath(name)).constData(), &status) == 0)
                    modes.push_back(status.st_mode & 07777);
            }
        }
        return 0;
    })) << error.toStdString();
    EXPECT_EQ(modes, (std::vector<unsigned>{0600u, 0600u}));
    EXPECT_EQ(readAll(path), "new secret");
}

// Links planted by another user in a shared folder are never followed: in a sticky folder such a link is
// refused (the file it names, or the place it points to, stays untouched); in a folder without the sticky
// bit the link itself is replaced. The writer's own link is followed, as before.
TEST(AtomicFileWriter, AnotherUsersLinkIsNotFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "making a link of another user's needs root";
    const uid_t nobody = 65534;
    const struct
    {
        const char* what;
        bool sticky;
        bool dangling;
        bool refused;
    } cases[] = {
        {"sticky folder, link to a private file", true, false, true},
        {"sticky folder, dangling link", true, true, true},
        {"plain folder, link to a private file", false, false, false},
        {"plain folder, dangling link", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir secrets;
        QTemporaryDir shared;
        ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), c.sticky ? 01777 : 0777), 0);
        const QString victim = secrets.filePath(s("victim.vdt"));
        if (!c.dangling) {
            writeAll(victim, "private");
            ASSERT_EQ(::chmod(QFile::encodeName(victim).constData(), 0600), 0);
        }
        const QString link = shared.filePath(s("report.txt"));
        ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(link).constData()), 0);
        ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), nobody, nobody), 0);

        QString error;
        const bool written = AtomicFileWriter::write(link, "report", &error);
        EXPECT_EQ(written, !c.refused) << error.toStdString();
        if (c.refused) {
            EXPECT_EQ(error, s("Cannot write \"%1\": %2").arg(link, AtomicFileWriter::linkRefusal()));
            EXPECT_TRUE(QFileInfo(link).isSymLink());
        } else {
            EXPECT_FALSE(QFileInfo(link).isSymLink());
            EXPECT_EQ(readAll(link), "report");
        }
        EXPECT_EQ(readAll(victim), c.dangling ? QByteArray("<missing>") : QByteArray("private"));
    }
}

// A run that was killed leaves its temporary file; the next write to that target removes it once its
// process is gone. Files of a running process, of the old naming or of other targets stay.
TEST(AtomicFileWriter, TemporaryFilesOfKilledRunsAreRemoved)
{
    QTemporaryDir dir;
    const QString deadPid = QString::number(finishedProcess());
    const QString livePid = QString::number(::getppid());
    const QStringList stale = {s(".tariffs.trf.%1-abc.tmp").arg(deadPid)};
    const QStringList kept = {s(".tariffs.trf.%1-abc.tmp").arg(livePid), s(".tariffs.trf.abc.tmp"),
                              s(".other.trf.%1-abc.tmp").arg(deadPid)};
    for (const QString& name : stale + kept)
        writeAll(dir.filePath(name), "left");
    QString error;
    ASSERT_TRUE(AtomicFileWriter::write(dir.filePath(s("tariffs.trf")), "new", &error))
        << error.toStdString();
    QStringList expected = kept;
    expected << s("tariffs.trf");
    expected.sort();
    EXPECT_EQ(entries(dir), expected);

    EXPECT_EQ(AtomicFileWriter::removeStaleTemporaries(dir.path()), 1) << "the other target's";
}

// Killed runs leave their scratch folders ("TVX-PID-XXXXXX", a copy of the input each): a later start
// removes those whose process is gone, and nothing else.
TEST(ScratchFolder, FoldersOfKilledRunsAreRemoved)
{
    QTemporaryDir temp;
    const QString deadPid = QString::number(finishedProcess());
    QDir folder(temp.path());
    for (const QString& name :
         {s("TVX-%1-a1b2c3").arg(deadPid), s("TVX-%1-x").arg(::getpid()), s("TVX-%1-y").arg(::getppid()),
          s("TVX-abcdef"), s("Other-%1-z").arg(deadPid)}) {
        ASSERT_TRUE(folder.mkpath(name + s("/inner")));
        writeAll(folder.filePath(name + s("/inner/copy.trf")), "copy");
    }
    EXPECT_EQ(ScratchFolder::removeStale(temp.path()), 1);
    QStringList kept{s("Other-%1-z").arg(deadPid), s("TVX-%1-x").arg(::getpid()),
                     s("TVX-%1-y").arg(::getppid()), s("TVX-abcdef")};
    kept.sort();
    EXPECT_EQ(folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name), kept);
    EXPECT_TRUE(ScratchFolder::pattern().contains(s("/TVX-%1-").arg(::getpid())));
}

// A writer that read the file replaces it only when it still holds what was read: another writer's change
// in between is refused, never lost.
TEST(AtomicFileWriter, ReplaceUnchangedRefusesAFileChangedSinceItWasRead)
{
    const struct
    {
        const char* what;
        QByteArray meanwhile; // written over the file after it was read; "<removed>" removes it
        bool written;
    } cases[] = {
        {"unchanged", "read", true},
        {"rewritten with the same bytes", "read", true},
        {"changed", "other writer", false},
        {"removed", "<removed>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(s("tariffs.trf"));
        writeAll(path, "read");
        const QByteArray hash = AtomicFileWriter::contentHash("read");
        if (c.meanwhile == "<removed>") {
            QFile::remove(path);
        } else if (std::string_view(c.what) != "unchanged") {
            ASSERT_TRUE(AtomicFileWriter::write(path, c.meanwhile, nullptr));
        }
        QString error;
        EXPECT_EQ(AtomicFileWriter::replaceUnchanged(path, "mine", hash, &error), c.written);
        if (c.written) {
            EXPECT_EQ(readAll(path), "mine");
        } else {
            EXPECT_EQ(
                error,
                s("Cannot write \"%1\": it changed since it was read (another program wrote it)").arg(path));
            EXPECT_NE(readAll(path), "mine");
        }
    }
}

// What is not a regular file is refused before it is opened: a pipe would block the reader for ever.
TEST(InputFile, RefusesWhatIsNotARegularFile)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(s("pipe.trf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QString error;
    EXPECT_FALSE(InputFile::read(fifo, 1024, s("a data file"), &error));
    EXPECT_EQ(error, s("cannot read %1: not a regular file (a pipe, a device or a socket)").arg(fifo));
    EXPECT_FALSE(InputFile::read(dir.path(), 1024, s("a data file"), &error));
    EXPECT_EQ(error, s("cannot read %1: it is a folder").arg(dir.path()));
    EXPECT_TRUE(InputFile::notRegular(dir.filePath(s("missing"))).isEmpty());
}

TEST(AtomicFileWriter, CreateEmptyNeverTruncates)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(s("scenario.tdt"));
    QString error;
    ASSERT_TRUE(AtomicFileWriter::createEmpty(path, &error));
    EXPECT_EQ(readAll(path), QByteArray());
    writeAll(path, "written meanwhile");
    ASSERT_TRUE(AtomicFileWriter::createEmpty(path, &error));
    EXPECT_EQ(readAll(path), "written meanwhile");
}

// The file written must not be one of those read, whatever path names it.
TEST(OutputPath, FindsTheInputByAnyName)
{
    QTemporaryDir dir;
    const QString input = dir.filePath(s("Default.trf"));
    writeAll(input, "tariffs");
    const QString link = dir.filePath(s("link.trf"));
    const QString hard = dir.filePath(s("hard.trf"));
    ASSERT_TRUE(QFile::link(input, link));
    ASSERT_EQ(::link(QFile::encodeName(input).constData(), QFile::encodeName(hard).constData()), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(s("sub")));
    const QStringList inputs{dir.filePath(s("other.json")), input};
    const QString spelledOtherwise = dir.path() + s("/./sub/../Default.trf");
    for (const QString& output : {input, spelledOtherwise, link, hard}) {
        EXPECT_EQ(OutputPath::inputNamedBy(output, inputs), input) << output.toStdString();
    }
    writeAll(dir.filePath(s("copy.trf")), "tariffs");
    EXPECT_EQ(OutputPath::inputNamedBy(dir.filePath(s("copy.trf")), inputs), QString())
        << "a copy is another file";
    EXPECT_EQ(OutputPath::inputNamedBy(dir.filePath(s("new.txt")), inputs), QString()) << "not written yet";
}

TEST(InputFile, RefusesBeyondItsLimitBeforeReading)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(s("script.spt"));
    writeAll(path, QByteArray(2048, 'x'));
    QString error;
    EXPECT_EQ(InputFile::read(path, 2048, s("a script"), &error), QByteArray(2048, 'x'));
    EXPECT_FALSE(InputFile::read(path, 2047, s("a script"), &error));
    EXPECT_EQ(error, s("%1: larger than 2047 bytes, the limit for a script").arg(path));
    EXPECT_FALSE(InputFile::read(dir.path(), 2048, s("a script"), &error));
    EXPECT_FALSE(InputFile::read(dir.filePath(s("missing.spt")), 2048, s("a script"), &error));
    EXPECT_TRUE(error.startsWith(s("cannot read "))) << error.toStdString();

    EXPECT_EQ(InputFile::sizeText(qint64(64) << 20), s("64 MB"));
    EXPECT_EQ(InputFile::sizeText(512 * 1024), s("512 KB"));
    EXPECT_FALSE(InputFile::hasMoreLinesThan("a\nb\n", 2));
    EXPECT_TRUE(InputFile::hasMoreLinesThan("a\nb\nc", 2));
    EXPECT_FALSE(InputFile::hasMoreLinesThan("", 0));
}
