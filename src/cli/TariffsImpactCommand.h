#pragma once

#include "CliContext.h"

#include <QStringList>

namespace tarvex::cli {

// tarvex-cli tariffs impact OLD.trf NEW.trf (--calls FILE|DIR... | --history [filters]) [--jobs N]
//                           [--threshold PERCENT] [--data-dir DIR] [--json | --format txt|csv|html] [--out
//                           FILE]
//
// Estimates every call over both tariffs and reports, call by call, the old and new totals, the difference
// and its percent, the sections and lines that moved with the row difference behind them, and a summary.
// Exit codes: 0 done, 1 some calls could not be estimated, 2 usage or input error.
class TariffsImpactCommand final
{
public:
    int run(const QStringList& arguments, CliContext& context);
};

} // namespace tarvex::cli
