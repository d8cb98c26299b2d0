#include "AppWindows.h"

#include "TFmAbout.h"
#include "TFmMain.h"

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
    // 3 to 7 join here as they are built: FmSettings, FmExprParser, FmTariffs, FmCallWzd, FmTariffEdit.
}

} // namespace tarvex::gui
