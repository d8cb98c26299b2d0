/*
 * Registers the program's file types and a desktop launcher for the current user under the XDG
 * data, config and desktop folders. RegisterFileType copies the type's MIME package and icon from
 * the Qt resources, writes the program icon and a desktop entry whose Exec line comes from
 * execArgument, and makes that entry the type's default in mimeapps.list through
 * withDefaultApplication; it then runs the database refresh tools. CreateDesktopShortcut builds
 * its launcher text inline and marks the file executable. The write helpers only set m_lastError,
 * and the public operations put a title in front of it before informing the prompt; fail() does
 * both steps itself. Each public operation clears m_lastError first, so it is empty after a
 * success.
 */
#include "FileAssociations.h"

#include "common/AtomicFileWriter.h"
#include "common/UserPrompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

namespace tarvex::settings {
namespace {

// Each refresh tool gets 30 seconds; after that it is killed and reported as failed.
constexpr int kToolTimeoutMs = 30000;

// qEnvironmentVariable returns an empty string both when the variable is unset and when it is set
// but empty, so either case gives the fallback.
QString fromEnvironment(const char* name, const QString& fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

// A value of a desktop entry's string type: backslashes and line breaks are escaped.
QString entryValue(const QString& text)
{
    // Only backslashes are doubled here, so a\b becomes a\\b; both callers reject text containing
    // a line feed before it gets here.
    QString out = text;
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    return out;
}

QString what(FileType type)
{
    // The type is named by its description, e.g. "Tariffs for Tarvex".
    return QStringLiteral("The file type \"%1\" could not be registered.")
        .arg(QString::fromUtf8(FileAssociations::info(type).description));
}

} // namespace

QString FileTypeInfo::iconName() const
{
    // "application/x-tarvex-tariffs" gives "application-x-tarvex-tariffs", the file name the
    // type's icon is installed under.
    return QString::fromLatin1(mimeType).replace(QLatin1Char('/'), QLatin1Char('-'));
}

DesktopFolders DesktopFolders::ofUser()
{
    const QString home = QDir::homePath();
    DesktopFolders folders;
    folders.dataHome = fromEnvironment("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    folders.configHome = fromEnvironment("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    // When QStandardPaths reports no desktop location, ~/Desktop is used.
    folders.desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (folders.desktop.isEmpty())
        folders.desktop = home + QStringLiteral("/Desktop");
    return folders;
}

FileAssociations::FileAssociations(DesktopFolders folders, QString executablePath, UserPrompt* prompt)
    : m_folders(std::move(folders)), m_executablePath(std::move(executablePath)), m_prompt(prompt)
{}

const QList<FileTypeInfo>& FileAssociations::fileTypes()
{
    // info() indexes this list by the FileType's integer value, so the entries must stay in the
    // enum's order. The list is built once, on the first call.
    static const QList<FileTypeInfo> types{
        {FileType::Tariffs, "btTariffAssocFile", "Tariffs - file type", "trf", "Tarrifs file",
         "Tariffs for Tarvex", "application/x-tarvex-tariffs", "tarvex-tariffs"},
        {FileType::VesselProfile, "btVesselAssocFile", "Vessel profile - file type", "vdt",
         "Vessel Profile file", "Vessel & Proforma for Tarvex", "application/x-tarvex-vessel-profile",
         "tarvex-vessel-profile"},
        {FileType::TugsScenario, "btTugsAssocFile", "Tugs Scenario - file type", "tdt", "Tugs Scenario file",
         "Tugs Scenario for Tarvex", "application/x-tarvex-tugs-scenario", "tarvex-tugs-scenario"},
        {FileType::TariffScript, "btScriptAssocFile", "Tariff Script - file type", "spt",
         "Tariff Script file", "Script for Tarvex", "application/x-tarvex-tariff-script",
         "tarvex-tariff-script"},
    };
    return types;
}

const FileTypeInfo& FileAssociations::info(FileType type)
{
    // For example, FileType::VesselProfile is index 1, the second entry.
    return fileTypes().at(static_cast<qsizetype>(type));
}

QString FileAssociations::execArgument(const QString& path)
{
    // A line break can be neither quoted nor escaped in an Exec line, so such a path gives an
    // empty result, which both callers treat as a failure.
    if (path.contains(QLatin1Char('\n')) || path.contains(QLatin1Char('\r')))
        return {};
    // A path with none of these characters is used as written, without quotes.
    static const QString reserved = QStringLiteral(" \t\"'\\><~|&;$*?#()`");
    QString argument = path;
    if (std::any_of(path.begin(), path.end(), [](QChar c) { return reserved.contains(c); })) {
        // Inside double quotes, " ` $ and \ take a backslash; the string value then doubles every backslash.
        argument.clear();
        for (const QChar c : path) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
                c == QLatin1Char('\\'))
                argument += QLatin1Char('\\');
            argument += c;
        }
        argument = QLatin1Char('"') + entryValue(argument) + QLatin1Char('"');
    }
    // '%' introduces field codes such as %f in an Exec line, so a literal percent sign is doubled,
    // quoted or not: /opt/50%/tarvex becomes /opt/50%%/tarvex.
    return argument.replace(QLatin1Char('%'), QLatin1String("%%"));
}

QByteArray FileAssociations::desktopEntry(const QString& executablePath)
{
    const QString exec = execArgument(executablePath);
    // The bundled template supplies the entry. An unusable path or a missing resource both give an
    // empty entry, which RegisterFileType reports as a path that cannot be named.
    QFile file(QStringLiteral(":/desktop/tarvex.desktop"));
    if (exec.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    QByteArray entry = file.readAll();
    const QByteArray exeLine = QByteArray("\nExec=") + exec.toUtf8() + QByteArray(" %f\n");
    // The template must contain exactly "Exec=tarvex %f" as a whole line, and not as its first
    // line. If it does not, the template is returned with its Exec line unchanged.
    entry.replace(QByteArrayView("\nExec=tarvex %f\n"), QByteArrayView(exeLine));
    return entry;
}

QByteArray FileAssociations::withDefaultApplication(const QByteArray& mimeapps, const QString& mimeType,
                                                    const QString& desktopId)
{
    // Only the first [Default Applications] section is searched; the loop stops at the next
    // section header.
    const QByteArray section = "[Default Applications]";
    const QByteArray key = mimeType.toUtf8() + '=';
    const QByteArray line = key + desktopId.toUtf8();
    QList<QByteArray> lines = mimeapps.split('\n');
    // A text ending in '\n' splits into a trailing empty element. Dropping it stops the final join
    // from adding one more blank line on every call; an empty input becomes an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    qsizetype insertAt = -1;
    bool inSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray trimmed = lines.at(i).trimmed();
        if (trimmed.startsWith('[')) {
            if (inSection)
                break;
            // Headers and keys are matched on trimmed lines, so indented lines are recognised.
            inSection = trimmed == section;
            if (inSection)
                insertAt = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        if (trimmed.startsWith(key)) {
            // An existing entry for this MIME type is overwritten, whatever application it named,
            // and nothing else changes.
            lines[i] = line;
            return lines.join('\n') + '\n';
        }
        // insertAt trails the section's last non-empty line, so a new entry goes after the
        // existing entries but before any blank lines that separate the section from the next one.
        if (!trimmed.isEmpty())
            insertAt = i + 1;
    }
    // Example: "[Added Associations]\nx=y\n" becomes "[Added Associations]\nx=y\n\n[Default
    // Applications]\napplication/x-tarvex-tariffs=tarvex.desktop\n".
    if (insertAt < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QByteArray());
        lines.append(section);
        insertAt = lines.size();
    }
    lines.insert(insertAt, line);
    return lines.join('\n') + '\n';
}

bool FileAssociations::RegisterFileType(FileType type)
{
    m_lastError.clear();
    const FileTypeInfo& t = info(type);
    const QString data = m_folders.dataHome;
    const QByteArray entry = desktopEntry(m_executablePath);
    if (entry.isEmpty())
        return fail(what(type), m_executablePath,
                    QStringLiteral("This path cannot be named in a desktop entry."));
    const QString package = QString::fromLatin1(t.package);
    // Thanks to &&, the chain stops at the first failed step: MIME package, type icon, program
    // icon, desktop entry, then mimeapps.list. Files written before that step stay in place.
    const bool written =
        writeResource(QStringLiteral(":/desktop/mime/%1.xml").arg(package),
                      data + QStringLiteral("/mime/packages/%1.xml").arg(package)) &&
        writeResource(QStringLiteral(":/desktop/icons/%1.svg").arg(t.iconName()),
                      data + QStringLiteral("/icons/hicolor/scalable/mimetypes/%1.svg").arg(t.iconName())) &&
        writeProgramIcon() && writeFile(data + QStringLiteral("/applications/") + desktopId(), entry) &&
        setDefaultApplication(QString::fromLatin1(t.mimeType));
    if (!written) {
        // The helpers in the chain do not prompt, so the prompt is informed once, here, with the
        // type's title on the first line.
        m_lastError = what(type) + QStringLiteral("\r\n") + m_lastError;
        if (m_prompt)
            m_prompt->inform(MessageKind::Error, m_lastError);
        return false;
    }
    // refresh() reports its own failures through fail(). The desktop database is refreshed only
    // after the MIME database refresh succeeds.
    return refresh(QStringLiteral("update-mime-database"), data + QStringLiteral("/mime")) &&
           refresh(QStringLiteral("update-desktop-database"), data + QStringLiteral("/applications"));
}

bool FileAssociations::CreateDesktopShortcut()
{
    m_lastError.clear();
    const QString title = QStringLiteral("The program's shortcut could not be created.");
    const QString path = QDir(m_folders.desktop).filePath(QStringLiteral("Tarvex.desktop"));
    const QString exec = execArgument(m_executablePath);
    const QString folder = QFileInfo(m_executablePath).absolutePath();
    // The folder goes into the Path line, where only entryValue escaping applies, so a line feed
    // in it has to be rejected here.
    if (exec.isEmpty() || folder.contains(QLatin1Char('\n')))
        return fail(title, m_executablePath, QStringLiteral("This path cannot be named in a desktop entry."));
    // Icon=tarvex names the program icon that writeProgramIcon installs just below.
    const QString launcher = QStringLiteral("[Desktop Entry]\nType=Application\nName=Tarvex\n"
                                            "Comment=Port call estimates and proforma Disbursement Accounts\n"
                                            "Exec=%1\nPath=%2\nIcon=tarvex\nTerminal=false\n")
                                 .arg(exec, entryValue(folder));
    if (!writeProgramIcon() || !writeFile(path, launcher.toUtf8())) {
        m_lastError = title + QStringLiteral("\r\n") + m_lastError;
        if (m_prompt)
            m_prompt->inform(MessageKind::Error, m_lastError);
        return false;
    }
    // Gives rwxr-xr-x (0755).
    const auto executable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                            QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                            QFileDevice::ExeOther;
    // If this step fails, the launcher file stays written and the failure is still reported.
    if (!QFile::setPermissions(path, executable))
        return fail(title, path, QStringLiteral("It cannot be marked executable."));
    return true;
}

bool FileAssociations::writeFile(const QString& path, const QByteArray& bytes)
{
    // The parent folder is created first. Both failures only set m_lastError; the caller decides
    // whether to prompt.
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        m_lastError =
            QStringLiteral("%1\r\nThe folder cannot be created.").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    QString error;
    if (!AtomicFileWriter::write(path, bytes, &error)) {
        m_lastError = QStringLiteral("%1\r\n%2").arg(QDir::toNativeSeparators(path), error);
        return false;
    }
    return true;
}

bool FileAssociations::writeResource(const QString& resource, const QString& path)
{
    QFile file(resource);
    // A missing resource is reported against the target path.
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastError = QStringLiteral("%1\r\nThe program carries no %2.").arg(path, resource);
        return false;
    }
    return writeFile(path, file.readAll());
}

