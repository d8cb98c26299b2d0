#pragma once

#include "CliCommand.h"

namespace tarvex::cli {

// tarvex-cli principals (list | import | export | show) ...: the agency's principals and the rates agreed
// with them, kept in the history's store.
class PrincipalsCommand final : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("principals"); }
    QString summary() const override { return QStringLiteral("the principals and their agreed rates"); }
    int run(const QStringList& arguments, CliContext& context) override;
};

} // namespace tarvex::cli
