#pragma once

#include <QString>

namespace tarvex::settings {

struct FontSetting;
struct NameList;

// The kind of value a drop-down list keeps: its selected index, with the item's text beside it.
struct Choice
{};

// The name of one setting with the type of its value. The name is the settings window's control and the
// stored key below "1.00/FmSettings/Values"; it never changes, or users' stored settings stop loading.
template <typename T>
struct SettingKey
{
    const char* name;

    QString key() const { return QString::fromLatin1(name); }
};

// Every setting of the program, declared once. Readers pass these to SettingsModel; a key of the wrong
// value type does not compile.
namespace keys {

// Tab "Processing options".
inline constexpr SettingKey<QString> TariffsPath{"efTariffsPath"};
inline constexpr SettingKey<bool> TariffsAutoSave{"cbfTSAutoSave"};
inline constexpr SettingKey<int> MinutesAutoSave{"sefMinAutoSave"};
inline constexpr SettingKey<bool> SaveColumnWidths{"cbfSaveColWidths"};
inline constexpr SettingKey<bool> AutoSizeColumnWidths{"cbfAutoSizeColWidths"};
inline constexpr SettingKey<QString> CurrencyName{"efCurrName"};
inline constexpr SettingKey<QString> ScriptLibraryUrl{"efScriptLibURL"};
inline constexpr SettingKey<Choice> UniqueIdPattern{"cbxDAUniqId"};
inline constexpr SettingKey<NameList> Operators{"cbxCrtUser"};
inline constexpr SettingKey<NameList> Agencies{"cbxCrtWorkpt"};

// Tab "Proforma content".
inline constexpr SettingKey<bool> PrintIntroduction{"cbfPrintINTR"};
inline constexpr SettingKey<bool> PrintItems{"cbfPrintITEM"};
inline constexpr SettingKey<bool> PrintSections{"cbfPrintSECT"};
inline constexpr SettingKey<bool> PrintNote{"cbfPrintNOTE"};
inline constexpr SettingKey<bool> PrintEnding{"cbfPrintENDG"};
inline constexpr SettingKey<QString> IntroductionTemplate{"mmINTR"};
inline constexpr SettingKey<QString> ItemTemplate{"mmITEM"};
inline constexpr SettingKey<QString> SectionTemplate{"mmSECT"};
inline constexpr SettingKey<QString> NoteTemplate{"mmNOTE"};
inline constexpr SettingKey<QString> EndingTemplate{"mmENDG"};
inline constexpr SettingKey<FontSetting> IntroductionFont{"IntrFontDlg"};
inline constexpr SettingKey<FontSetting> ItemFont{"ItemFontDlg"};
inline constexpr SettingKey<FontSetting> SectionFont{"SectFontDlg"};
inline constexpr SettingKey<FontSetting> NoteFont{"NoteFontDlg"};
inline constexpr SettingKey<FontSetting> EndingFont{"EndgFontDlg"};
inline constexpr SettingKey<bool> ExplicitFormula{"cbfExplicitFormula"};
inline constexpr SettingKey<bool> SectionAsTitle{"cbfSectAsTitle"};
inline constexpr SettingKey<bool> SectionRightAlign{"cbfSectRightAlign"};
inline constexpr SettingKey<bool> SectionPrintZero{"cbfSectPrintZero"};
inline constexpr SettingKey<bool> PrintBasis{"cbfPrintBasis"};
inline constexpr SettingKey<bool> PrintChart{"cbfPrintChart"};

// Tab "Page Formats".
inline constexpr SettingKey<bool> TariffsPrintLogo{"cbfTSPrintLogo"};
inline constexpr SettingKey<QString> TariffsLogoPath{"efTSLogoPath"};
inline constexpr SettingKey<bool> TariffsLogoHeader{"rbfTSLogoHdr"};
inline constexpr SettingKey<bool> TariffsLogoFooter{"rbfTSLogoFtr"};
inline constexpr SettingKey<bool> TariffsPrintBlackWhite{"cbfTSPrintBW"};
inline constexpr SettingKey<bool> ProformaPrintLogo{"cbfDAPrintLogo"};
inline constexpr SettingKey<QString> ProformaLogoPath{"efDALogoPath"};
inline constexpr SettingKey<bool> ProformaLogoHeader{"rbfDALogoHdr"};
inline constexpr SettingKey<bool> ProformaLogoFooter{"rbfDALogoFtr"};
inline constexpr SettingKey<Choice> DefaultExport{"cbxDADefExport"};
inline constexpr SettingKey<bool> ExportOnFinish{"cbfExportOnFinish"};
inline constexpr SettingKey<Choice> ExportFont{"cbxFontExport"};
inline constexpr SettingKey<Choice> ExportFontSize{"cbxFontSizeExport"};

} // namespace keys
} // namespace tarvex::settings
