#include "common/AtomicFileWriter.h"
#include "common/InputFile.h"
#include "common/OutputPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace tarvex;
using Step = AtomicFileWriter::Step;

namespace {

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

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
