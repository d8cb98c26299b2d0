#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

class QTemporaryDir;

namespace tarvex::cli {

// The file handling the commands share: copies that a loader may change freely, and the reports of
// damaged inputs.
class CliFiles final
{
public:
    // Copies `source` (at most `limit` bytes) into `scratch` as `name` and returns the copy's path; empty,
    // with `error` set, when it cannot be read or copied.
    static QString scratchCopy(const QString& source, const QTemporaryDir& scratch, const QString& name,
                               qint64 limit, QString* error);
    // One line per problem of a damaged input: "<prefix>: FILE: damaged <kind>: PROBLEM". At most a few
    // are listed; the rest are counted.
    static void reportDamage(QTextStream& err, const QString& prefix, const QString& path,
                             const QString& kind, const QStringList& problems);
};

} // namespace tarvex::cli
