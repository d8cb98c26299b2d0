#pragma once

#include "CliCommand.h"

namespace tarvex::cli {

// tarvex-cli estimate --tariffs FILE.trf (--profile FILE.vdt | --call FILE.json) [--data-dir DIR]
//                     [--set NAME=VALUE]... [--answers FILE] [--json] [--out FILE]
class EstimateCommand final : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("estimate"); }
    QString summary() const override
    {
        return QStringLiteral("estimate a call from a vessel profile or a JSON call description");
    }
    int run(const QStringList& arguments, CliContext& context) override;
};

} // namespace tarvex::cli
