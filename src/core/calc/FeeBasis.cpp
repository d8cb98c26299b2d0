/*
 * Formats a fee line's amount from its value, or from its floor when the floor was charged.
 */
#include "FeeBasis.h"

#include "CalcText.h"

namespace tarvex::calc {

QString FeeBasis::computedAmount() const
{
    return text::fixed2(floorApplied && floor ? *floor : value);
}

} // namespace tarvex::calc
