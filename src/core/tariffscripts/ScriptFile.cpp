/*
 * Reads, writes and lists tariff script files. Reading goes through the size-limited input reader,
 * rejects content that is not text and decodes Windows-1252. Writing encodes back and replaces the
 * file atomically. Listing and lookup share one directory filter on the script extension.
 */
#include "ScriptFile.h"

#include "common/AtomicFileWriter.h"
#include "common/InputFile.h"
#include "common/InputLimits.h"
#include "common/Windows1252.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace tarvex::tariffscripts {
namespace {

QFileInfoList scriptFiles(const QString& folder)
{
    // Lists readable regular files ending in the extension. Qt matches name filters without regard
    // to case unless told otherwise, so "A.SPT" is listed too.
    return QDir(folder).entryInfoList({QLatin1Char('*') + ScriptFile::extension()},
                                      QDir::Files | QDir::Readable);
}

QString nameOf(const QFileInfo& info)
{
    return info.fileName().chopped(ScriptFile::extension().size());
}

} // namespace

std::optional<QString> ScriptFile::read(const QString& path, QString* error)
{
    QString reason;
    const auto bytes = InputFile::read(path, InputLimits::ScriptBytes, QStringLiteral("a script"), &reason);
    if (!bytes || !InputFile::isText(*bytes)) {
        if (error)
            *error = bytes ? InputFile::notText(path, QStringLiteral("a script")) : reason;
        return std::nullopt;
    }
    return Windows1252::decode(*bytes);
}

bool ScriptFile::write(const QString& path, const QString& text, QString* error)
{
    return AtomicFileWriter::write(path, Windows1252::encode(text), error);
}

QStringList ScriptFile::names(const QString& folder)
{
    QStringList result;
    for (const QFileInfo& info : scriptFiles(folder))
        result.append(nameOf(info));
    std::sort(result.begin(), result.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // Runs after sorting, and removes only names that are equal in every letter.
    result.removeDuplicates();
    return result;
}

QString ScriptFile::pathOf(const QString& folder, const QString& name)
{
    const QString exact = QDir(folder).filePath(name + extension());
    if (QFileInfo(exact).isFile())
        return exact;
    // Falls back to a scan when the extension differs in case. For name "A1", "A1.SPT" is found
    // once "A1.spt" is no file. The name itself is compared exactly.
    for (const QFileInfo& info : scriptFiles(folder)) {
        if (nameOf(info) == name)
            return info.filePath();
    }
    return {};
}

} // namespace tarvex::tariffscripts
