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
    options.currencyName = settings.text(QStringLiteral("efCurrName")).trimmed();
    options.explicitFormula = settings.isChecked(QStringLiteral("cbfExplicitFormula"));
    options.sectionPrintZero = settings.isChecked(QStringLiteral("cbfSectPrintZero"));
    options.sectionAsTitle = settings.isChecked(QStringLiteral("cbfSectAsTitle"));
    options.printIntroduction = settings.isChecked(QStringLiteral("cbfPrintINTR"));
    options.printItems = settings.isChecked(QStringLiteral("cbfPrintITEM"));
    options.printSections = settings.isChecked(QStringLiteral("cbfPrintSECT"));
    options.printNote = settings.isChecked(QStringLiteral("cbfPrintNOTE"));
    options.printEnding = settings.isChecked(QStringLiteral("cbfPrintENDG"));
    options.printBasis = settings.isChecked(QStringLiteral("cbfPrintBasis"));
    options.printChart = settings.isChecked(QStringLiteral("cbfPrintChart"));
    return options;
}

} // namespace tarvex::proforma
