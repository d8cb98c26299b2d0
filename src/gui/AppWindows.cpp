#include "AppWindows.h"

#include "HandOverLog.h"
#include "TFmAbout.h"
#include "TFmCallWzd.h"
#include "TTotalsPage.h"
#include "whatif/TFmComparePorts.h"
#include "whatif/TFmCompareTariffs.h"
#include "history/IssuedCall.h"
#include "wizard/EstimateReport.h"
#include "TFmExprParser.h"
#include "TFmMain.h"
#include "TFmSettings.h"
#include "TFmTariffEdit.h"
#include "TFmTariffs.h"
#include "TMiscellaneousTab.h"
#include "WizardProforma.h"
#include "common/DataFolder.h"
#include "history/TFmHistory.h"
#include "history/THistoryTab.h"
#include "principals/PrincipalDirectory.h"
#include "principals/ProformaMailer.h"
#include "principals/TFmPrincipals.h"
#include "settings/FileAssociations.h"
#include "settings/SettingsModel.h"
#include "tariffs/TariffsBook.h"

#include "wizard/EstimateSession.h"
#include "calc/TariffScriptRunner.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>

namespace tarvex::gui {
namespace {

AppWindows* g_current = nullptr;

} // namespace

AppWindows::AppWindows(UserPrompt& prompt, QString dataFolder, QStringList startParameters)
    : m_prompt(prompt), m_dataFolder(std::move(dataFolder)), m_startParameters(std::move(startParameters))
{}

calc::CallWizard* AppWindows::callWizard() const
{
    return m_estimate ? &m_estimate->wizard() : nullptr;
}

AppWindows::~AppWindows()
{
    if (g_current == this)
        g_current = nullptr;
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
    actions.currentTariffsPath = [this] { return m_tariffsBook->CurrentTariffsPath(); };
    actions.loadTariffs = [this](const QString& path) {
        // Loading replaces the tariffs in memory: changes not saved yet are offered for saving first.
        if (m_tariffsBook->TariffsModified())
            m_tariffsBook->SaveTariffsFile();
        m_tariffsBook->setCurrentTariffsPath(path);
        m_tariffsBook->LoadTariffsFile();
        qCInfo(lcHandOver) << "tariffs loaded from" << path << "rows" << m_tariffsBook->CountTariffRows();
    };
    actions.wizardVisible = [this] { return m_fmCallWzd->isVisible(); };
    actions.wizardInputsUnsaved = [this] { return m_fmCallWzd->inputsUnsaved(); };
    actions.resetWizard = [this](const QString& profile) {
        m_fmCallWzd->resetOnto(profile);
        qCInfo(lcHandOver) << "call wizard reset onto" << profile << "vessel"
                           << m_estimate->model().vesselName;
    };
    actions.runWizard = [this](const QString& profile) {
        m_fmCallWzd->start(profile);
        qCInfo(lcHandOver) << "call wizard shown on" << profile << "vessel"
                           << m_estimate->model().vesselName;
        m_fmCallWzd->exec();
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
    g_current = this;
    // 1. The main window; its native window is made before the next one is created.
    m_fmMain = std::make_unique<TFmMain>(m_prompt, m_dataFolder);
    m_fmMain->setStartParameters(m_startParameters);
    m_fmMain->winId();
    // 2. The about box.
    m_fmAbout = new TFmAbout(m_fmMain.get());
    m_fmMain->setAboutWindow(m_fmAbout);
    // A first start finds the default tariffs and tugs scenarios in its data folder.
    DataFolder::populate(m_dataFolder, defaultsFolder());
    // 3. The settings and their window; they decide the current tariffs file.
    m_settings = std::make_unique<settings::SettingsModel>();
    const QString tariffsPath = m_settings->create(m_dataFolder);
    m_fmSettings = new TFmSettings(*m_settings, m_prompt, m_fmMain.get());
    m_fmSettings->historyTab()->setDataFolder(m_dataFolder);
    m_fmMain->setSettingsCommand([this] { m_fmSettings->exec(); });
    wireFileAssociations();
    // 4. The formula check window.
    m_fmExprParser = new TFmExprParser(m_fmMain.get());
    // 5. The tariffs sections window, which loads the current tariffs file.
    m_tariffsBook = std::make_unique<tariffs::TariffsBook>(m_prompt);
    m_tariffsBook->setRegional(m_regional);
    m_tariffsBook->setCurrentTariffsPath(tariffsPath);
    m_fmTariffs = new TFmTariffs(m_prompt, *m_tariffsBook, *m_settings, m_fmMain.get());
    TFmMain* main = m_fmMain.get();
    m_fmTariffs->setTariffsPathListener([main](const QString& path) { main->setTariffsPath(path); });
    m_fmMain->setTariffsCommand([this] { m_fmTariffs->exec(); });
    m_fmSettings->setTariffsWindow(m_fmTariffs);
    // 6. The call wizard, over the tariffs book the tariffs window edits: a change saved there is read by
    // the next calculation.
    m_estimate =
        std::make_unique<calc::EstimateSession>(*m_tariffsBook, m_prompt, estimateSettings(), m_dataFolder);
    m_fmCallWzd = new TFmCallWzd(m_estimate->wizard(), m_fmExprParser, m_fmMain.get());
    m_wizardProforma = std::make_unique<WizardProforma>(m_estimate->model(), *m_settings, *m_tariffsBook,
                                                        m_prompt, m_dataFolder);
    m_fmCallWzd->setProforma(m_wizardProforma.get());
    m_fmCallWzd->setTariffsCommand([this] { m_fmTariffs->ShowWithoutSearch(); });
    m_fmCallWzd->setStartCommand([this] {
        // Showing the wizard: the section captions of the tariffs window's tabs, the settings of now.
        QStringList captions;
        for (int tag = 0; tag < m_fmTariffs->pcTariffs()->count(); ++tag)
            captions.append(m_fmTariffs->pcTariffs()->tabText(tag));
        m_fmCallWzd->setSectionCaptions(captions);
        m_estimate->model().settings() = estimateSettings();
    });
    m_fmExprParser->setTariffViewer(
        [this](const QString& code) { m_fmTariffs->ShowTariffByCode(code, true); });
    calc::EstimateModel* model = &m_estimate->model();
    QObject::connect(m_tariffsBook.get(), &tariffs::TariffsBook::tariffsSaved, m_fmCallWzd,
                     [model] { model->tariffsSaved = true; });
    m_fmMain->setNewCallCommand([this] { return m_fmCallWzd->runNewCall(); });
    // 7. The tariff record editor; its script tests run in the estimate's script host.
    m_fmTariffEdit = new TFmTariffEdit(m_prompt, *m_settings, *m_tariffsBook, m_estimate->scriptRunner()->host(),
                                        m_dataFolder, defaultsFolder(), m_fmMain.get());
    m_fmTariffs->setRecordEditor(m_fmTariffEdit);
    // 8. The history of issued proformas, shown through the proforma's own preview and export.
    m_fmHistory = new TFmHistory(m_prompt, *m_wizardProforma, m_dataFolder, m_fmMain.get());
    m_fmMain->setHistoryCommand([this] { m_fmHistory->run(); });
    // 9. The what-if windows: tariffs against another file, the call against other ports.
    wireComparisons();
    // 9. The principals and their agreed rates.
    wirePrincipals();
    wireHandOver();
}

calc::EstimateSettings AppWindows::estimateSettings() const
{
    calc::EstimateSettings settings = calc::EstimateSettings::fromSettings(*m_settings);
    settings.regional = m_regional;
    return settings;
}

void AppWindows::wireComparisons()
{
    m_fmTariffs->setCompareCommand([this] {
        TFmCompareTariffs window(m_prompt, *m_tariffsBook, *m_settings, m_dataFolder, m_fmTariffs);
        window.exec();
    });
    m_fmCallWzd->totalsPage()->comparePortsCommand = [this] {
        const calc::EstimateModel& model = m_estimate->model();
        const QJsonObject call = history::IssuedCall::fromEstimate(calc::EstimateReport::toJson(model),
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
    const QList<QPushButton*> buttons = m_fmSettings->miscellaneousTab()->buttons();
    const settings::FileType types[] = {settings::FileType::Tariffs, settings::FileType::VesselProfile,
                                        settings::FileType::TugsScenario, settings::FileType::TariffScript};
    const auto associations = [this] {
        return settings::FileAssociations(settings::DesktopFolders::ofUser(),
                                          QCoreApplication::applicationFilePath(), &m_prompt);
    };
    for (int i = 0; i < buttons.size(); ++i) {
        QPushButton* button = buttons.at(i);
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
                QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
            });
        }
    }
}

} // namespace tarvex::gui
