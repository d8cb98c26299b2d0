#pragma once

#include "CliCommand.h"

namespace tarvex::cli {

// tarvex-cli history show ID [--format txt|pdf|html|doc|rtf] [--out FILE] [--json] [--tariffs-copy FILE]
class HistoryShowCommand final : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("show"); }
    QString summary() const override { return QStringLiteral("show an issued proforma exactly as issued"); }
    int run(const QStringList& arguments, CliContext& context) override;
};

} // namespace tarvex::cli
