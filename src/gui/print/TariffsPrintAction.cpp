/*
 * Wires a button to the tariff sections' print preview: a plain click asks a Yes/No question to
 * choose the current section or all of them, builds a TariffsSectionsPrinter with the stored
 * tariffs options and hands it to the previewer, showing the progress percentage as the button's
 * caption. A press with Ctrl held is caught by the event filter and opens the options dialog
 * instead.
 */
#include "TariffsPrintAction.h"

#include "PrintOptionsDialog.h"

#include "common/UserPrompt.h"
#include "proforma/PrintOptionsStore.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QSettings>

namespace tarvex::gui {

using proforma::PrintOptions;
using proforma::PrintOptionsStore;

TariffsPrintAction::TariffsPrintAction(QAbstractButton* button, UserPrompt& prompt, QSettings& settings)
    : QObject(button), m_button(button), m_prompt(prompt), m_store(settings)
{
    // The default previewer shows the layer's modal preview over the button's window; setPreviewer
    // replaces it.
    m_preview = [this](TariffsSectionsPrinter& printer) { return printer.preview(m_button->window()); };
    m_button->installEventFilter(this);
    connect(m_button, &QAbstractButton::clicked, this, [this] { print(); });
}

bool TariffsPrintAction::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_button && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->modifiers().testFlag(Qt::ControlModifier)) {
        openOptions();
        return true; // no click follows
    }
    return QObject::eventFilter(watched, event);
}

int TariffsPrintAction::openOptions()
{
    return PrintOptionsDialog::editTariffsOptions(m_store, m_button->window());
}

int TariffsPrintAction::print()
{
    const DialogButton answer = m_prompt.confirm(
        QStringLiteral(
            "      Print preview the current tariff section ?\r\n    Choose <Yes> for current tariff "
            "section or\r\nchoose <No> for print preview all the sections."),
        DialogButton::Yes | DialogButton::No, DialogButton::Yes);
    // Any answer besides Yes or No, such as a dismissed prompt, prints nothing and returns 0.
    if (answer != DialogButton::Yes && answer != DialogButton::No)
        return 0;
    std::vector<TariffsSectionsPrinter::Section> sections = m_sections ? m_sections() : decltype(sections){};
    if (answer == DialogButton::Yes) {
        const int current = m_current ? m_current() : 0;
        // With no sections provider the list is empty, so any current index, 0 included, falls out
        // of range and nothing is printed.
        if (current < 0 || current >= int(sections.size()))
            return 0;
        sections = {sections[size_t(current)]};
    }
    // The options are read again from the tariffs profile on every print, with the tariffs
    // defaults for anything not stored.
    const PrintOptionsStore store(m_store, PrintOptionsStore::tariffsComponent(),
                                  PrintOptions::tariffsDefaults());
    TariffsSectionsPrinter printer(std::move(sections), m_settings ? m_settings() : TariffsPrintSettings{},
                                   store.load());
    printer.setProgressHandler([this](int percent) {
        m_button->setText(QString::number(percent));
        m_button->repaint();
    });
    const int result = m_preview(printer);
    // Restores the caption that the progress handler overwrote with a percentage.
    m_button->setText(QStringLiteral("&Print"));
    return result;
}

} // namespace tarvex::gui
