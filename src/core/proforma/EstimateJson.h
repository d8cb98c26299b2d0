#pragma once

#include "Proforma.h"

#include <QJsonObject>

namespace tarvex {
class ScriptedPrompt;
}
namespace tarvex::calc {
class EstimateModel;
}

namespace tarvex::proforma {

// The estimate of a call for machines, as `tarvex-cli estimate --json` prints it and the history keeps
// it: the estimate report with the composed proforma's lines under "proforma".
QJsonObject estimateJson(const calc::EstimateModel& model, const Proforma& sheet,
                         const ScriptedPrompt* prompt = nullptr);

} // namespace tarvex::proforma
