#pragma once

#include "Proforma.h"

#include <QJsonObject>

namespace tarvex {
class ScriptedPrompt;
}
namespace tarvex::wizard {
class EstimateModel;
} // namespace tarvex::wizard

namespace tarvex::proforma {

// The estimate of a call for machines, as `tarvex-cli estimate --json` prints it and the history keeps
// it: the estimate report with the composed proforma's lines under "proforma".
QJsonObject estimateJson(const wizard::EstimateModel& model, const Proforma& sheet,
                         const ScriptedPrompt* prompt = nullptr);

} // namespace tarvex::proforma
