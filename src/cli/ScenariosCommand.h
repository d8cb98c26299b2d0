#pragma once

#include "CliCommand.h"

namespace tarvex::cli {

// tarvex-cli scenarios import TUGS.tsv --out FILE.tdt
//
// Turns a tugs table (a header line "Hours<TAB>Minutes<TAB>HP<TAB>Lines", then one line of whole numbers a
// tug) into a tugs scenario file, as the wizard's "&Save" writes it.
class ScenariosCommand final : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("scenarios"); }
    QString summary() const override { return QStringLiteral("import a tugs table as a tugs scenario file"); }
    int run(const QStringList& arguments, CliContext& context) override;
};

} // namespace tarvex::cli
