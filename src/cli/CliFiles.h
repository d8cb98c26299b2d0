#pragma once

#include "tariffs/TariffsFileImage.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

namespace tarvex::cli {

// The file handling the commands share: the tariffs files read whole, and the reports of damaged inputs.
class CliFiles final
{
public:
    // Reads one tariffs file whole and checks it; nothing after printing why ("PREFIX: WHY", or the
    // problems of a damaged file).
    static std::optional<tariffs::TariffsFileImage> readTariffs(const QString& path, const QString& prefix,
                                                                QTextStream& err);
    // One line per problem of a damaged input: "<prefix>: FILE: damaged <kind>: PROBLEM". At most a few
    // are listed; the rest are counted.
    static void reportDamage(QTextStream& err, const QString& prefix, const QString& path,
                             const QString& kind, const QStringList& problems);
};

} // namespace tarvex::cli
