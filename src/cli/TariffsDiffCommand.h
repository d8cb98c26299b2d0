#pragma once

#include "CliContext.h"

#include <QStringList>

#include <optional>

namespace tarvex::tariffs {
class TariffsBook;
struct TariffsContent;
} // namespace tarvex::tariffs

namespace tarvex::cli {

// tarvex-cli tariffs diff OLD.trf NEW.trf [--json]
//
// Lists what changed from OLD to NEW: rows added, removed and changed (with the fields that differ, old and
// new) section by section, and the script lines that changed. Exit codes: 0 the tariffs are the same, 1 they
// differ, 2 usage error or a file that cannot be read.
class TariffsDiffCommand final
{
public:
    // `arguments` starts with the command's name, as QCommandLineParser expects its program name.
    int run(const QStringList& arguments, CliContext& context);

    // The content of the tariffs file at `path` as the estimate reads it (dates in the machine's format);
    // nothing, after a message on `err` prefixed with `prefix`, when it cannot be read.
    static std::optional<tariffs::TariffsContent> readContent(const QString& path, const QString& prefix,
                                                              QTextStream& err);
};

} // namespace tarvex::cli
