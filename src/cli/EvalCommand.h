#pragma once

#include "CliCommand.h"

namespace tarvex::cli {

// tarvex-cli eval [--var NAME=VALUE]... [--json] [--] FORMULA
// Evaluates a formula as the fee calculation does; with --var the given rows form the variables table and
// bracketed names are replaced ([NAME]). Prints the value text, the code and its message, or one JSON
// object. Exit code 0 whatever the formula's code, 2 for a usage error.
class EvalCommand final : public CliCommand
{
public:
    QString name() const override;
    QString summary() const override;
    int run(const QStringList& arguments, CliContext& context) override;
};

} // namespace tarvex::cli
