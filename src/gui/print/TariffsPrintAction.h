#pragma once

#include "TariffsSectionsPrinter.h"

#include <QObject>

#include <functional>
#include <vector>

class QAbstractButton;
class QSettings;

namespace tarvex {
class UserPrompt;
}

namespace tarvex::gui {

// The tariffs sections window's "&Print" button: a click asks whether to preview the current section
// or all nine, then previews them with the options of `TariffsPrint`, showing the progress on the
// button's caption; a press with Ctrl held opens the print options dialog instead.
class TariffsPrintAction final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TariffsPrintAction)

public:
    using SectionsProvider = std::function<std::vector<TariffsSectionsPrinter::Section>()>;
    using CurrentProvider = std::function<int()>;
    using SettingsProvider = std::function<TariffsPrintSettings()>;
    using Previewer = std::function<int(TariffsSectionsPrinter& printer)>;

    // `button`, `prompt` and `settings` must outlive the action, which `button` owns.
    TariffsPrintAction(QAbstractButton* button, UserPrompt& prompt, QSettings& settings);

    // The nine section grids with their page captions, in Tag order.
    void setSections(SectionsProvider provider) { m_sections = std::move(provider); }
    // The Tag of the current section.
    void setCurrentSection(CurrentProvider provider) { m_current = std::move(provider); }
    // The logo and colour settings at the time of printing.
    void setPrintSettings(SettingsProvider provider) { m_settings = std::move(provider); }
    // Replaces the modal preview (tests render to a file instead).
    void setPreviewer(Previewer previewer) { m_preview = std::move(previewer); }

    // Asks the question and previews; returns the preview's result (0 when nothing was printed).
    int print();
    // The options dialog titled "Tariffs sections - Printing options", profile "Tariffs_Sections".
    int openOptions();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractButton* m_button;
    UserPrompt& m_prompt;
    QSettings& m_store;
    SectionsProvider m_sections;
    CurrentProvider m_current;
    SettingsProvider m_settings;
    Previewer m_preview;
};

} // namespace tarvex::gui
