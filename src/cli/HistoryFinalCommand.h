/*
 * Declares the "final" action of the history command, with its name, its one-line summary and run,
 * which does all the work.
 */
#pragma once

#include "CliCommand.h"

namespace tarvex::cli {

// tarvex-cli history final ID [--lines FILE.tsv|FILE.csv] [--close]
class HistoryFinalCommand final : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("final"); }
    QString summary() const override
    {
        return QStringLiteral("enter the final D/A of an issued proforma from invoice lines; close it");
    }
    int run(const QStringList& arguments, CliContext& context) override;
};

} // namespace tarvex::cli
