#pragma once

#include "app/FileHandOver.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QToolButton;

namespace tarvex {
class UserPrompt;
}

namespace tarvex::gui {

class TFormSettings;
class TFmSplash;
class TMruMenu;

// The main window: six buttons ("Tariffs", "Calculate D/A", "History", "Principals", "Settings", "Exit") over
// a status bar showing the current tariffs file, the "&Agency operations" menu with the recent files, and the
// "Help  " menu.
//
// The commands that open other windows are given to it as they exist; until a command is given, its button
// and menu item are disabled.
class TFmMain final : public QMainWindow
{
    Q_OBJECT
public:
    // `prompt` answers the window's questions and must outlive it; `dataFolder` holds the recent-files INI
    // file.
    TFmMain(UserPrompt& prompt, const QString& dataFolder, QWidget* parent = nullptr);
    ~TFmMain() override;
    Q_DISABLE_COPY_MOVE(TFmMain)

    // Shows the tariffs sections window modally.
    void setTariffsCommand(std::function<void()> command);
    // Shows the settings window modally.
    void setSettingsCommand(std::function<void()> command);
    // Shows the history of issued proformas modally.
    void setHistoryCommand(std::function<void()> command);
    // Shows the principals and their agreed rates modally.
    void setPrincipalsCommand(std::function<void()> command);
    // Runs a new estimate; returns the path of a vessel profile saved by a wizard closed with OK (it goes to
    // the recent files), or an empty text.
    void setNewCallCommand(std::function<QString()> command);
    // What opening a file does in the other windows (`ProcessParams` decides which). Until they are given,
    // files handed over are ignored and the recent files are shown disabled.
    struct HandOverActions
    {
        std::function<QString()> currentTariffsPath;
        std::function<void(const QString& path)> loadTariffs; // makes `path` the current tariffs file
        std::function<bool()> wizardVisible;
        // Whether the visible call wizard holds input not saved in a profile (optional: none when unset).
        std::function<bool()> wizardInputsUnsaved;
        // Resets the visible call wizard onto `profile` (empty: none) and brings it to the front.
        std::function<void(const QString& profile)> resetWizard;
        // Shows the call wizard modally on `profile`; returns the profile to add to the recent files.
        std::function<QString(const QString& profile)> runWizard;
    };
    void setHandOverActions(HandOverActions actions);
    // Shows the about box modally.
    void setAboutCommand(std::function<void()> command);

    // The files the program was started with (without the program's name).
    void setStartParameters(const QStringList& parameters) { m_startParameters = parameters; }

    // Opens `PendingFile` (or the first start parameter) as the hand-over decides: a ".trf" becomes the
    // current tariffs file, a ".vdt" opens the call wizard on that profile. Run at the first activation,
    // by `RunParamOtherInstance` and when a recent file is picked. A file that would replace a call typed
    // in the wizard and not saved is opened only when the operator agrees (`replaceCallQuestion`); when
    // not, the status bar says that the file was not opened.
    void ProcessParams();
    // The files a second start of the program handed over: the window comes to the front, and the first
    // file, when there is one, is processed.
    void RunParamOtherInstance(const QStringList& files);
    app::FileHandOver& handOver() { return m_handOver; }
    // "The particulars of this call are not saved. ..." asked before `path` replaces the wizard's call.
    static QString replaceCallQuestion(const QString& path);
    // The status bar's line when the operator kept the call.
    static QString handOverDroppedText(const QString& path);
    // Shown in the status bar.
    void setTariffsPath(const QString& path);
    QString tariffsPath() const { return m_tariffsPath; }

    TMruMenu& mruMenu() { return *m_mru; }
    // The start-up window while it is up; null once it has gone.
    TFmSplash* splash() const { return m_splash.get(); }
    TFormSettings& formSettings() { return *m_formSettings; }

    // "&Send debugging info": confirms, then raises the simulated error "Send debugging info only !"
    // through the application's error handler with the reporter set to include earlier reports; the
    // reporter's setting is put back afterwards.
    void mopSendBugReportClick();
    void sbtCalcNewCallClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* addButton(QWidget* parent, const QString& name, const QString& caption, const QIcon& icon,
                           int width);
    void buildMenu();
    void firstActivation();
    void updateCommands();
    void showTariffsPath();
    bool canHandOver() const;
    bool mayReplaceCall(const app::FileHandOver::Decision& decision);

    UserPrompt& m_prompt;
    QToolButton* m_sbtUpdateTariffs = nullptr;
    QToolButton* m_sbtCalcNewCall = nullptr;
    QToolButton* m_sbtEMailViewer = nullptr;
    QToolButton* m_sbtOptions = nullptr;
    QToolButton* m_sbtHistory = nullptr;
    QToolButton* m_sbtPrincipals = nullptr;
    QToolButton* m_sbtClose = nullptr;
    QLabel* m_statusText = nullptr;
    QMenu* m_agencyMenu = nullptr;
    QAction* m_mopUpdateTariffs = nullptr;
    QAction* m_mopCalcNewCall = nullptr;
    QAction* m_mopSettings = nullptr;
    QAction* m_mopHistory = nullptr;
    QAction* m_mopPrincipals = nullptr;
    QAction* m_mopSendBugReport = nullptr;
    QAction* m_mopAbout = nullptr;
    TMruMenu* m_mru = nullptr;
    TFormSettings* m_formSettings = nullptr;
    std::unique_ptr<TFmSplash> m_splash;

    std::function<void()> m_tariffsCommand;
    std::function<void()> m_settingsCommand;
    std::function<void()> m_historyCommand;
    std::function<void()> m_principalsCommand;
    std::function<void()> m_aboutCommand;
    std::function<QString()> m_newCallCommand;
    HandOverActions m_actions;
    app::FileHandOver m_handOver;
    QStringList m_startParameters;
    QString m_tariffsPath;
    bool m_activatedOnce = false;
};

} // namespace tarvex::gui
