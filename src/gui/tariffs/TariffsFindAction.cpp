/*
 * Connects the window's find buttons and the F3 shortcuts to a TariffsSearch and keeps the
 * buttons' enabled state in step with the search. open starts the search from the dialog's
 * options, while step and endSearch drive it. The search's cellFound, sectionShown and ended
 * signals come back as button changes and as this class's showCell and showSection signals. The
 * search asks its questions through a wrapper prompt that shows the arrow cursor while it waits.
 * The dialog lives from open until the search ends or the dialog is cancelled, and each later step
 * rereads its options.
 */
#include "TariffsFindAction.h"

#include "TFmFindReplace.h"
#include "common/UserPrompt.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QShortcut>

namespace tarvex::gui {
namespace {

// The window's prompt, asking with the normal cursor while a search shows the busy one.
class NormalCursorPrompt final : public UserPrompt
{
public:
    // Keeps only a reference, so the wrapped prompt must outlive this object.
    explicit NormalCursorPrompt(UserPrompt& inner) : m_inner(inner) {}

    DialogButton ask(const UserMessage& message) override
    {
        // Pushes an arrow cursor over the wait cursor that busy() set and pops it when ask
        // returns, so the rest of the search runs under the busy cursor again.
        const Cursor normal;
        return m_inner.ask(message);
    }
    std::optional<QString> askText(const TextRequest& request) override
    {
        const Cursor normal;
        return m_inner.askText(request);
    }

private:
    // One override push on construction and one pop on destruction; copying is deleted so a push
    // is never popped twice.
    struct Cursor
    {
        Cursor() { QGuiApplication::setOverrideCursor(Qt::ArrowCursor); }
        ~Cursor() { QGuiApplication::restoreOverrideCursor(); }
        Cursor(const Cursor&) = delete;
        Cursor& operator=(const Cursor&) = delete;
    };

    UserPrompt& m_inner;
};

} // namespace

// m_search is given *m_prompt, which works because m_prompt is declared, and so built, before
// m_search.
TariffsFindAction::TariffsFindAction(QWidget* window, Buttons buttons, QLabel* replacedLabel,
                                     tariffs::TariffsBook& book, UserPrompt& prompt)
    : QObject(window), m_window(window), m_buttons(buttons), m_replacedLabel(replacedLabel),
      m_prompt(std::make_unique<NormalCursorPrompt>(prompt)),
      m_search(std::make_unique<tariffs::TariffsSearch>(book, *m_prompt))
{
    connect(m_buttons.find, &QAbstractButton::clicked, this, [this] { open(Mode::Find); });
    connect(m_buttons.replace, &QAbstractButton::clicked, this, [this] { open(Mode::Replace); });
    connect(m_buttons.previous, &QAbstractButton::clicked, this, [this] { step(-1); });
    connect(m_buttons.next, &QAbstractButton::clicked, this, [this] { step(+1); });
    connect(m_buttons.end, &QAbstractButton::clicked, this, &TariffsFindAction::endSearch);
    // The window sees these keys before its controls do.
    auto* findNext = new QShortcut(QKeySequence(Qt::Key_F3), window);
    auto* findPrevious = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), window);
    connect(findNext, &QShortcut::activated, this, [this] { step(+1); });
    connect(findPrevious, &QShortcut::activated, this, [this] { step(-1); });

    // Next and Prev are disabled at start and only come on here, at the first match.
    connect(m_search.get(), &tariffs::TariffsSearch::cellFound, this,
            [this](int section, int row, int column) {
                m_buttons.next->setEnabled(true);
                m_buttons.previous->setEnabled(true);
                Q_EMIT showCell(section, row, column);
            });
    connect(m_search.get(), &tariffs::TariffsSearch::sectionShown, this, &TariffsFindAction::showSection);
    connect(m_search.get(), &tariffs::TariffsSearch::ended, this, &TariffsFindAction::ended);
    // No search is active yet, so the stepping and end buttons start disabled, and setAllowed
    // turns Find and Replace on.
    m_buttons.previous->setEnabled(false);
    m_buttons.next->setEnabled(false);
    m_buttons.end->setEnabled(false);
    setAllowed(true);
}

TariffsFindAction::~TariffsFindAction()
{
    // The QPointer is null if the dialog is already gone, and deleting null does nothing.
    delete m_dialog.data();
}

TFmFindReplace* TariffsFindAction::dialog() const
{
    return m_dialog.data();
}

void TariffsFindAction::setAllowed(bool allowed)
{
    m_allowed = allowed;
    // Find and Replace need both the permission and no active search; the permission is kept so
    // ended() can apply it again.
    m_buttons.find->setEnabled(allowed && !m_search->isActive());
    m_buttons.replace->setEnabled(allowed && !m_search->isActive());
}

void TariffsFindAction::busy(const std::function<void()>& work)
{
    // work runs synchronously between the cursor push and the pop.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    work();
    QGuiApplication::restoreOverrideCursor();
}

void TariffsFindAction::open(Mode mode)
{
    if (!m_allowed || m_search->isActive())
        return;
    if (!m_dialog)
        m_dialog = new TFmFindReplace(m_window);
    m_dialog->setMode(mode);
    // A cancelled dialog is deleted, so dialog() returns null and the next open builds a fresh
    // one.
    if (m_dialog->exec() != QDialog::Accepted) {
        delete m_dialog.data();
        return;
    }
    const tariffs::TariffsSearchOptions options = m_dialog->options();
    m_search->setOptions(options);
    m_search->start();
    // The buttons are switched before the first search runs, so a second Find cannot start while
    // it works.
    started();
    busy([this, &options] {
        // With filter set, the search runs its filter once instead of moving to the first match.
        if (options.filter)
            m_search->filter();
        else
            m_search->step(+1);
    });
    showReplacedCount();
}

void TariffsFindAction::step(int direction)
{
    if (!m_search->isActive())
        return;
    // Rereading the options applies changes made in the still-open dialog to this step; without a
    // dialog the search keeps its last options.
    if (m_dialog)
        m_search->setOptions(m_dialog->options());
    busy([this, direction] { m_search->step(direction); });
    showReplacedCount();
}

void TariffsFindAction::endSearch()
{
    if (m_search->isActive())
        busy([this] { m_search->end(); });
}

void TariffsFindAction::started()
{
    m_buttons.end->setEnabled(true);
    m_buttons.find->setEnabled(false);
    m_buttons.replace->setEnabled(false);
    m_buttons.next->setEnabled(false);
    m_buttons.previous->setEnabled(false);
    m_replacedLabel->clear();
}

void TariffsFindAction::ended()
{
    m_buttons.end->setEnabled(false);
    m_buttons.next->setEnabled(false);
    m_buttons.previous->setEnabled(false);
    // Reapplying the stored permission turns Find and Replace on again only where they are
    // allowed.
    setAllowed(m_allowed);
    // Clearing the dialog here makes later steps keep the search's own options.
    delete m_dialog.data();
}

void TariffsFindAction::showReplacedCount()
{
    // In Find mode the label stays as started() cleared it.
    if (m_search->options().mode != Mode::Replace)
        return;
    const int count = m_search->replacedCount();
    // E.g. a count of 1 gives "1 cell replaced", and 0 or 3 give "0 cells replaced" and "3 cells
    // replaced".
    m_replacedLabel->setText(count == 1 ? QStringLiteral("1 cell replaced")
                                        : QStringLiteral("%1 cells replaced").arg(count));
}

} // namespace tarvex::gui
