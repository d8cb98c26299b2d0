#include "CliFiles.h"

#include "common/AtomicFileWriter.h"
#include "common/InputFile.h"

#include <QTemporaryDir>

namespace tarvex::cli {

QString CliFiles::scratchCopy(const QString& source, const QTemporaryDir& scratch, const QString& name,
                              qint64 limit, QString* error)
{
    if (!scratch.isValid()) {
        if (error)
            *error = QStringLiteral("no temporary folder: ") + scratch.errorString();
        return {};
    }
    const auto bytes = InputFile::read(source, limit, QStringLiteral("a data file"), error);
    const QString copy = scratch.filePath(name);
    if (!bytes || !AtomicFileWriter::write(copy, *bytes, error))
        return {};
    return copy;
}

void CliFiles::reportDamage(QTextStream& err, const QString& prefix, const QString& path, const QString& kind,
                            const QStringList& problems)
{
    constexpr qsizetype shown = 5;
    for (qsizetype i = 0; i < problems.size() && i < shown; ++i)
        err << prefix << ": " << path << ": damaged " << kind << ": " << problems.at(i) << '\n';
    if (problems.size() > shown)
        err << prefix << ": " << path << ": " << problems.size() - shown << " more problems\n";
}

} // namespace tarvex::cli
