#pragma once

#include "CliCommand.h"

namespace tarvex::cli {

// tarvex-cli script run FILE.spt [--var NAME=VALUE]... [--tugs TUGS.tsv] [--answers FILE] [--json]
// tarvex-cli script template [--tugs] [--code CODE]
// tarvex-cli script reference [--out FILE.html]: the scripting reference page ("&Library"'s default)
class ScriptCommand final : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("script"); }
    QString summary() const override
    {
        return QStringLiteral(
            "Run a tariff script, print the new-script template or the scripting reference");
    }
    int run(const QStringList& arguments, CliContext& context) override;

private:
    int runScript(const QStringList& arguments, CliContext& context);
    int printTemplate(const QStringList& arguments, CliContext& context);
    int writeReference(const QStringList& arguments, CliContext& context);
};

} // namespace tarvex::cli
