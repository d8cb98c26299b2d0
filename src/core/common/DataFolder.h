#pragma once

#include <QString>
#include <QStringList>

namespace tarvex {

// The program's data folder: where the default tariffs file, vessel profiles, tugs scenarios, script files
// and the recent-files list live ("the program's folder").
//
// In order of precedence: the folder given with --data-dir, the TARVEX_DATA_DIR environment variable, the
// executable's folder when it is writable and the program is not installed, and otherwise the user's
// application data location. An installed program (one with its default data in share/tarvex beside its bin
// folder) never keeps the user's files among the installed ones, even when it could write there.
class DataFolder final
{
public:
    // The folder in force; created when it does not exist yet. Always an absolute path without a final "/".
    static QString path();
    // A file of the data folder.
    static QString filePath(const QString& fileName);

    // Sets the folder named on the command line (empty: none). Takes effect at the next path().
    static void setCommandLineFolder(const QString& folder);

    // The rule itself, for the tests: the first non-empty of the command-line folder and the environment's,
    // else `executableFolder` when `executableWritable`, else `appDataFolder`.
    static QString choose(const QString& commandLineFolder, const QString& environmentFolder,
                          const QString& executableFolder, bool executableWritable,
                          const QString& appDataFolder);

    // The folder of the default data files that a first start copies into an empty data folder: the
    // installed one (see `installedDefaultsFolder`) when there is one, else the folder the build generated.
    static QString defaultsFolder();
    // share/tarvex beside the bin folder `executableFolder` when it exists, else an empty text.
    static QString installedDefaultsFolder(const QString& executableFolder);

    // First start: when `folder` holds no tariffs file (*.trf) and no tugs scenario (*.tdt), copies into it
    // every *.trf and *.tdt of `defaultsFolder`. Returns the names of the files copied.
    static QStringList populate(const QString& folder, const QString& defaultsFolder);
};

} // namespace tarvex
