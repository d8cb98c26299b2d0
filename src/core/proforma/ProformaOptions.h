#pragma once

#include "SecondCurrency.h"

#include "settings/ProformaTemplates.h"

#include <QString>

namespace tarvex::settings {
class SettingsModel;
}

namespace tarvex::proforma {

// The settings the composition reads: the template copies and the options of the "Proforma content" tab.
// The defaults are the settings window's defaults.
struct ProformaOptions
{
    settings::ProformaTemplates templates;
    QString currencyName = QStringLiteral("Euro"); // efCurrName, trimmed
    bool explicitFormula = true;                   // cbfExplicitFormula
    bool sectionPrintZero = false;                 // cbfSectPrintZero
    bool sectionAsTitle = false;                   // cbfSectAsTitle
    bool printIntroduction = true;                 // cbfPrintINTR
    bool printItems = true;                        // cbfPrintITEM
    bool printSections = true;                     // cbfPrintSECT
    bool printNote = true;                         // cbfPrintNOTE
    bool printEnding = true;                       // cbfPrintENDG
    bool printBasis = false;                       // cbfPrintBasis: a line under each fee saying its basis
    bool printChart = false;                       // cbfPrintChart: the cost breakdown as bars
    // Given at issue, never from the settings: unset, the proforma shows the tariffs' currency only.
    SecondCurrency secondCurrency;
    // How a line whose amount an agreed rate changed is shown: its amount with a mark and the footnote
    // "agreed rate", or the tariffs' amount beside the agreed one. Read with the principals' settings.
    enum class AgreedMarking { Mark, SideBySide };
    AgreedMarking agreedMarking = AgreedMarking::Mark;

    // The default templates (those of "Back to &Default") with the default options.
    static ProformaOptions defaults();
    // The settings' template copies (as of start-up or the last "&OK") and their current options.
    static ProformaOptions fromSettings(const settings::SettingsModel& settings);
};

} // namespace tarvex::proforma
