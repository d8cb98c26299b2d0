/*
 * Copies four values of the settings window into an EstimateSettings; the regional settings keep
 * their machine default here and are replaced by a session over a book.
 */
#include "EstimateSettings.h"

#include "settings/SettingsModel.h"

namespace tarvex::wizard {

EstimateSettings EstimateSettings::fromSettings(const settings::SettingsModel& settings)
{
    EstimateSettings s;
    s.currencyName = settings.text(settings::keys::CurrencyName);
    s.uniqueIdPattern = settings.itemText(settings::keys::UniqueIdPattern);
    s.defaultExportFormat = settings.itemIndex(settings::keys::DefaultExport);
    s.exportOnFinish = settings.isChecked(settings::keys::ExportOnFinish);
    return s;
}

} // namespace tarvex::wizard
