#pragma once

#include "CliCommand.h"

namespace tarvex::cli {

// tarvex-cli history list [--json] [--vessel TEXT] [--operator NAME] [--from DATE] [--to DATE] [--text TEXT]
//                         [--sort newest|oldest|vessel|operator|total] [--history-db STORE] [--data-dir DIR]
class HistoryListCommand final : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("list"); }
    QString summary() const override { return QStringLiteral("list the issued proformas"); }
    int run(const QStringList& arguments, CliContext& context) override;
};

} // namespace tarvex::cli
