/*
 * Composes an estimate's proforma in one call. It reads the options from the settings, takes the
 * second currency from the context, and snapshots the model, using the tariff tab captions when no
 * section names are given. It then adds the subject, the profile name and the selected operator
 * and agency, chooses the agreed marking from the stored principal settings, and hands the result
 * to ProformaComposer. plainText and toJson flatten the finished lines, and composeProformaText
 * chains compose and plainText for the command line.
 */
#include "ProformaText.h"

#include "principals/PrincipalSettings.h"

#include <QSettings>

#include "ProformaComposer.h"
#include "ProformaOptions.h"
#include "ProformaSource.h"

#include "settings/SettingsModel.h"
#include "tariffs/TariffSections.h"

namespace tarvex::proforma {

QStringList ProformaText::tabCaptions()
{
    QStringList captions;
    // The captions come in kTariffSections order, which fromEstimate indexes by section number.
    for (const tariffs::TariffSection& section : tariffs::kTariffSections)
        captions.append(section.caption);
    return captions;
}

Proforma ProformaText::compose(const wizard::EstimateModel& model, const settings::SettingsModel& settings,
                               const Context& context)
{
    ProformaOptions options = ProformaOptions::fromSettings(settings);
    options.secondCurrency = context.secondCurrency;
    // The lines' basis is worked out only for a proforma that prints it.
    ProformaSource source = ProformaSource::fromEstimate(
        model, context.sectionNames.isEmpty() ? tabCaptions() : context.sectionNames, options.printBasis);
    source.subjectOperation = context.subjectOperation;
    source.subjectName = context.subjectName;
    source.profileName = context.profileName;
    source.userName = settings.nameList(settings::keys::Operators).selectedItem();
    source.agencyName = settings.nameList(settings::keys::Agencies).selectedItem();
    // The marking is read only for an estimate with a principal. A default-constructed QSettings
    // reads the application's stored settings.
    if (!source.principalName.isEmpty()) {
        QSettings stored;
        options.agreedMarking = principals::PrincipalSettings(stored).sideBySide()
                                    ? ProformaOptions::AgreedMarking::SideBySide
                                    : ProformaOptions::AgreedMarking::Mark;
    }
    return ProformaComposer::compose(source, options);
}

QString ProformaText::plainText(const Proforma& proforma)
{
    QString text;
    // Every line, the last one included, ends with a line feed.
    for (const ProformaLine& line : proforma.lines()) {
        text += line.text;
        text += QLatin1Char('\n');
    }
    return text;
}

QJsonArray ProformaText::toJson(const Proforma& proforma)
{
    QJsonArray lines;
    for (const ProformaLine& line : proforma.lines())
        lines.append(QJsonObject{{QStringLiteral("kind"), QString(lineKindCode(line.kind))},
                                 {QStringLiteral("text"), line.text}});
    return lines;
}

QJsonObject ProformaText::secondCurrencyJson(const SecondCurrency& second)
{
    // The rate is written as a JSON number, not as display text.
    return QJsonObject{{QStringLiteral("code"), second.code()},
                       {QStringLiteral("rate"), second.rate().value()}};
}

QString composeProformaText(const wizard::EstimateModel& model, const settings::SettingsModel& settings,
                            const ProformaText::Context& context)
{
    return ProformaText::plainText(ProformaText::compose(model, settings, context));
}

} // namespace tarvex::proforma
