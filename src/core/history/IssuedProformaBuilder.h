#pragma once

#include "IssuedProforma.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tarvex {
class ScriptedPrompt;
}
namespace tarvex::wizard {
class EstimateModel;
} // namespace tarvex::wizard
namespace tarvex::settings {
class SettingsModel;
}

namespace tarvex::history {

// Makes the record of a proforma being issued, from the estimate and the sheet composed for it. The
// windows and the command line both record through here, so a record holds the same whoever issued it.
class IssuedProformaBuilder final
{
public:
    struct Source
    {
        const wizard::EstimateModel* model = nullptr;
        const proforma::Proforma* sheet = nullptr;
        const settings::SettingsModel* settings = nullptr; // operator, agency, currency
        const ScriptedPrompt* prompt = nullptr;            // its messages go into the estimate; may be null
        QString tariffsPath;                               // the tariffs file as the user knows it
        QByteArray tariffsBytes; // the bytes the estimate was computed from; empty: read `tariffsPath` now
        QString profilePath;
        IssueMethod method = IssueMethod::Cli;
        proforma::SecondCurrency secondCurrency; // unset: none
    };

    // False, with `error`, when the tariffs file cannot be read.
    static bool build(const Source& source, IssuedProforma* issued, QString* error);
};

} // namespace tarvex::history
