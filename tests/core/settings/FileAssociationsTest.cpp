/*
 * Tests the per-user desktop registration of the program's file types and its desktop shortcut.
 * Two pure helpers are checked against tables: execArgument, which quotes the program path for an
 * Exec line, and withDefaultApplication, which edits a default-applications list. The other tests
 * build a UserHome in a temporary folder, give its folders and program path to FileAssociations,
 * and inspect the files written. Where the desktop's own command-line tools are installed, they
 * are run with an environment pointed at that home, so the result is also checked the way the
 * desktop sees it. A ScriptedPrompt records the messages shown.
 */
#include "settings/FileAssociations.h"

#include "TestText.h"
#include "common/ScriptedPrompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvex;
using namespace tarvex::settings;

namespace {

using tarvex::testtext::q;

QByteArray read(const QString& path)
{
    QFile f(path);
    // A file that cannot be read gives the text "<missing>", which none of the checked fragments
    // contain, so the check fails and the output shows that word.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A user's home in a temporary folder: data, config and desktop folders, and the program's path.
struct UserHome
{
    QTemporaryDir dir;
    // Members are initialized in declaration order, so dir exists before these paths are built
    // from it.
    DesktopFolders folders{dir.filePath(q("data")), dir.filePath(q("config")), dir.filePath(q("Desktop"))};
    // A folder name in the program's path contains a space, so every Exec line written for it must
    // quote it.
    QString program = dir.filePath(q("opt/Tarvex 1.0/tarvex"));

    // A tool of the desktop, run as it would be in this home; its output, or nothing when it is missing.
    std::optional<QString> run(const QString& tool, const QStringList& arguments) const
    {
        // The tool is searched on the test process's PATH; nullopt lets callers skip a check on
        // machines that lack the tool.
        const QString path = QStandardPaths::findExecutable(tool);
        if (path.isEmpty())
            return std::nullopt;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // HOME and the XDG data and config variables point into the temporary home, so the tool
        // reads the files just written there.
        env.insert(q("HOME"), dir.path());
        env.insert(q("XDG_DATA_HOME"), folders.dataHome);
        env.insert(q("XDG_CONFIG_HOME"), folders.configHome);
        // The system data folders are set to the usual two, so the result does not depend on the
        // runner's own setting.
        env.insert(q("XDG_DATA_DIRS"), q("/usr/local/share:/usr/share"));
        // Variables naming a desktop session or config folders are removed, so the run does not
        // depend on the session the tests started in.
        for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                 "GNOME_DESKTOP_SESSION_ID", "XDG_CONFIG_DIRS"})
            env.remove(QString::fromLatin1(name));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        p.start(path, arguments);
        // A tool that hangs for 30 seconds gives "<timeout>", which fails any equality check
        // instead of blocking the suite.
        if (!p.waitForFinished(30000))
            return q("<timeout>");
        // Standard error is appended to standard output, so any warning a validator prints makes
        // the text non-empty.
        return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
    }
};

} // namespace

