#pragma once

#include <QString>

namespace tarvex {
class UserPrompt;
}
namespace tarvex::wizard {
class EstimateModel;
} // namespace tarvex::wizard

namespace tarvex::proforma {

// The check the wizard's "&Print" runs before printing the proforma (exporting does not run it): adjusted
// agency fees (`efr_AG`) below the calculated ones (`efr_AF`) need a confirmation of the discount.
class AgencyFeeCheck final
{
public:
    // True when printing goes ahead: the adjusted fees are not smaller, or the operator confirms the
    // discount. On "&No" nothing is printed and the adjusted fees are set back to the calculated ones (the
    // totals follow).
    static bool confirm(wizard::EstimateModel& model, UserPrompt& prompt);
    static QString question();
};

} // namespace tarvex::proforma
