#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace tarvex {
class UserPrompt;
}

namespace tarvex::settings {

// The program's four file types, one button each on the settings' "Miscellaneous" tab.
enum class FileType { Tariffs, VesselProfile, TugsScenario, TariffScript };

struct FileTypeInfo
{
    FileType type;
    const char* button;      // "btTariffAssocFile"
    const char* caption;     // "Tariffs - file type"
    const char* extension;   // "trf"
    const char* typeName;    // "Tarrifs file" (as the program has always called it)
    const char* description; // "Tariffs for Tarvex", the comment of the MIME type
    const char* mimeType;    // "application/x-tarvex-tariffs"
    const char* package;     // "tarvex-tariffs": the MIME package ":/desktop/mime/<package>.xml"

    // The icon, named after the MIME type in the icon theme ("application-x-tarvex-tariffs").
    QString iconName() const;
};

// The user's folders the registrations write into.
struct DesktopFolders
{
    QString dataHome;   // $XDG_DATA_HOME, else ~/.local/share
    QString configHome; // $XDG_CONFIG_HOME, else ~/.config
    QString desktop;    // the user's desktop folder (xdg-user-dirs), ~/Desktop by default

    static DesktopFolders ofUser();
};

// File associations and the desktop shortcut for the current user, the desktop's counterpart of registering
// the file types with the shell: nothing needs administrator rights. Every file goes through the atomic
// writer. A failure is shown through the prompt (when given) and names what could not be written.
class FileAssociations final
{
public:
    // `executablePath`: the program the file types open and the shortcut starts.
    FileAssociations(DesktopFolders folders, QString executablePath, UserPrompt* prompt = nullptr);

    static const QList<FileTypeInfo>& fileTypes();
    static const FileTypeInfo& info(FileType type);

    // One of the four buttons: the type's MIME package and icon, the program's desktop entry (all four
    // types, Exec on this executable) and icon, and the program as the type's default application; then
    // update-mime-database and update-desktop-database, where present, refresh the user's databases.
    bool RegisterFileType(FileType type);
    // "Create program's shortcut on Desktop": a launcher "Tarvex.desktop" in the desktop folder, replacing
    // one of the same name, marked executable.
    bool CreateDesktopShortcut();

    // The failure of the last operation (empty after a success).
    QString lastError() const { return m_lastError; }

    // The program's desktop entry with its Exec line on `executablePath`; empty when that path cannot be
    // written in a desktop entry (a line break in it).
    static QByteArray desktopEntry(const QString& executablePath);
    // `path` as one argument of an Exec line, quoted and escaped as desktop entries want it (empty when it
    // cannot be).
    static QString execArgument(const QString& path);
    // `mimeapps` (the content of a mimeapps.list) with `desktopId` as the default application of `mimeType`.
    static QByteArray withDefaultApplication(const QByteArray& mimeapps, const QString& mimeType,
                                             const QString& desktopId);

    static QString desktopId() { return QStringLiteral("tarvex.desktop"); }

private:
    bool writeFile(const QString& path, const QByteArray& bytes);
    bool writeResource(const QString& resource, const QString& path);
    bool writeProgramIcon();
    bool setDefaultApplication(const QString& mimeType);
    bool refresh(const QString& tool, const QString& folder);
    bool fail(const QString& what, const QString& path, const QString& reason);

    DesktopFolders m_folders;
    QString m_executablePath;
    UserPrompt* m_prompt;
    QString m_lastError;
};

} // namespace tarvex::settings
