#pragma once

#include <QString>
#include <QStringList>

namespace tarvex::proforma {

// The temporary files of the "view" exports (text, HTML, Word, RTF): each export gets a new file in the
// user's temporary folder, named after the base name with the first free counter and the type's
// extension ("Aegean Star_1.html", "Aegean Star_2.html", ...). The files are deleted when this object
// is destroyed: the program keeps one for its whole run, so they go when the program ends.
class ExportTempFiles final
{
public:
    // `folder` empty: the user's temporary folder.
    explicit ExportTempFiles(QString folder = {});
    ~ExportTempFiles();
    ExportTempFiles(const ExportTempFiles&) = delete;
    ExportTempFiles& operator=(const ExportTempFiles&) = delete;

    QString folder() const { return m_folder; }

    // Picks the path of a new file: the base name (a final ".vdt" and characters that cannot stand in a
    // file name are dropped), "_", the first counter from 1 whose file does not exist yet, ".", the
    // extension. The path is remembered for deletion. Writing over the file is always allowed: should
    // another program create it meanwhile, the export replaces it.
    QString newPath(const QString& baseName, const QString& extension);

    const QStringList& paths() const { return m_paths; }
    // Deletes every file handed out so far.
    void removeAll();

private:
    QString m_folder;
    QStringList m_paths;
};

} // namespace tarvex::proforma
