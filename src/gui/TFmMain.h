#pragma once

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

class TFmAbout;
class TFormSettings;
class TFmSplash;
class TMruMenu;

// The main window: four buttons ("Tariffs", "Calculate D/A", "Settings", "Exit") over a status bar showing
// the current tariffs file, the "&Agency operations" menu with the recent files, and the "Help  " menu.
//
// The commands that open other windows are given to it as they exist; until a command is given, its button
// and menu item are disabled.
class TFmMain final : public QMainWindow
{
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
    // Runs a new estimate; returns the path of a vessel profile saved by a wizard closed with OK (it goes to
    // the recent files), or an empty text.
    void setNewCallCommand(std::function<QString()> command);
    // Opens a file as if it had been named on the command line: a recent file picked from the menu, and the
    // first start parameter at the first activation.
    void setOpenFileHandler(std::function<void(const QString&)> handler);
    void setAboutWindow(TFmAbout* about);

    // The parameters the program was started with (without the program's name).
    void setStartParameters(const QStringList& parameters) { m_startParameters = parameters; }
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

    UserPrompt& m_prompt;
    QToolButton* m_sbtUpdateTariffs = nullptr;
    QToolButton* m_sbtCalcNewCall = nullptr;
    QToolButton* m_sbtEMailViewer = nullptr;
    QToolButton* m_sbtOptions = nullptr;
    QToolButton* m_sbtClose = nullptr;
    QLabel* m_statusText = nullptr;
    QMenu* m_agencyMenu = nullptr;
    QAction* m_mopUpdateTariffs = nullptr;
    QAction* m_mopCalcNewCall = nullptr;
    QAction* m_mopSettings = nullptr;
    QAction* m_mopSendBugReport = nullptr;
    QAction* m_mopAbout = nullptr;
    TMruMenu* m_mru = nullptr;
    TFormSettings* m_formSettings = nullptr;
    TFmAbout* m_about = nullptr;
    std::unique_ptr<TFmSplash> m_splash;

    std::function<void()> m_tariffsCommand;
    std::function<void()> m_settingsCommand;
    std::function<QString()> m_newCallCommand;
    std::function<void(const QString&)> m_openFile;
    QStringList m_startParameters;
    QString m_tariffsPath;
    bool m_activatedOnce = false;
};

} // namespace tarvex::gui
