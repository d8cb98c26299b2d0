/*
 * Builds ProformaOptions in one of two ways. defaults keeps the member initialisers and fills each
 * template list from the default template texts through linesOf. fromSettings takes the template
 * copies and every content checkbox from the settings model. Neither sets secondCurrency or
 * agreedMarking, so callers such as ProformaText set those afterwards.
 */
#include "ProformaOptions.h"

#include "settings/SettingsModel.h"

namespace tarvex::proforma {

ProformaOptions ProformaOptions::defaults()
{
    using settings::ProformaTemplates;
    ProformaOptions options;
    options.templates.introduction = ProformaTemplates::linesOf(ProformaTemplates::defaultIntroduction());
    options.templates.item = ProformaTemplates::linesOf(ProformaTemplates::defaultItem());
    options.templates.section = ProformaTemplates::linesOf(ProformaTemplates::defaultSection());
    options.templates.note = ProformaTemplates::linesOf(ProformaTemplates::defaultNote());
    options.templates.ending = ProformaTemplates::linesOf(ProformaTemplates::defaultEnding());
    return options;
}

ProformaOptions ProformaOptions::fromSettings(const settings::SettingsModel& settings)
{
    ProformaOptions options;
    options.templates = settings.templates();
    // Trimmed because the name is pasted between spaces into the exchange-rate line, the chart
    // title and the side-by-side suffix.
    options.currencyName = settings.text(settings::keys::CurrencyName).trimmed();
    options.explicitFormula = settings.isChecked(settings::keys::ExplicitFormula);
    options.sectionPrintZero = settings.isChecked(settings::keys::SectionPrintZero);
    options.sectionAsTitle = settings.isChecked(settings::keys::SectionAsTitle);
    options.printIntroduction = settings.isChecked(settings::keys::PrintIntroduction);
    options.printItems = settings.isChecked(settings::keys::PrintItems);
    options.printSections = settings.isChecked(settings::keys::PrintSections);
    options.printNote = settings.isChecked(settings::keys::PrintNote);
    options.printEnding = settings.isChecked(settings::keys::PrintEnding);
    options.printBasis = settings.isChecked(settings::keys::PrintBasis);
    options.printChart = settings.isChecked(settings::keys::PrintChart);
    return options;
}

} // namespace tarvex::proforma
