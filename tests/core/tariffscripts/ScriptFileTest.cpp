/*
 * Tests ScriptFile, which reads and writes script files and lists the scripts in a folder. It also
 * tests ScriptReference, which builds an HTML page describing the script engine and resolves where
 * a script library setting points. The helpers read and write raw bytes, so a load-and-save round
 * trip can be compared byte for byte. Each test works in its own QTemporaryDir, which is removed
 * when it goes out of scope.
 */
#include "tariffscripts/ScriptFile.h"
#include "TestText.h"
#include "common/AtomicFileWriter.h"
#include "tariffscripts/ScriptReference.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvex;
using namespace tarvex::tariffscripts;

namespace {

using tarvex::testtext::s;

// Gives an empty array when the file cannot be opened, so a missing copy compares equal only to an
// empty case.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT inside a void helper returns only from the helper; the calling test carries on after a
// failed write.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

} // namespace

// Loading a script file and saving it again gives the same bytes: Windows-1252, line ends as they were.
TEST(ScriptFile, SaveAfterLoadGivesTheSameBytes)
{
    QTemporaryDir dir;
    // The cases cover bytes above the ASCII range, CRLF and bare LF line ends, a missing final
    // line end, trailing empty lines and an empty file. Each one must come back unchanged.
    const QByteArray cases[] = {
        "program PA12;\r\n\r\nbegin\r\n  writeln('Caf\xe9 \x80 \x81');\r\nend.\r\n",
        "program X;\nbegin\nend.", // bare LF, no final line end
        "a\r\n\r\n\r\n",           // empty lines at the end
        QByteArray(),
    };
    for (const QByteArray& bytes : cases) {
        // The same two paths are overwritten for every case.
        const QString source = dir.filePath(s("source.spt"));
        const QString copy = dir.filePath(s("copy.spt"));
        writeBytes(source, bytes);
        const auto text = ScriptFile::read(source);
        ASSERT_TRUE(text.has_value());
        ASSERT_TRUE(ScriptFile::write(copy, *text));
        EXPECT_EQ(bytesOf(copy), bytes);
    }
    // After the loop, source.spt holds the last case, the empty file. It reads as an empty string,
    // not as no value, while a missing file gives nullopt.
    EXPECT_EQ(*ScriptFile::read(dir.filePath(s("source.spt"))), QString());
    EXPECT_EQ(ScriptFile::read(dir.filePath(s("missing.spt"))), std::nullopt);
}

TEST(ScriptFile, AFailedSaveLeavesTheFormerFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(s("TM40.spt"));
    writeBytes(path, "old");
    QString error;
    // A folder that does not exist: nothing can be written there.
    EXPECT_FALSE(ScriptFile::write(dir.filePath(s("none/TM40.spt")), s("new"), &error));
    EXPECT_FALSE(error.isEmpty());
    // The existing file at the real path keeps its old bytes.
    EXPECT_EQ(bytesOf(path), QByteArray("old"));
}

TEST(ScriptFile, NamesOfAFolder)
{
    QTemporaryDir dir;
    // names lists the .spt files without their extension and in any letter case. It skips other
    // extensions, a ".spt.bak" file and a folder named like a script.
    for (const char* name : {"tm40.spt", "PU30.spt", "A1.SPT", "notes.txt", "B2.spt.bak"})
        writeBytes(dir.filePath(s(name)), "x");
    QDir(dir.path()).mkdir(s("folder.spt"));
    EXPECT_EQ(ScriptFile::names(dir.path()), QStringList({s("A1"), s("PU30"), s("tm40")}));
    // pathOf returns the file as named on disk, extension case included, and an empty string for
    // an unknown name.
    EXPECT_EQ(ScriptFile::pathOf(dir.path(), s("A1")), dir.filePath(s("A1.SPT")));
    EXPECT_EQ(ScriptFile::pathOf(dir.path(), s("PU30")), dir.filePath(s("PU30.spt")));
    EXPECT_EQ(ScriptFile::pathOf(dir.path(), s("none")), QString());
}

// The reference lists what the engine registers, from the engine itself.
TEST(ScriptReference, ListsTheHostInterfaceAndTheBuiltIns)
{
    // html() returns bytes, read here as UTF-8.
    const QString page = QString::fromUtf8(ScriptReference::html());
    for (const char* expected : {"gt: Double;", "tugs: Integer;", "procedure Writeln(s: String);",
                                 "function ReadValue(const question: String): Double;", "mmDebug: TMemo",
                                 "TStrings", "property Count: Integer (read only);", "function IntToStr(",
                                 "procedure ShowMessage(const Msg: String);", "SetLength", "mbYesNo", "Pi",
                                 "// USER AREA BEGIN - main (program)"}) {
        EXPECT_TRUE(page.contains(s(expected))) << expected;
    }
    // Host routines are listed apart from the built-in ones.
    EXPECT_LT(page.indexOf(s("procedure Writeln")), page.indexOf(s("Built-in routines")));
    EXPECT_GT(page.indexOf(s("function IntToStr(")), page.indexOf(s("Built-in routines")));
}

TEST(ScriptReference, LibraryAddress)
{
    struct Case
    {
        const char* setting;
        const char* address;
    };
    // An empty setting falls back to ScriptReference.html in the share folder. A relative path
    // resolves against that folder, an absolute path becomes a file URL, and an address with a
    // scheme is kept as written.
    const Case cases[] = {
        {"", "file:///opt/tarvex/share/ScriptReference.html"},
        {"ScriptReference.html", "file:///opt/tarvex/share/ScriptReference.html"},
        {"help/Scripts.html", "file:///opt/tarvex/share/help/Scripts.html"},
        {"/srv/docs/lib.html", "file:///srv/docs/lib.html"},
        {"https://example.org/tarvex/scripts", "https://example.org/tarvex/scripts"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScriptReference::libraryAddress(s(c.setting), s("/opt/tarvex/share")).toString(),
                  s(c.address))
            << c.setting;
}
