/*
 * Builds and holds the program's windows and the objects they share. `create` makes the main
 * window, fills a new data folder with the defaults, builds the settings model and loads the
 * tariffs book from the path it picks. It then builds the estimate session, the proforma, the
 * principals directory and the mailer, and finally wires the main window's commands and the file
 * hand-over. The other windows are built on first use by their accessors, always with the main
 * window as parent. Some accessors build other windows along the way: the settings window builds
 * the tariffs window, which builds the record editor, and the call wizard builds the formula check
 * window.
 */
#include "AppWindows.h"

#include "HandOverLog.h"
#include "TFmAbout.h"
#include "TFmMain.h"
#include "common/DataFolder.h"
#include "editor/TFmExprParser.h"
#include "editor/TFmTariffEdit.h"
#include "history/IssuedCall.h"
#include "history/TFmHistory.h"
#include "history/THistoryTab.h"
#include "principals/PrincipalDirectory.h"
#include "principals/ProformaMailer.h"
#include "principals/TFmPrincipals.h"
#include "settings/FileAssociations.h"
#include "settings/SettingsModel.h"
#include "settings/TFmSettings.h"
#include "settings/TMiscellaneousTab.h"
#include "tariffs/TFmTariffs.h"
#include "tariffs/TariffSections.h"
#include "tariffs/TariffsBook.h"
#include "whatif/TFmComparePorts.h"
#include "whatif/TFmCompareTariffs.h"
#include "wizard/EstimateReport.h"
#include "wizard/TFmCallWzd.h"
#include "wizard/TTotalsPage.h"
#include "wizard/WizardProforma.h"

#include "calc/TariffScriptRunner.h"
#include "wizard/EstimateSession.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>

