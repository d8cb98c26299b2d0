#pragma once

#include "ExportOptions.h"

namespace tarvex::settings {
class SettingsModel;
}

namespace tarvex::proforma {

struct PrintOptions;

// The options of an exported proforma as the settings and the proforma's print options give them: the
// export font (`cbxFontExport`, `cbxFontSizeExport`) and the print options' header, footer and margins.
class ExportSettings final
{
public:
    static ExportOptions options(const settings::SettingsModel& settings, const PrintOptions& print);
};

} // namespace tarvex::proforma
