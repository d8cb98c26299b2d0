/*
 * Extends the wizard's estimate report with the proforma's JSON under "proforma", and with the
 * second currency's JSON under "secondCurrency" only when one is set.
 */
#include "EstimateJson.h"

#include "ProformaText.h"

#include "wizard/EstimateReport.h"

namespace tarvex::proforma {

QJsonObject estimateJson(const wizard::EstimateModel& model, const Proforma& sheet,
                         const ScriptedPrompt* prompt)
{
    QJsonObject report = wizard::EstimateReport::toJson(model, prompt);
    report.insert(QStringLiteral("proforma"), ProformaText::toJson(sheet));
    if (sheet.secondCurrency.isSet())
        report.insert(QStringLiteral("secondCurrency"),
                      ProformaText::secondCurrencyJson(sheet.secondCurrency));
    return report;
}

} // namespace tarvex::proforma
