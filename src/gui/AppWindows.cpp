#include "AppWindows.h"

#include "TFmAbout.h"
#include "TFmCallWzd.h"
#include "TFmExprParser.h"
#include "TFmMain.h"
#include "TFmTariffs.h"
#include "common/DataFolder.h"
#include "settings/SettingsModel.h"
#include "tariffs/TariffsBook.h"

#include <QCoreApplication>
#include <QDir>

#include "calc/CallWizard.h"
#include "calc/DatafileRecordFile.h"

namespace tarvex::gui {
namespace {

AppWindows* g_current = nullptr;

} // namespace

AppWindows::AppWindows(UserPrompt& prompt, QString dataFolder, QStringList startParameters)
    : m_prompt(prompt), m_dataFolder(std::move(dataFolder)), m_startParameters(std::move(startParameters))
{}

AppWindows::~AppWindows()
{
    if (g_current == this)
        g_current = nullptr;
    m_fmCallWzd.reset();
    m_callWizard.reset();
    m_fmTariffs.reset();
    m_tariffsBook.reset();
    m_fmExprParser.reset();
    m_settings.reset();
    m_fmAbout.reset();
    m_fmMain.reset();
}

QString AppWindows::defaultsFolder()
{
    // An installed program keeps them in share/tarvex beside its bin folder; a built one in the build tree.
    const QString installed = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/tarvex");
    if (QDir(installed).exists())
        return QDir(installed).absolutePath();
    return QStringLiteral(TARVEX_DEFAULTS_DIR);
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
    m_fmAbout = std::make_unique<TFmAbout>(m_fmMain.get());
    m_fmMain->setAboutWindow(m_fmAbout.get());
    // A first start finds the default tariffs and tugs scenarios in its data folder.
    DataFolder::populate(m_dataFolder, defaultsFolder());
    // 3. The settings (their window joins later); they decide the current tariffs file.
    m_settings = std::make_unique<settings::SettingsModel>();
    const QString tariffsPath = m_settings->create(m_dataFolder);
    // 4. The formula check window.
    m_fmExprParser = std::make_unique<TFmExprParser>(m_fmMain.get());
    // 5. The tariffs sections window, which loads the current tariffs file.
    m_tariffsBook = std::make_unique<tariffs::TariffsBook>(m_prompt);
    m_tariffsBook->setCurrentTariffsPath(tariffsPath);
    m_fmTariffs = std::make_unique<TFmTariffs>(m_prompt, *m_tariffsBook, *m_settings, m_fmMain.get());
    TFmMain* main = m_fmMain.get();
    m_fmTariffs->setTariffsPathListener([main](const QString& path) { main->setTariffsPath(path); });
    m_fmMain->setTariffsCommand([this] { m_fmTariffs->exec(); });
    // 6. The call wizard. Its estimate is not yet given the tariffs book's section grids and the formula
    // evaluator: until then it marks and calculates nothing.
    calc::EstimateModel::Services services;
    services.prompt = &m_prompt;
    m_callWizard = std::make_unique<calc::CallWizard>(services, calc::EstimateSettings{}, m_dataFolder,
                                                      calc::DatafileRecordFile::factory());
    m_fmCallWzd = std::make_unique<TFmCallWzd>(*m_callWizard, m_fmExprParser.get(), m_fmMain.get());
    m_fmMain->setNewCallCommand([this] { return m_fmCallWzd->runNewCall(); });
    // 7. FmTariffEdit joins here when it is built.
}

} // namespace tarvex::gui
