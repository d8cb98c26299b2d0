/*
 * Puts the prompt's questions in Qt dialogs. `ask` turns the message's kind into an icon and each
 * requested button into a QMessageBox button with a role, then maps the clicked button back to an
 * answer. `askText` uses QInputDialog. Both parent their dialog to the active modal window when
 * there is one, so it opens over the window that raised it.
 */
#include "DialogPrompt.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <map>

namespace tarvex::gui {
namespace {

QMessageBox::Icon iconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    }
    // Reached only for a value outside the listed kinds.
    return QMessageBox::NoIcon;
}

QMessageBox::ButtonRole roleOf(DialogButton button)
{
    switch (button) {
    case DialogButton::Yes:
    case DialogButton::YesToAll:
    case DialogButton::All:
        return QMessageBox::YesRole;
    case DialogButton::No:
    case DialogButton::NoToAll:
        return QMessageBox::NoRole;
    case DialogButton::Cancel:
    case DialogButton::Abort:
        return QMessageBox::RejectRole;
    case DialogButton::Help:
        return QMessageBox::HelpRole;
    default:
        // Any other button is an accepting one.
        return QMessageBox::AcceptRole;
    }
}

// The window a message belongs to: the modal window in use, which raised it, else the prompt's own parent.
QWidget* ownerOf(QWidget* parent)
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : parent;
}

} // namespace

DialogPrompt::DialogPrompt(QWidget* parent) : m_parent(parent) {}

DialogButton DialogPrompt::ask(const UserMessage& message)
{
    QWidget* owner = ownerOf(m_parent);
    QMessageBox box(owner);
    // Over a window that stays on top (the period picker) the box must stay on top too, or it opens behind.
    if (owner && owner->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.setIcon(iconOf(message.kind));
    box.setText(message.text);
    // An empty title becomes the kind's title for the program's box, else the application's
    // display name.
    box.setWindowTitle(message.title.isEmpty()
                           ? (message.style == BoxStyle::ProgramBox ? messageTitle(message.kind)
                                                                    : QApplication::applicationDisplayName())
                           : message.title);

    std::map<QAbstractButton*, DialogButton> answers;
    int count = 0;
    // Buttons are added in the order `allButtons` gives rather than the order the flags were set,
    // so every box lays them out the same way.
    const DialogButton* order = allButtons(&count);
    QPushButton* defaultButton = nullptr;
    QAbstractButton* escapeButton = nullptr;
    for (int i = 0; i < count; ++i) {
        const DialogButton b = order[i];
        if (!message.buttons.testFlag(b))
            continue;
        QPushButton* button = box.addButton(buttonCaption(b), roleOf(b));
        answers[button] = b;
        if (b == message.effectiveDefault())
            defaultButton = button;
        if (b == DialogButton::Cancel)
            escapeButton = button;
    }
    if (defaultButton) {
        box.setDefaultButton(defaultButton);
        defaultButton->setFocus();
    }
    // Escape presses Cancel when it is shown, else the default button; with neither, the box has
    // no escape button.
    box.setEscapeButton(escapeButton ? escapeButton : defaultButton);
    // An explicit position wins; otherwise the program's box is sized first with adjustSize so
    // that it can be centred on the primary screen's free area.
    if (message.position) {
        box.move(*message.position);
    } else if (message.style == BoxStyle::ProgramBox) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            box.adjustSize();
            box.move(screen->availableGeometry().center() - box.rect().center());
        }
    }
    box.exec();
    const auto it = answers.find(box.clickedButton());
    // A close that hits no mapped button, such as the title bar's close button, counts as the
    // default answer.
    return it != answers.end() ? it->second : message.effectiveDefault();
}

std::optional<QString> DialogPrompt::askText(const TextRequest& request)
{
    bool ok = false;
    const QString text = QInputDialog::getText(ownerOf(m_parent), request.title, request.prompt,
                                               QLineEdit::Normal, request.defaultText, &ok);
    // Cancel gives nullopt, so an accepted empty text stays distinct from no answer.
    if (!ok)
        return std::nullopt;
    return text;
}

} // namespace tarvex::gui
