/*
 * Before the proforma is printed, asks the operator to confirm when the adjusted agency fees are
 * below the calculated ones. If the operator declines, the adjusted fees are put back to the
 * calculated ones and printing is stopped.
 */
#include "AgencyFeeCheck.h"

#include "common/UserPrompt.h"
#include "wizard/EstimateModel.h"

namespace tarvex::proforma {

QString AgencyFeeCheck::question()
{
    return QStringLiteral(
        "The adjusted fees for Agency is smaller.\r\n   Do you really make a discount for ?\r\n\r\n"
        "    If you don't, answer by <No> and \r\n   enter your calculated benefits now.");
}

bool AgencyFeeCheck::confirm(wizard::EstimateModel& model, UserPrompt& prompt)
{
    const calc::Totals& totals = model.totals();
    // Both boxes hold values rounded to two decimals, so they compare as shown.
    if (!(totals.adjustedAgencyFees() < totals.agencyFees()))
        return true;
    UserMessage message;
    message.kind = MessageKind::Confirmation;
    message.text = question();
    message.buttons = DialogButton::Yes | DialogButton::No;
    // No is the default button, so simply pressing Enter declines the discount.
    message.defaultButton = DialogButton::No;
    message.style = BoxStyle::ProgramBox;
    if (prompt.ask(message) == DialogButton::Yes)
        return true;
    // The adjusted fees are set back to the calculated ones before returning false, so the model
    // already holds the undone discount when printing is stopped.
    model.setAdjustedAgencyFees(totals.agencyFees());
    return false;
}

} // namespace tarvex::proforma
