#pragma once

#include "ExportOptions.h"

namespace tarvex::settings {
class SettingsModel;
}

class QSettings;

namespace tarvex::proforma {

struct PrintOptions;

// The options of an exported proforma as the settings and the proforma's print options give them: the
// export font (`cbxFontExport`, `cbxFontSizeExport`) and the print options' header, footer and margins.
class ExportSettings final
{
public:
    static ExportOptions options(const settings::SettingsModel& settings, const PrintOptions& print);
    // The options of a proforma written from the command line or the wizard: the print options are the
    // proforma's, as kept in `stored`.
    static ExportOptions proformaOptions(const settings::SettingsModel& settings, QSettings& stored);
};

} // namespace tarvex::proforma
