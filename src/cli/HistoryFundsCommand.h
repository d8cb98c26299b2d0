#pragma once

#include "CliCommand.h"

namespace tarvex::cli {

// tarvex-cli history funds ID [--format txt|pdf|html] --out FILE: the request for funds of an issued
// proforma.
class HistoryFundsCommand final : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("funds"); }
    QString summary() const override
    {
        return QStringLiteral("write the request for funds of an issued proforma");
    }
    int run(const QStringList& arguments, CliContext& context) override;
};

} // namespace tarvex::cli
