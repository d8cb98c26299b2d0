#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <memory>

namespace tarvex {
class UserPrompt;
namespace settings {
class SettingsModel;
}
namespace tariffs {
class TariffsBook;
}
} // namespace tarvex

namespace tarvex::calc {
class CallWizard;
class EditExpEvaluator;
class StringGridCells;
class TariffScriptRunner;
} // namespace tarvex::calc
namespace tarvex::script {
class GridScriptTable;
}

namespace tarvex::gui {

class TFmAbout;
class TFmCallWzd;
class TFmExprParser;
class TFmHistory;
class TFmMain;
class TFmSettings;
class TFmTariffEdit;
class TFmTariffs;
class WizardProforma;

// The program's windows, created once in their fixed order and living until the program ends, each reached
// through one program-wide reference.
//
// Order: main window, about box, then (as they are built) settings window, formula check window, tariffs
// sections window, call wizard, tariff record editor, history of issued proformas. The settings window
// decides the current tariffs file while it is created and the tariffs window loads it while it is created,
// so the order matters. A window that joins wires its command into the main window; until then the main
// window's command stays disabled.
class AppWindows final
{
public:
    // `prompt` must outlive the windows.
    AppWindows(UserPrompt& prompt, QString dataFolder, QStringList startParameters);
    ~AppWindows();
    AppWindows(const AppWindows&) = delete;
    AppWindows& operator=(const AppWindows&) = delete;

    // Creates every window in order. The main window shows the start-up window while it is created.
    void create();

    // The windows of the running program; null before `create` and after destruction.
    static AppWindows* current();

    TFmMain* FmMain() const { return m_fmMain.get(); }
    TFmAbout* FmAbout() const { return m_fmAbout.get(); }
    // The settings model, and the settings window that shows it.
    settings::SettingsModel* settingsModel() const { return m_settings.get(); }
    TFmSettings* FmSettings() const { return m_fmSettings.get(); }
    tariffs::TariffsBook* tariffsBook() const { return m_tariffsBook.get(); }
    TFmTariffs* FmTariffs() const { return m_fmTariffs.get(); }

    // The folder of the default data files that a first start copies into an empty data folder.
    static QString defaultsFolder();
    TFmExprParser* FmExprParser() const { return m_fmExprParser.get(); }
    TFmCallWzd* FmCallWzd() const { return m_fmCallWzd.get(); }
    calc::CallWizard* callWizard() const { return m_callWizard.get(); }
    WizardProforma* wizardProforma() const { return m_wizardProforma.get(); }
    TFmTariffEdit* FmTariffEdit() const { return m_fmTariffEdit.get(); }
    TFmHistory* FmHistory() const { return m_fmHistory.get(); }

private:
    // What a file handed to the program does to the tariffs and the call wizard.
    void wireHandOver();
    void wireFileAssociations();

    UserPrompt& m_prompt;
    QString m_dataFolder;
    QStringList m_startParameters;
    // Destroyed in the reverse order of creation.
    std::unique_ptr<TFmMain> m_fmMain;
    std::unique_ptr<TFmAbout> m_fmAbout;
    std::unique_ptr<settings::SettingsModel> m_settings;
    std::unique_ptr<TFmSettings> m_fmSettings;
    std::unique_ptr<tariffs::TariffsBook> m_tariffsBook;
    std::unique_ptr<TFmTariffs> m_fmTariffs;
    std::unique_ptr<TFmExprParser> m_fmExprParser;
    // The estimate reads the tariffs book's grids: the nine sections and the scripts.
    std::array<std::unique_ptr<calc::StringGridCells>, 9> m_sectionCells;
    std::unique_ptr<calc::EditExpEvaluator> m_evaluator;
    std::unique_ptr<script::GridScriptTable> m_scriptTable;
    std::unique_ptr<calc::TariffScriptRunner> m_scriptRunner;
    std::unique_ptr<calc::CallWizard> m_callWizard;
    std::unique_ptr<WizardProforma> m_wizardProforma;
    std::unique_ptr<TFmCallWzd> m_fmCallWzd;
    std::unique_ptr<TFmTariffEdit> m_fmTariffEdit;
    std::unique_ptr<TFmHistory> m_fmHistory;
};

} // namespace tarvex::gui
