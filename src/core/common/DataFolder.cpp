/*
 * Works out where the program keeps its data and seeds that folder with default files. Each call
 * to path() gathers the candidates and hands them to choose(), then creates the winner and returns
 * it cleaned: the command-line folder (kept in a function-local static), TARVEX_DATA_DIR, the
 * executable's folder, and the application data location. The executable's folder qualifies only
 * when it is a writable folder with no installed defaults folder beside it. setCommandLineFolder()
 * must run before path() for the command-line folder to count. populate() copies the *.trf and
 * *.tdt files of defaultsFolder() into a data folder holding none, reading each through InputFile
 * and writing it through AtomicFileWriter.
 */
#include "DataFolder.h"

#include "AtomicFileWriter.h"
#include "InputFile.h"
#include "InputLimits.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tarvex {
namespace {

QString& commandLineFolder()
{
    // Empty until setCommandLineFolder() stores a value; path() reads it on every call.
    static QString folder;
    return folder;
}

const QStringList& dataFilePatterns()
{
    // Shared by the emptiness test and the copy loop in populate(), so the files that count as
    // present are the same kinds that get copied.
    static const QStringList patterns{QStringLiteral("*.trf"), QStringLiteral("*.tdt")};
    return patterns;
}

} // namespace

QString DataFolder::choose(const QString& commandLineFolder, const QString& environmentFolder,
                           const QString& executableFolder, bool executableWritable,
                           const QString& appDataFolder)
{
    // Example: command line "", environment "/srv/t" gives "/srv/t" whatever the other arguments
    // are.
    if (!commandLineFolder.isEmpty())
        return commandLineFolder;
    if (!environmentFolder.isEmpty())
        return environmentFolder;
    // A non-empty executable folder is still skipped when not writable; the app data folder is
    // returned even when it is empty.
    if (executableWritable && !executableFolder.isEmpty())
        return executableFolder;
    return appDataFolder;
}

void DataFolder::setCommandLineFolder(const QString& folder)
{
    commandLineFolder() = folder;
}

QString DataFolder::path()
{
    // Without an application object there is no executable path, so the current directory is used.
    const QString executableFolder =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    const QFileInfo executableInfo(executableFolder);
    const bool keepsData = executableInfo.isDir() && executableInfo.isWritable() &&
                           installedDefaultsFolder(executableFolder).isEmpty();
    const QString chosen =
        choose(commandLineFolder(), QString::fromLocal8Bit(qgetenv("TARVEX_DATA_DIR")), executableFolder,
               keepsData, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    QDir dir(chosen);
    // mkpath(".") also creates any missing parent folders.
    if (!dir.exists())
        dir.mkpath(QStringLiteral("."));
    // cleanPath drops a trailing "/" and any "." or ".." parts.
    return QDir::cleanPath(dir.absolutePath());
}

QString DataFolder::filePath(const QString& fileName)
{
    // Calls path() each time, so it follows a later setCommandLineFolder() and may create the
    // folder.
    return path() + QLatin1Char('/') + fileName;
}

QString DataFolder::installedDefaultsFolder(const QString& executableFolder)
{
    // TARVEX_BIN_TO_DATA: the installed data folder relative to the installed bin folder ("../share/tarvex").
    const QDir installed(QDir(executableFolder).filePath(QStringLiteral(TARVEX_BIN_TO_DATA)));
    // An empty result is what path() takes as "not installed".
    return installed.exists() ? QDir::cleanPath(installed.absolutePath()) : QString();
}

QString DataFolder::defaultsFolder()
{
    const QString executableFolder =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    // With no application object the executable folder is empty, so the build's folder is
    // returned.
    const QString installed =
        executableFolder.isEmpty() ? QString() : installedDefaultsFolder(executableFolder);
    // TARVEX_DEFAULTS_DIR: where the build generates the default data (data/CMakeLists.txt).
    return installed.isEmpty() ? QStringLiteral(TARVEX_DEFAULTS_DIR) : installed;
}

QStringList DataFolder::populate(const QString& folder, const QString& defaultsFolder)
{
    const QDir target(folder);
    // Any one matching file means the folder is already in use, so nothing is copied.
    if (!target.entryList(dataFilePatterns(), QDir::Files).isEmpty())
        return {};
    const QDir source(defaultsFolder);
    // Copying a folder onto itself is skipped, which happens when the data folder and the defaults
    // folder resolve to one path.
    if (defaultsFolder.isEmpty() || !source.exists() || source.absolutePath() == target.absolutePath())
        return {};
    QStringList copied;
    // Sorted by name, so the returned list is in name order.
    const QStringList names = source.entryList(dataFilePatterns(), QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const QString destination = target.filePath(name);
        // With no error text requested, a file that cannot be read is passed over while the others
        // are still copied.
        const auto bytes = InputFile::read(source.filePath(name), InputLimits::DatafileBytes,
                                           QStringLiteral("a data file"), nullptr);
        // A new file, so the copy is writable for the user even when the build output is read-only. A file
        // that appeared meanwhile is not replaced.
        if (bytes && !QFileInfo::exists(destination) && AtomicFileWriter::write(destination, *bytes, nullptr))
            copied.append(name);
    }
    // Only the names actually written; empty when the folder already held data or there was
    // nothing to copy.
    return copied;
}

} // namespace tarvex
