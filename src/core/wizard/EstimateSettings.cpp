#include "EstimateSettings.h"

#include "settings/SettingsModel.h"

namespace tarvex::calc {

EstimateSettings EstimateSettings::fromSettings(const settings::SettingsModel& settings)
{
    EstimateSettings s;
    s.currencyName = settings.text(QStringLiteral("efCurrName"));
    s.uniqueIdPattern = settings.itemText(QStringLiteral("cbxDAUniqId"));
    s.defaultExportFormat = settings.itemIndex(QStringLiteral("cbxDADefExport"));
    s.exportOnFinish = settings.isChecked(QStringLiteral("cbfExportOnFinish"));
    return s;
}

} // namespace tarvex::calc
