#pragma once

#include "CliCommand.h"

namespace tarvex::cli {

// tarvex-cli tariffs import TSV [--scripts DIR] --out FILE.trf
// tarvex-cli tariffs export FILE.trf [--format tsv|json] [--out FILE]
class TariffsCommand final : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("tariffs"); }
    QString summary() const override
    {
        return QStringLiteral("import a tariffs TSV into a tariffs file, or export a tariffs file");
    }
    int run(const QStringList& arguments, CliContext& context) override;

private:
    int runImport(const QStringList& arguments, CliContext& context);
    int runExport(const QStringList& arguments, CliContext& context);
};

} // namespace tarvex::cli
