#pragma once

#include "CliCommand.h"

namespace tarvex::cli {

// tarvex-cli tariffs import TSV [--scripts DIR] --out FILE.trf
// tarvex-cli tariffs export FILE.trf [--format tsv|json] [--out FILE]
// tarvex-cli tariffs find FILE.trf TEXT ... (TariffsFindCommand)
class TariffsCommand final : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("tariffs"); }
    QString summary() const override
    {
        return QStringLiteral("import a tariffs TSV into a tariffs file, export, find or replace in one");
    }
    int run(const QStringList& arguments, CliContext& context) override;

private:
    int runImport(const QStringList& arguments, CliContext& context);
    int runExport(const QStringList& arguments, CliContext& context);
};

} // namespace tarvex::cli
