#pragma once

#include "CliCommand.h"

#include <memory>
#include <vector>

namespace tarvex::cli {

// tarvex-cli history (list | show | final | variance) ...: the record of issued proformas, their final D/As
// and variance reports. Each action is a command of its own.
class HistoryCommand final : public CliCommand
{
public:
    HistoryCommand();
    ~HistoryCommand() override;
    QString name() const override { return QStringLiteral("history"); }
    QString summary() const override
    {
        return QStringLiteral("issued proformas, their final D/As and variance reports");
    }
    int run(const QStringList& arguments, CliContext& context) override;

private:
    std::vector<std::unique_ptr<CliCommand>> m_actions;
};

} // namespace tarvex::cli
