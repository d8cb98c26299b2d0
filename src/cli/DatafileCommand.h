#pragma once

#include "CliCommand.h"

namespace tarvex::cli {

// tarvex-cli datafile dump FILE [--json] [--key KEY] [--old-encript]
//
// Lists every record of a keyed data file in file order: section, key, DataSize, the data as text (up to
// the first zero byte) and as hex; grid records are also decoded into rows and cells, with their CRC
// checked against the record beside them. Bytes after the point where the walk stopped are counted.
// Exit code 0, or 2 with one line on stderr when the file cannot be read or the usage is wrong.
class DatafileCommand final : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("datafile"); }
    QString summary() const override;
    int run(const QStringList& arguments, CliContext& context) override;
};

} // namespace tarvex::cli
