#pragma once

#include <QJsonObject>

namespace tarvex::wizard {

class EstimateModel;

// Puts the basis of each fee line into an estimate report: every entry of `slots[].fees[]` gets a member
// `basis` (calc::FeeBasisJson) for the line it describes. Nothing else of the report changes.
class FeeBasisReport final
{
public:
    static void addTo(QJsonObject& report, const EstimateModel& model);
    // The report without any `basis` member: the report as it was before they were added.
    static void removeFrom(QJsonObject& report);
};

} // namespace tarvex::wizard
