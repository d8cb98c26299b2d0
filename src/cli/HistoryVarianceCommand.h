#pragma once

#include "CliCommand.h"

namespace tarvex::cli {

// tarvex-cli history variance ID [--format txt|html|csv|pdf] [--out FILE] [--threshold PERCENT]
class HistoryVarianceCommand final : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("variance"); }
    QString summary() const override { return QStringLiteral("the variance report of a final D/A"); }
    int run(const QStringList& arguments, CliContext& context) override;
};

} // namespace tarvex::cli
