#pragma once

#include "common/RegionalSettings.h"
#include "wizard/EstimateSettings.h"

#include <QString>
#include <QStringList>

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
class EstimateSession;
} // namespace tarvex::calc

namespace tarvex::gui {

class TFmAbout;
class TFmCallWzd;
class TFmExprParser;
class TFmHistory;
class TFmMain;
class TFmPrincipals;
class PrincipalDirectory;
class ProformaMailer;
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
    TFmAbout* FmAbout() const { return m_fmAbout; }
    // The settings model, and the settings window that shows it.
    settings::SettingsModel* settingsModel() const { return m_settings.get(); }
    TFmSettings* FmSettings() const { return m_fmSettings; }
    tariffs::TariffsBook* tariffsBook() const { return m_tariffsBook.get(); }
    TFmTariffs* FmTariffs() const { return m_fmTariffs; }

    // The folder of the default data files that a first start copies into an empty data folder.
    static QString defaultsFolder();
    TFmExprParser* FmExprParser() const { return m_fmExprParser; }
    TFmCallWzd* FmCallWzd() const { return m_fmCallWzd; }
    calc::CallWizard* callWizard() const;
    WizardProforma* wizardProforma() const { return m_wizardProforma.get(); }
    TFmTariffEdit* FmTariffEdit() const { return m_fmTariffEdit; }
    TFmHistory* FmHistory() const { return m_fmHistory; }
    TFmPrincipals* FmPrincipals() const { return m_fmPrincipals; }
    PrincipalDirectory* principals() const { return m_principals.get(); }
    ProformaMailer* mailer() const { return m_mailer.get(); }

private:
    // What a file handed to the program does to the tariffs and the call wizard.
    void wireHandOver();
    void wireFileAssociations();
    void wireComparisons();
    // The settings an estimate is made with now: the settings window's, in the program's regional settings.
    calc::EstimateSettings estimateSettings() const;
    // The principals window, the wizard's "Principal" field, and the fund request and e-mail commands
    // (AppWindowsPrincipals.cpp).
    void wirePrincipals();

    UserPrompt& m_prompt;
    QString m_dataFolder;
    // The user's regional settings, taken once at start: the tariffs, the estimates and the proformas are
    // shown and made in them.
    const RegionalSettings m_regional = RegionalSettings::machine();
    QStringList m_startParameters;
    // The main window owns every other window (their parent): destroying it destroys them, first of all,
    // while the tariffs, the settings and the estimate they show still exist. The rest is destroyed in the
    // reverse order of creation.
    std::unique_ptr<TFmMain> m_fmMain;
    TFmAbout* m_fmAbout = nullptr;
    std::unique_ptr<settings::SettingsModel> m_settings;
    TFmSettings* m_fmSettings = nullptr;
    std::unique_ptr<tariffs::TariffsBook> m_tariffsBook;
    TFmTariffs* m_fmTariffs = nullptr;
    TFmExprParser* m_fmExprParser = nullptr;
    // The estimate reads the tariffs book's grids: the nine sections and the scripts.
    std::unique_ptr<calc::EstimateSession> m_estimate;
    std::unique_ptr<WizardProforma> m_wizardProforma;
    TFmCallWzd* m_fmCallWzd = nullptr;
    TFmTariffEdit* m_fmTariffEdit = nullptr;
    TFmHistory* m_fmHistory = nullptr;
    std::unique_ptr<PrincipalDirectory> m_principals;
    std::unique_ptr<ProformaMailer> m_mailer;
    TFmPrincipals* m_fmPrincipals = nullptr;
};

} // namespace tarvex::gui
