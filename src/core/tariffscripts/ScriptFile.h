#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tarvex::tariffscripts {

// Tariff script files (".spt"): the plain text of one script in Windows-1252. The text is kept exactly as it
// is, line ends included, so that loading a file and saving it again gives the same bytes.
class ScriptFile final
{
public:
    static QString extension() { return QStringLiteral(".spt"); }

    // The file's text; nothing when it cannot be read (`error` then says why).
    static std::optional<QString> read(const QString& path, QString* error = nullptr);
    // Writes the text through the atomic writer; false when it failed (`error` says why, the former file
    // is untouched).
    static bool write(const QString& path, const QString& text, QString* error = nullptr);

    // The script files of a folder: their names without the extension (matched in any letter case),
    // sorted without regard to letter case.
    static QStringList names(const QString& folder);
    // The file of a folder whose name without the extension is `name`; empty when there is none.
    static QString pathOf(const QString& folder, const QString& name);
};

} // namespace tarvex::tariffscripts
