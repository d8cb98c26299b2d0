#pragma once

#include <QJsonObject>

namespace tarvex::calc {

struct FeeBasis;

// The basis of a fee as JSON for machines, with stable names: code, name, formula, chargeCell,
// substituted, value (unrounded number), rate (number or null), rateSubstituted, currency, chargeBase,
// quantity
// ([{name, value}]), floor (number or null), floorApplied, group, rounding, script (null or
// {name, result}), amount ("0.00" as charged), changes ([{by, text, amount}]), matched ({vesselType: {rule,
// vessel}, tonnage: {range, kind, value}, loa: {range, value}, validity: {period, days}}) and text (the
// readable line).
class FeeBasisJson final
{
public:
    static QJsonObject toJson(const FeeBasis& basis);
};

} // namespace tarvex::calc