bool FileAssociations::writeProgramIcon()
{
    return writeResource(QStringLiteral(":/desktop/icons/tarvex.svg"),
                         m_folders.dataHome + QStringLiteral("/icons/hicolor/scalable/apps/tarvex.svg"));
}

bool FileAssociations::setDefaultApplication(const QString& mimeType)
{
    const QString path = m_folders.configHome + QStringLiteral("/mimeapps.list");
    QByteArray current;
    QFile file(path);
    // A missing list starts from empty content, so withDefaultApplication creates the section.
    if (file.exists()) {
        // An existing list that cannot be read is left alone rather than replaced by a poorer one.
        if (!file.open(QIODevice::ReadOnly)) {
            m_lastError = QStringLiteral("%1\r\n%2").arg(QDir::toNativeSeparators(path), file.errorString());
            return false;
        }
        current = file.readAll();
        file.close();
    }
    return writeFile(path, withDefaultApplication(current, mimeType, desktopId()));
}

bool FileAssociations::refresh(const QString& tool, const QString& folder)
{
    const QString program = QStandardPaths::findExecutable(tool);
    // A tool that is not found on the PATH counts as success.
    if (program.isEmpty())
        return true;
    QProcess process;
    // The channels are merged so that a failure message also carries the tool's error output.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, {folder});
    const bool finished = process.waitForFinished(kToolTimeoutMs);
    if (finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    // After a timeout the process is killed; readAll then returns whatever output arrived before
    // that.
    if (!finished)
        process.kill();
    const QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
    return fail(QStringLiteral("The desktop's file types could not be refreshed."), folder,
                tool + QStringLiteral(" failed") +
                    (output.isEmpty() ? QString() : QStringLiteral(": ") + output));
}

// Composes the title, the native path and the reason, informs the prompt, and returns false so
// that callers can write "return fail(...)".
bool FileAssociations::fail(const QString& what, const QString& path, const QString& reason)
{
    m_lastError = QStringLiteral("%1\r\n%2\r\n%3").arg(what, QDir::toNativeSeparators(path), reason);
    if (m_prompt)
        m_prompt->inform(MessageKind::Error, m_lastError);
    return false;
}

} // namespace tarvex::settings
