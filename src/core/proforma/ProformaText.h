#pragma once

#include "Proforma.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace tarvex::wizard {
class EstimateModel;
} // namespace tarvex::wizard
namespace tarvex::settings {
class SettingsModel;
}

namespace tarvex::proforma {

// The proforma of an estimate in one call, for the command line and the windows that print or export it.
class ProformaText final
{
public:
    struct Context
    {
        // The tariffs file's subject (`cbxSubjOpName`, `efSubjName`).
        QString subjectOperation;
        QString subjectName;
        // The nine section names of the totals page; empty: the captions of the tariffs sections' tabs.
        QStringList sectionNames;
        // The name the vessel profile is saved under.
        QString profileName;
        // The second currency given at issue; unset: the tariffs' currency only.
        SecondCurrency secondCurrency;
    };

    // Composes the proforma of `model` with the settings' template copies, options, operator and agency.
    static Proforma compose(const wizard::EstimateModel& model, const settings::SettingsModel& settings,
                            const Context& context);
    // The captions of the nine tariffs sections' tabs ("Port Access" ... "Agency").
    static QStringList tabCaptions();

    // The line texts, each followed by a line feed.
    static QString plainText(const Proforma& proforma);
    // [{"kind": "P", "text": "..."}, ...]
    static QJsonArray toJson(const Proforma& proforma);
    // {"code": "USD", "rate": 1.0875}: 1 unit of the tariffs' currency = rate units of code.
    static QJsonObject secondCurrencyJson(const SecondCurrency& second);
};

// The proforma text of an estimate as the command line prints it.
QString composeProformaText(const wizard::EstimateModel& model, const settings::SettingsModel& settings,
                            const ProformaText::Context& context);

} // namespace tarvex::proforma
