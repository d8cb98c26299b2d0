#pragma once

#include <QJsonObject>

namespace tarvex {
class ScriptedPrompt;
}

namespace tarvex::wizard {

class EstimateModel;

// The estimate as JSON for machines: the variables, the vessel type, each of the eleven slots (its lists,
// its own fees and errors, its applied tariffs, its subtotal), the totals as the totals page shows them,
// and every message and question met with the answer taken. Fees, subtotals and totals are texts "0.00".
class EstimateReport final
{
public:
    static QJsonObject toJson(const EstimateModel& model, const ScriptedPrompt* prompt = nullptr);
    static QJsonObject variables(const EstimateModel& model);
    static QJsonObject totals(const EstimateModel& model);
    // The call's principal (name, second currency, pre-funding, terms) and the rules that changed a line;
    // empty without a principal. The report carries it as "principal" only when there is one.
    static QJsonObject principal(const EstimateModel& model);
};

} // namespace tarvex::wizard
