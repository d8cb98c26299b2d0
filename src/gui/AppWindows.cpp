#include "AppWindows.h"

#include "TFmAbout.h"
#include "TFmCallWzd.h"
#include "TFmExprParser.h"
#include "TFmMain.h"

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
    m_fmExprParser.reset();
    m_fmAbout.reset();
    m_fmMain.reset();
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
    // 3. FmSettings joins here when it is built.
    // 4. The formula check window.
    m_fmExprParser = std::make_unique<TFmExprParser>(m_fmMain.get());
    // 5. FmTariffs joins here when it is built; it will hand its section grids, the formula evaluator and
    // the script runner to the estimate. Until then the estimate has no tariffs to mark or calculate.
    // 6. The call wizard.
    calc::EstimateModel::Services services;
    services.prompt = &m_prompt;
    m_callWizard = std::make_unique<calc::CallWizard>(services, calc::EstimateSettings{}, m_dataFolder,
                                                      calc::DatafileRecordFile::factory());
    m_fmCallWzd = std::make_unique<TFmCallWzd>(*m_callWizard, m_fmExprParser.get(), m_fmMain.get());
    m_fmMain->setNewCallCommand([this] { return m_fmCallWzd->runNewCall(); });
    // 7. FmTariffEdit joins here when it is built.
}

} // namespace tarvex::gui
