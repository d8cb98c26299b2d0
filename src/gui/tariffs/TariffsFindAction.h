#pragma once

#include "tariffs/TariffsSearch.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QAbstractButton;
class QLabel;
class QWidget;

namespace tarvex {
class UserPrompt;
}

namespace tarvex::gui {

class TFmFindReplace;

// Find and replace in the tariffs sections window: "&Find" and "&Replace" open the dialog TFmFindReplace,
// "&Next" / F3 and "Pre&v" / Shift+F3 step through the matches, "En&d search" ends the search. The
// search itself is the core's TariffsSearch over the tariffs book; this class keeps the buttons in step
// with it and keeps the dialog for the steps to read.
//
// While a search is active "&Find" and "&Replace" are disabled; "&Next" and "Pre&v" are enabled once
// something was found; F3 and Shift+F3 work whenever a search is active.
class TariffsFindAction final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TariffsFindAction)

public:
    struct Buttons
    {
        QAbstractButton* find;
        QAbstractButton* replace;
        QAbstractButton* previous;
        QAbstractButton* next;
        QAbstractButton* end;
    };
    using Mode = tariffs::TariffsSearchOptions::Mode;

    // `window` owns the action, the buttons and `replacedLabel` (where the count of replaced cells is shown);
    // the book and the prompt must outlive it.
    TariffsFindAction(QWidget* window, Buttons buttons, QLabel* replacedLabel, tariffs::TariffsBook& book,
                      UserPrompt& prompt);
    ~TariffsFindAction() override;

    tariffs::TariffsSearch& search() { return *m_search; }
    // The dialog while it exists (from "&Find" or "&Replace" until the search ends or is cancelled).
    TFmFindReplace* dialog() const;

    // Opens the dialog in a mode and, on "&OK", starts the search.
    void open(Mode mode);
    // A step forwards (+1) or backwards (-1) with the dialog's options; nothing without an active search.
    void step(int direction);
    void endSearch();
    // Find and Replace can be used (off while the window is shown from the wizard or the check window).
    void setAllowed(bool allowed);

Q_SIGNALS:
    // The search shows a cell (column by defined index) or a section's page.
    void showCell(int section, int row, int column);
    void showSection(int section);

private:
    void started();
    void ended();
    void showReplacedCount();
    // Runs `work` under the busy cursor.
    void busy(const std::function<void()>& work);

    QWidget* m_window;
    Buttons m_buttons;
    QLabel* m_replacedLabel;
    std::unique_ptr<UserPrompt> m_prompt; // the window's prompt, with the normal cursor while it asks
    std::unique_ptr<tariffs::TariffsSearch> m_search;
    QPointer<TFmFindReplace> m_dialog;
    bool m_allowed = true;
};

} // namespace tarvex::gui
