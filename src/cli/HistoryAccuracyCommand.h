#pragma once

#include "CliCommand.h"

namespace tarvex::cli {

// tarvex-cli history accuracy [filters] [--by month|vessel-type|operator|section]
//                             [--json | --format txt|csv|html|pdf] [--out FILE] [--threshold PERCENT]
class HistoryAccuracyCommand final : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("accuracy"); }
    QString summary() const override
    {
        return QStringLiteral("how close the proformas came to the closed finals");
    }
    int run(const QStringList& arguments, CliContext& context) override;
};

} // namespace tarvex::cli