namespace tarvex::gui {
namespace {

// Set by `create` and cleared by the destructor only while it still points to that instance.
AppWindows* g_current = nullptr;

} // namespace

AppWindows::AppWindows(UserPrompt& prompt, QString dataFolder, QStringList startParameters)
    : m_prompt(prompt), m_dataFolder(std::move(dataFolder)), m_startParameters(std::move(startParameters))
{}

wizard::CallWizard* AppWindows::callWizard() const
{
    // Null until `create` has built the estimate session.
    return m_estimate ? &m_estimate->wizard() : nullptr;
}

AppWindows::~AppWindows()
{
    if (g_current == this)
        g_current = nullptr;
    // The main window goes first and takes its child windows with it, while the proforma, the
    // estimate, the book and the settings they refer to still exist. Then the estimate goes before
    // the book it reads; the principals directory and the mailer go afterwards, when the members
    // are destroyed.
    m_fmMain.reset();
    m_wizardProforma.reset();
    m_estimate.reset();
    m_tariffsBook.reset();
    m_settings.reset();
}

QString AppWindows::defaultsFolder()
{
    return DataFolder::defaultsFolder();
}

void AppWindows::wireHandOver()
{
    TFmMain::HandOverActions actions;
    // The path is read when the hand-over runs, so a later load is taken into account.
    actions.currentTariffsPath = [this] { return m_tariffsBook->CurrentTariffsPath(); };
    actions.loadTariffs = [this](const QString& path) {
        // Loading replaces the tariffs in memory: changes not saved yet are offered for saving first.
        if (m_tariffsBook->TariffsModified())
            m_tariffsBook->SaveTariffsFile();
        // `LoadTariffsFile` takes no path, so the new path must be set first.
        m_tariffsBook->setCurrentTariffsPath(path);
        m_tariffsBook->LoadTariffsFile();
        qCInfo(lcHandOver) << "tariffs loaded from" << path << "rows" << m_tariffsBook->CountTariffRows();
    };
    // A wizard not built yet is neither shown nor holding anything typed.
    actions.wizardVisible = [this] { return m_fmCallWzd && m_fmCallWzd->isVisible(); };
    actions.wizardInputsUnsaved = [this] { return m_fmCallWzd && m_fmCallWzd->inputsUnsaved(); };
    actions.resetWizard = [this](const QString& profile) {
        // `FmCallWzd` builds the wizard if the hand-over comes before it was ever shown.
        FmCallWzd()->resetOnto(profile);
        qCInfo(lcHandOver) << "call wizard reset onto" << profile << "vessel"
                           << m_estimate->model().vesselName;
    };
    actions.runWizard = [this](const QString& profile) {
        TFmCallWzd* wizard = FmCallWzd();
        wizard->start(profile);
        qCInfo(lcHandOver) << "call wizard shown on" << profile << "vessel" << m_estimate->model().vesselName;
        wizard->exec();
        // Returns the profile to add to the recent files once the modal wizard has closed.
        return m_estimate->wizard().profileForRecentFiles();
    };
    m_fmMain->setHandOverActions(std::move(actions));
}

AppWindows* AppWindows::current()
{
    return g_current;
}

void AppWindows::create()
{
    // `current()` answers from here on, even while the rest is still being built.
    g_current = this;
    // The main window; its native window is made before anything else is built.
    m_fmMain = std::make_unique<TFmMain>(m_prompt, m_dataFolder);
    m_fmMain->setStartParameters(m_startParameters);
    // Asking for the window id forces its native window to be created now.
    m_fmMain->winId();
    // A first start finds the default tariffs and tugs scenarios in its data folder.
    DataFolder::populate(m_dataFolder, defaultsFolder());
    // The settings decide the current tariffs file, which the book loads now: the main window shows its
    // path, and every later load's.
    m_settings = std::make_unique<settings::SettingsModel>();
    // Building the settings model returns the tariffs file it chose as current.
    const QString tariffsPath = m_settings->create(m_dataFolder);
    m_tariffsBook = std::make_unique<tariffs::TariffsBook>(m_prompt);
    m_tariffsBook->setRegional(m_regional);
    m_tariffsBook->setCurrentTariffsPath(tariffsPath);
    TFmMain* main = m_fmMain.get();
    tariffs::TariffsBook* book = m_tariffsBook.get();
    // Each later load shows its path in the status bar; the connection ends with the main window.
    QObject::connect(book, &tariffs::TariffsBook::tariffsLoaded, main,
                     [main, book] { main->setTariffsPath(book->CurrentTariffsPath()); });
    // Loads the book from the current path before any estimate is built on it.
    TFmTariffs::openBook(*m_tariffsBook, *m_settings);
    main->setTariffsPath(book->CurrentTariffsPath());
    // The estimate over the tariffs book the tariffs window edits: a change saved there is read by the next
    // calculation.
    m_estimate =
        std::make_unique<wizard::EstimateSession>(*m_tariffsBook, m_prompt, estimateSettings(), m_dataFolder);
    // The proforma is made from the estimate's model, the settings and the tariffs book.
    m_wizardProforma = std::make_unique<WizardProforma>(m_estimate->model(), *m_settings, *m_tariffsBook,
                                                        m_prompt, m_dataFolder);
    wizard::EstimateModel* model = &m_estimate->model();
    // A save from the tariffs window sets the model's flag, which the wizard's Debrief uses to
    // decide whether to calculate again.
    QObject::connect(book, &tariffs::TariffsBook::tariffsSaved, main,
                     [model] { model->tariffsSaved = true; });
    m_principals = std::make_unique<PrincipalDirectory>(m_dataFolder);
    m_mailer = std::make_unique<ProformaMailer>(m_prompt);
    // Wiring comes last, because its lambdas reach the objects built above.
    wireMainCommands();
    wireHandOver();
}

wizard::EstimateSettings AppWindows::estimateSettings() const
{
    wizard::EstimateSettings settings = wizard::EstimateSettings::fromSettings(*m_settings);
    // Only the regional part is replaced, with the settings taken once at start.
    settings.regional = m_regional;
    return settings;
}

void AppWindows::wireMainCommands()
{
    // Each command builds its window on first use through the accessor.
    m_fmMain->setAboutCommand([this] { FmAbout()->exec(); });
    m_fmMain->setSettingsCommand([this] { FmSettings()->exec(); });
    m_fmMain->setTariffsCommand([this] { FmTariffs()->exec(); });
    m_fmMain->setNewCallCommand([this] { return FmCallWzd()->runNewCall(); });
    m_fmMain->setHistoryCommand([this] { FmHistory()->run(); });
    m_fmMain->setPrincipalsCommand([this] { FmPrincipals()->run(); });
}

TFmAbout* AppWindows::FmAbout()
{
    // Built the first time it is asked for; stays null while there is no main window.
    if (!m_fmAbout && m_fmMain)
        m_fmAbout = new TFmAbout(m_fmMain.get());
    return m_fmAbout;
}

TFmSettings* AppWindows::FmSettings()
{
    // Built once; null while there is no main window.
    if (m_fmSettings || !m_fmMain)
        return m_fmSettings;
    m_fmSettings = new TFmSettings(*m_settings, m_prompt, m_fmMain.get());
    m_fmSettings->historyTab()->setDataFolder(m_dataFolder);
    wireFileAssociations();
    // This builds the tariffs window too, if it did not exist yet.
    m_fmSettings->setTariffsWindow(FmTariffs());
    return m_fmSettings;
}

TFmTariffs* AppWindows::FmTariffs()
{
    if (m_fmTariffs || !m_fmMain)
        return m_fmTariffs;
    m_fmTariffs =
        new TFmTariffs(m_prompt, *m_tariffsBook, *m_settings, m_fmMain.get(), TFmTariffs::BookState::Loaded);
    // The status bar follows each path that the tariffs window shows.
    QObject::connect(m_fmTariffs, &TFmTariffs::tariffsPathShown, m_fmMain.get(), &TFmMain::setTariffsPath);
    m_fmTariffs->setCompareCommand([this] {
        // A new comparison window is built for each click and destroyed when it closes.
        TFmCompareTariffs window(m_prompt, *m_tariffsBook, *m_settings, m_dataFolder, m_fmTariffs);
        window.exec();
    });
    // The tariff record editor; its script tests run in the estimate's script host.
    m_fmTariffEdit =
        new TFmTariffEdit(m_prompt, *m_settings, *m_tariffsBook, m_estimate->scriptRunner()->host(),
                          m_dataFolder, defaultsFolder(), m_fmMain.get());
    m_fmTariffs->setRecordEditor(m_fmTariffEdit);
    return m_fmTariffs;
}

TFmTariffEdit* AppWindows::FmTariffEdit()
{
    // The record editor is built together with the tariffs window, so this makes sure both exist.
    FmTariffs();
    return m_fmTariffEdit;
}

TFmExprParser* AppWindows::FmExprParser()
{
    if (m_fmExprParser || !m_fmMain)
        return m_fmExprParser;
    m_fmExprParser = new TFmExprParser(m_fmMain.get());
    // Lets the formula check window show a tariff by its code in the tariffs window.
    m_fmExprParser->setTariffViewer(
        [this](const QString& code) { FmTariffs()->ShowTariffByCode(code, true); });
    return m_fmExprParser;
}

TFmCallWzd* AppWindows::FmCallWzd()
{
    if (m_fmCallWzd || !m_fmMain)
        return m_fmCallWzd;
    // The formula check window is built first, so the wizard gets one and its Debrief command can
    // be enabled.
    m_fmCallWzd = new TFmCallWzd(m_estimate->wizard(), FmExprParser(), m_fmMain.get());
    m_fmCallWzd->setProforma(m_wizardProforma.get());
    m_fmCallWzd->setTariffsCommand([this] { FmTariffs()->ShowWithoutSearch(); });
    m_fmCallWzd->setStartCommand([this] {
        // Showing the wizard: the section captions (the tariffs window's tabs), the settings of now.
        QStringList captions;
        for (const tariffs::TariffSection& section : tariffs::kTariffSections)
            captions.append(section.caption);
        m_fmCallWzd->setSectionCaptions(captions);
        // The settings are taken again at each start, so a change made in the settings window
        // applies to the next estimate.
        m_estimate->model().settings() = estimateSettings();
    });
    wireComparePorts();
    wireWizardPrincipals();
    return m_fmCallWzd;
}

TFmHistory* AppWindows::FmHistory()
{
    if (m_fmHistory || !m_fmMain)
        return m_fmHistory;
    // The history of issued proformas, shown through the proforma's own preview and export.
    m_fmHistory = new TFmHistory(m_prompt, *m_wizardProforma, m_dataFolder, m_fmMain.get());
    // The history window's mail command is wired once, when the window is built.
    wireHistoryMail();
    return m_fmHistory;
}

void AppWindows::wireComparePorts()
{
    // Builds an issued-call record from the current estimate and compares ports for it in a modal
    // window opened over the wizard.
    m_fmCallWzd->totalsPage()->comparePortsCommand = [this] {
        const wizard::EstimateModel& model = m_estimate->model();
        const QJsonObject call = history::IssuedCall::fromEstimate(wizard::EstimateReport::toJson(model),
                                                                   model.vesselName, model.callPeriod);
        TFmComparePorts window(call, model.vesselName, m_tariffsBook->CurrentTariffsPath(),
                               estimateSettings(), m_dataFolder, m_fmCallWzd);
        window.exec();
    };
}

// The "Miscellaneous" tab's buttons: the four file types, the desktop launcher, and the program's folder.
// Each writes into the user's own desktop folders; a failure says what could not be written.
void AppWindows::wireFileAssociations()
{
    // By index: buttons 0 to 3 register the file types in the order of `types`, button 4 makes the
    // desktop launcher, and every later button opens the data folder.
    const QList<QPushButton*> buttons = m_fmSettings->miscellaneousTab()->buttons();
    const settings::FileType types[] = {settings::FileType::Tariffs, settings::FileType::VesselProfile,
                                        settings::FileType::TugsScenario, settings::FileType::TariffScript};
    // A new `FileAssociations` is made at each click, so the user's desktop folders are looked up
    // at that moment.
    const auto associations = [this] {
        return settings::FileAssociations(settings::DesktopFolders::ofUser(),
                                          QCoreApplication::applicationFilePath(), &m_prompt);
    };
    for (int i = 0; i < buttons.size(); ++i) {
        QPushButton* button = buttons.at(i);
        // Every button is enabled here, whatever state it was built in.
        button->setEnabled(true);
        if (i < 4) {
            const settings::FileType type = types[i];
            QObject::connect(button, &QPushButton::clicked, button,
                             [associations, type] { associations().RegisterFileType(type); });
        } else if (i == 4) {
            QObject::connect(button, &QPushButton::clicked, button,
                             [associations] { associations().CreateDesktopShortcut(); });
        } else {
            // The folder of the program's own files (tariffs, profiles, scenarios), not the executable's.
            QObject::connect(button, &QPushButton::clicked, button, [folder = m_dataFolder] {
                // The folder is opened by the desktop's default file manager.
                QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
            });
        }
    }
}

} // namespace tarvex::gui
