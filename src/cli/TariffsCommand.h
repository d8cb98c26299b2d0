#pragma once

#include "CliCommand.h"

namespace tarvex::cli {

// tarvex-cli tariffs import TSV [--scripts DIR] --out FILE.trf
// tarvex-cli tariffs export FILE.trf [--format tsv|json] [--out FILE]
// tarvex-cli tariffs find FILE.trf TEXT ... (TariffsFindCommand)
// tarvex-cli tariffs check FILE.trf [--currency NAME] [--json]: the record editor's checks over every row,
// and whether every script tariff's script compiles; exit 0 clean, 1 problems found, 2 unreadable file.
class TariffsCommand final : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("tariffs"); }
    QString summary() const override
    {
        return QStringLiteral(
            "import a tariffs TSV into a tariffs file, export, check, find or replace in one");
    }
    int run(const QStringList& arguments, CliContext& context) override;

private:
    int runImport(const QStringList& arguments, CliContext& context);
    int runExport(const QStringList& arguments, CliContext& context);
    int runCheck(const QStringList& arguments, CliContext& context);
};

} // namespace tarvex::cli
