#pragma once

#include <QFlags>
#include <QPoint>
#include <QString>

#include <optional>

namespace tarvex {

// The kind of a message decides its icon and, in the program's own box, its title.
enum class MessageKind { Warning, Error, Information, Confirmation };

enum class DialogButton : unsigned {
    None = 0,
    Yes = 0x001,
    No = 0x002,
    Ok = 0x004,
    Cancel = 0x008,
    Abort = 0x010,
    Retry = 0x020,
    Ignore = 0x040,
    YesToAll = 0x080,
    NoToAll = 0x100,
    Help = 0x200,
    All = 0x400,
};
Q_DECLARE_FLAGS(DialogButtons, DialogButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(DialogButtons)

// Two kinds of box are used: the toolkit's standard message dialog, and the program's own box centred on
// the desktop with the titles "Warning", "Error", "Information", "Please Confirm" and the captions "&Yes",
// "&No", ... . Both answer the same way; the style only changes their look.
enum class BoxStyle { StandardDialog, ProgramBox };

// One message or question for the user.
struct UserMessage
{
    MessageKind kind = MessageKind::Information;
    QString text;
    DialogButtons buttons = DialogButton::Ok;
    // The button that has the focus (and answers Enter). None: the first of `buttons` in the order of
    // `allButtons()`.
    DialogButton defaultButton = DialogButton::None;
    BoxStyle style = BoxStyle::StandardDialog;
    // An explicit title; empty: the kind's title.
    QString title;
    // Where the box's top-left corner goes (the ...Pos variants of the script routines); none: centred.
    std::optional<QPoint> position;

    // The button a box without an answer gives: `defaultButton`, else the first button of the set.
    DialogButton effectiveDefault() const;
};

// A request for a line of text (InputBox / InputQuery).
struct TextRequest
{
    QString title;
    QString prompt;
    QString defaultText;
};

// The one way the core asks the user something. The windowed program answers with dialogs; tests and the
// command line answer from a script of answers (ScriptedPrompt).
class UserPrompt
{
public:
    virtual ~UserPrompt() = default;

    // Shows the message and returns the button chosen; closing the box counts as Cancel when Cancel is
    // offered, otherwise as the default button.
    virtual DialogButton ask(const UserMessage& message) = 0;
    // Returns the text typed, or nothing when the user cancelled.
    virtual std::optional<QString> askText(const TextRequest& request) = 0;

    // Shorthands for a message with a single Ok button.
    void inform(MessageKind kind, const QString& text, BoxStyle style = BoxStyle::StandardDialog);
    DialogButton confirm(const QString& text, DialogButtons buttons, DialogButton defaultButton,
                         MessageKind kind = MessageKind::Confirmation,
                         BoxStyle style = BoxStyle::StandardDialog);
};

// The order in which buttons appear in a box.
const DialogButton* allButtons(int* count);
// "&Yes", "&No", "&Ok", "&Cancel", "&Abort", "&Retry", "&Ignore", "&All", "&Yes to all", "&No to all",
// "&Help".
QString buttonCaption(DialogButton button);
// "Yes", "No", "Ok", "Cancel", "Abort", "Retry", "Ignore", "All", "YesToAll", "NoToAll", "Help".
QString buttonName(DialogButton button);
// Accepts a button's name or caption, case-insensitively and with or without "&"; None when unknown.
DialogButton buttonFromName(const QString& name);
// "Warning", "Error", "Information", "Please Confirm".
QString messageTitle(MessageKind kind);
QString messageKindName(MessageKind kind);

} // namespace tarvex
