#pragma once

#include "common/RegionalSettings.h"

#include <QString>

namespace tarvex::settings {
class SettingsModel;
}

namespace tarvex::wizard {

// The settings an estimate reads (the settings window's controls of the same names).
struct EstimateSettings
{
    QString currencyName = QStringLiteral("Euro");              // efCurrName
    QString uniqueIdPattern = QStringLiteral("GT.LOA.TC.TYPE"); // cbxDAUniqId, the selected item
    int defaultExportFormat = 0;                                // cbxDADefExport, item index
    bool exportOnFinish = false;                                // cbfExportOnFinish
    // The regional settings the estimate reads and writes its dates and numbers in (those of the tariffs
    // book it runs over).
    RegionalSettings regional = RegionalSettings::machine();

    // The values the settings hold now; the program and the command line read them before each estimate.
    static EstimateSettings fromSettings(const settings::SettingsModel& settings);
};

} // namespace tarvex::wizard
