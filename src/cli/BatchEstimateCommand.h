#pragma once

#include "CliContext.h"

#include <QStringList>

namespace tarvex::cli {

// tarvex-cli estimate --tariffs FILE.trf --calls FILE|DIR... --out-dir DIR [--format
// txt|pdf|html|doc|rtf|json]
//                     [--jobs N] [--data-dir DIR]
//
// Estimates many calls at once: one proforma a call in DIR (named after the call), and DIR/summary.csv with
// each call's total or the reason it failed. Progress goes to standard error. Every file is written whole or
// not at all. Exit codes: 0 every call estimated whole, 1 some failed (each named with its reason on standard
// error), 2 usage or input error.
class BatchEstimateCommand final
{
public:
    // Whether `arguments` (of `estimate`) ask for a batch.
    static bool wanted(const QStringList& arguments);
    int run(const QStringList& arguments, CliContext& context);
};

} // namespace tarvex::cli
