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

namespace tarvex::history {
struct IssuedProforma;
}
namespace tarvex::proforma {
class Proforma;
}

namespace tarvex::wizard {
class CallWizard;
class EstimateSession;
} // namespace tarvex::wizard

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

// The program's windows, each created once and living until the program ends, each reached through one
// program-wide reference.
//
// `create` builds the main window and what every window shares (the settings, the tariffs book with the
// current tariffs file loaded, the estimate, the principals); each other window is built when it is first
// asked for, by its command in the main window, by another window, or by its accessor below. The main
// window's commands are wired at once: a command builds its window on first use.
class AppWindows final
{
public:
    // `prompt` must outlive the windows.
    AppWindows(UserPrompt& prompt, QString dataFolder, QStringList startParameters);
    ~AppWindows();
    AppWindows(const AppWindows&) = delete;
    AppWindows& operator=(const AppWindows&) = delete;

    // Creates the main window and the shared state. The main window shows the start-up window while it is
    // created.
    void create();

    // The windows of the running program; null before `create` and after destruction.
    static AppWindows* current();

    // The windows below are built on first use; null before `create`.
    TFmMain* FmMain() const { return m_fmMain.get(); }
    TFmAbout* FmAbout();
    // The settings model, and the settings window that shows it (with the tariffs window, which its
    // tariffs buttons act on).
    settings::SettingsModel* settingsModel() const { return m_settings.get(); }
    TFmSettings* FmSettings();
    tariffs::TariffsBook* tariffsBook() const { return m_tariffsBook.get(); }
    // The tariffs sections window, with its tariff record editor.
    TFmTariffs* FmTariffs();

    // The folder of the default data files that a first start copies into an empty data folder.
    static QString defaultsFolder();
    TFmExprParser* FmExprParser();
    TFmCallWzd* FmCallWzd();
    // The estimate the call wizard shows (whose window is built by `FmCallWzd`).
    wizard::CallWizard* callWizard() const;
    WizardProforma* wizardProforma() const { return m_wizardProforma.get(); }
    TFmTariffEdit* FmTariffEdit();
    TFmHistory* FmHistory();
    TFmPrincipals* FmPrincipals();
    PrincipalDirectory* principals() const { return m_principals.get(); }
    ProformaMailer* mailer() const { return m_mailer.get(); }

private:
    // The main window's commands, each building its window on first use.
    void wireMainCommands();
    // What a file handed to the program does to the tariffs and the call wizard.
    void wireHandOver();
    void wireFileAssociations();
    // The settings an estimate is made with now: the settings window's, in the program's regional settings.
    wizard::EstimateSettings estimateSettings() const;
    void wireComparePorts();
    // The wizard's "Principal" field and its e-mail command; the history's e-mail and fund request
    // commands (AppWindowsPrincipals.cpp).
    void wireWizardPrincipals();
    void wireHistoryMail();
    // Records `issued` and sends it by e-mail, with its fund request when `withFunds`.
    void mailIssued(const history::IssuedProforma& issued, const proforma::Proforma& sheet, bool withFunds);

    UserPrompt& m_prompt;
    QString m_dataFolder;
    // The user's regional settings, taken once at start: the tariffs, the estimates and the proformas are
    // shown and made in them.
    const RegionalSettings m_regional = RegionalSettings::machine();
    QStringList m_startParameters;
    // The main window owns every other window (their parent): destroying it destroys them, first of all,
    // while the tariffs, the settings and the estimate they show still exist. The rest is destroyed in the
    // reverse order of creation. A window pointer stays null until the window is first asked for.
    std::unique_ptr<TFmMain> m_fmMain;
    TFmAbout* m_fmAbout = nullptr;
    std::unique_ptr<settings::SettingsModel> m_settings;
    TFmSettings* m_fmSettings = nullptr;
    std::unique_ptr<tariffs::TariffsBook> m_tariffsBook;
    TFmTariffs* m_fmTariffs = nullptr;
    TFmExprParser* m_fmExprParser = nullptr;
    // The estimate reads the tariffs book's grids: the nine sections and the scripts.
    std::unique_ptr<wizard::EstimateSession> m_estimate;
    std::unique_ptr<WizardProforma> m_wizardProforma;
    TFmCallWzd* m_fmCallWzd = nullptr;
    TFmTariffEdit* m_fmTariffEdit = nullptr;
    TFmHistory* m_fmHistory = nullptr;
    std::unique_ptr<PrincipalDirectory> m_principals;
    std::unique_ptr<ProformaMailer> m_mailer;
    TFmPrincipals* m_fmPrincipals = nullptr;
};

} // namespace tarvex::gui