TEST(FileAssociations, ExecArgumentQuotesWhatTheDesktopEntryWants)
{
    // The expected strings are C literals, so each backslash in the real text appears twice here.
    // A plain path stays bare; a space or ';' brings double quotes; '%' is doubled; the quote, '$'
    // and '`' each get two backslashes; a single backslash becomes four. A path with a line break
    // gives an empty argument.
    const struct
    {
        const char* path;
        const char* argument;
    } cases[] = {
        {"/usr/bin/tarvex", "/usr/bin/tarvex"},
        {"/opt/Tarvex 1.0/tarvex", "\"/opt/Tarvex 1.0/tarvex\""},
        {"/opt/100%/tarvex", "/opt/100%%/tarvex"},
        {"/opt/a\"b/$x`y", "\"/opt/a\\\\\"b/\\\\$x\\\\`y\""},
        {"/opt/back\\slash", "\"/opt/back\\\\\\\\slash\""},
        {"/opt/a;b", "\"/opt/a;b\""},
        {"/opt/line\nbreak", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileAssociations::execArgument(q(c.path)), q(c.argument)) << c.path;
}

TEST(FileAssociations, DefaultApplicationIsSetAndTheRestOfTheListKept)
{
    const QString mime = q("application/x-tarvex-tariffs");
    const QString id = FileAssociations::desktopId();
    // An empty list gets a new section. A list without the section gets it appended after a blank
    // line. An existing section gets the entry added at its end, before the blank line that
    // precedes the next section. An existing entry for the type is replaced in place, and a
    // missing final newline is added.
    const struct
    {
        const char* before;
        const char* after;
    } cases[] = {
        {"", "[Default Applications]\napplication/x-tarvex-tariffs=tarvex.desktop\n"},
        {"[Added Associations]\ntext/plain=gedit.desktop;\n",
         "[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default Applications]\n"
         "application/x-tarvex-tariffs=tarvex.desktop\n"},
        {"[Default Applications]\ntext/plain=gedit.desktop\n\n[Added Associations]\nimage/png=eog.desktop;\n",
         "[Default Applications]\ntext/plain=gedit.desktop\napplication/x-tarvex-tariffs=tarvex.desktop\n\n"
         "[Added Associations]\nimage/png=eog.desktop;\n"},
        {"[Default Applications]\napplication/x-tarvex-tariffs=other.desktop\ntext/plain=gedit.desktop",
         "[Default Applications]\napplication/x-tarvex-tariffs=tarvex.desktop\ntext/plain=gedit.desktop\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileAssociations::withDefaultApplication(c.before, mime, id), QByteArray(c.after))
            << c.before;
}

TEST(FileAssociations, TheFourTypesAreRegisteredForTheUser)
{
    UserHome home;
    ScriptedPrompt prompt;
    // The prompt is passed so that any message shown would be logged; the empty log checked below
    // shows that success shows nothing.
    FileAssociations associations(home.folders, home.program, &prompt);
    for (const FileTypeInfo& t : FileAssociations::fileTypes())
        ASSERT_TRUE(associations.RegisterFileType(t.type)) << associations.lastError().toStdString();
    // Twice leaves the same files.
    ASSERT_TRUE(associations.RegisterFileType(FileType::Tariffs));
    EXPECT_TRUE(prompt.log().empty());

    const QString data = home.folders.dataHome;
    for (const FileTypeInfo& t : FileAssociations::fileTypes()) {
        const QByteArray package =
            read(data + q("/mime/packages/") + QString::fromLatin1(t.package) + q(".xml"));
        // Each type's package file must declare the glob for its extension.
        EXPECT_TRUE(package.contains(QByteArray(QByteArray("<glob pattern=\"*.") + t.extension + "\"/>")))
            << t.extension;
        EXPECT_TRUE(QFile::exists(data + q("/icons/hicolor/scalable/mimetypes/") + t.iconName() + q(".svg")));
    }
    // The type's comment is written XML-escaped, with '&' as "&amp;".
    EXPECT_TRUE(read(data + q("/mime/packages/tarvex-vessel-profile.xml"))
                    .contains("<comment>Vessel &amp; Proforma for Tarvex</comment>"));
    EXPECT_TRUE(QFile::exists(data + q("/icons/hicolor/scalable/apps/tarvex.svg")));
    const QByteArray entry = read(data + q("/applications/tarvex.desktop"));
    // The entry's Exec holds the quoted program path followed by %f, the file to open.
    EXPECT_TRUE(entry.contains(QByteArray("\nExec=\"" + home.program.toUtf8() + "\" %f\n")))
        << entry.constData();
    EXPECT_TRUE(entry.contains("MimeType=application/x-tarvex-tariffs;application/x-tarvex-vessel-profile;"));
    const QByteArray mimeapps = read(home.folders.configHome + q("/mimeapps.list"));
    // Exactly four matches, so registering Tariffs a second time added no extra entry.
    EXPECT_EQ(mimeapps.count("=tarvex.desktop"), 4);

    // The validator prints nothing for a valid entry; when it is not installed, this check is
    // skipped.
    if (const auto valid = home.run(q("desktop-file-validate"), {data + q("/applications/tarvex.desktop")})) {
        EXPECT_EQ(*valid, QString());
    }
    // The desktop's own tools see the types and the program as the one that opens them.
    QFile(home.dir.filePath(q("x.vdt"))).open(QIODevice::WriteOnly);
    // The file just created is empty, so the query can type it only by its extension.
    const auto type = home.run(q("xdg-mime"), {q("query"), q("filetype"), home.dir.filePath(q("x.vdt"))});
    // The type query also needs the mimetype tool; without either tool the remaining checks are
    // skipped, not failed.
    if (!type || !home.run(q("mimetype"), {q("--version")}))
        GTEST_SKIP() << "xdg-mime or mimetype (libfile-mimeinfo-perl) is not installed";
    EXPECT_EQ(*type, q("application/x-tarvex-vessel-profile"));
    // The default handler the desktop reports for the type must be the registered entry.
    EXPECT_EQ(home.run(q("xdg-mime"), {q("query"), q("default"), q("application/x-tarvex-vessel-profile")}),
              q("tarvex.desktop"));
}

TEST(FileAssociations, ShortcutOnTheDesktopReplacesItsFormerSelf)
{
    UserHome home;
    FileAssociations associations(home.folders, home.program);
    ASSERT_TRUE(associations.CreateDesktopShortcut()) << associations.lastError().toStdString();
    ASSERT_TRUE(associations.CreateDesktopShortcut());
    // Only one file remains after two calls, so the second call replaced the first launcher
    // instead of adding another.
    EXPECT_EQ(QDir(home.folders.desktop).entryList(QDir::Files), QStringList{q("Tarvex.desktop")});
    const QString launcher = home.folders.desktop + q("/Tarvex.desktop");
    EXPECT_TRUE(QFileInfo(launcher).isExecutable());
    const QByteArray text = read(launcher);
    // Unlike the registered entry, the shortcut's Exec line has no %f.
    EXPECT_TRUE(text.contains(QByteArray("\nExec=\"" + home.program.toUtf8() + "\"\n"))) << text.constData();
    // The working folder is the program's own folder, written without quotes even though it
    // contains a space.
    EXPECT_TRUE(
        text.contains(QByteArray("\nPath=" + QFileInfo(home.program).absolutePath().toUtf8() + "\n")));
    if (const auto valid = home.run(q("desktop-file-validate"), {launcher})) {
        EXPECT_EQ(*valid, QString());
    }
}

TEST(FileAssociations, AFailureSaysWhatCouldNotBeWritten)
{
    UserHome home;
    // A file where the folders should be: nothing can be written below it, whatever the user's rights.
    for (const QString& blocked : QStringList{home.folders.dataHome + q("/mime"), home.folders.desktop}) {
        // The parent is made first so the blocking file can be created. With dataHome + "/mime"
        // being a file, the "mime/packages" folder below it cannot be made.
        QDir().mkpath(QFileInfo(blocked).absolutePath());
        QFile(blocked).open(QIODevice::WriteOnly);
    }
    ScriptedPrompt prompt;
    FileAssociations associations(home.folders, home.program, &prompt);
    // Both calls fail, and each one reports through the prompt, which gives exactly two messages.
    EXPECT_FALSE(associations.RegisterFileType(FileType::VesselProfile));
    EXPECT_FALSE(associations.CreateDesktopShortcut());
    const QStringList messages = prompt.messageTexts();
    ASSERT_EQ(messages.size(), 2);
    // Parts of the message are separated by "\r\n": the headline with the type's display name,
    // then the folder that could not be made, then the reason.
    EXPECT_EQ(messages.at(0),
              q("The file type \"Vessel & Proforma for Tarvex\" could not be registered.\r\n") +
                  home.folders.dataHome + q("/mime/packages\r\nThe folder cannot be created."));
    // Only the headline and the desktop path are checked for the shortcut; the text after them is
    // left open.
    EXPECT_TRUE(messages.at(1).startsWith(q("The program's shortcut could not be created.\r\n") +
                                          home.folders.desktop))
        << messages.at(1).toStdString();
    // The first message is shown as an error.
    EXPECT_EQ(prompt.log().at(0).message.kind, MessageKind::Error);
    // Nothing else was left half-registered for the type.
    EXPECT_FALSE(QFile::exists(home.folders.configHome + q("/mimeapps.list")));
}
