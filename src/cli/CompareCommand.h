#pragma once

#include "CliCommand.h"

namespace tarvex::cli {

// tarvex-cli compare --call FILE (--tariffs FILE.trf)... [--data-dir DIR] [--jobs N]
//                    [--json | --format txt|csv|html] [--out FILE]
//
// One call over several ports' tariffs: section subtotals and totals side by side, the cost per GT, and the
// lines charged in some ports and not in others. Exit codes: 0 done, 1 the call could not be estimated over
// some tariffs, 2 usage or input error.
class CompareCommand final : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("compare"); }
    QString summary() const override
    {
        return QStringLiteral("compare what one call costs over several tariffs");
    }
    int run(const QStringList& arguments, CliContext& context) override;
};

} // namespace tarvex::cli
