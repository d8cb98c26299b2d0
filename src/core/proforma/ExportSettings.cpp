/*
 * Combines the export font settings with a proforma's print options into export options.
 * `proformaOptions` first loads those print options from the stored settings under the proforma's
 * component, starting from the proforma defaults.
 */
#include "ExportSettings.h"

#include "PrintOptions.h"
#include "PrintOptionsStore.h"
#include "settings/SettingsModel.h"

namespace tarvex::proforma {

ExportOptions ExportSettings::options(const settings::SettingsModel& settings, const PrintOptions& print)
{
    ExportOptions options;
    options.fontName = ExportOptions::fontNameFromItem(settings.itemText(settings::keys::ExportFont));
    // An empty item, or one with nothing before its "(", gives an empty name, which becomes Arial.
    if (options.fontName.isEmpty())
        options.fontName = QStringLiteral("Arial");
    options.fontSize = ExportOptions::fontSizeFromItem(settings.itemText(settings::keys::ExportFontSize));
    options.applyPrintOptions(print);
    return options;
}

ExportOptions ExportSettings::proformaOptions(const settings::SettingsModel& settings, QSettings& stored)
{
    const PrintOptionsStore print(stored, PrintOptionsStore::proformaComponent(),
                                  PrintOptions::proformaDefaults());
    return options(settings, print.load());
}

} // namespace tarvex::proforma
