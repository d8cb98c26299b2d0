/*
 * Maps dialog buttons to names and captions through one table and picks a message's effective
 * default. It also builds the messages behind inform and confirm, and both hand them to the
 * derived class's ask. Names serve scripts and logs; captions carry the '&' accelerator marker for
 * display.
 */
#include "UserPrompt.h"

#include <iterator>

namespace tarvex {
namespace {

struct ButtonText
{
    DialogButton button;
    const char* name;
    const char* caption;
};

// Each button's script name and its caption. buttonName, buttonCaption and buttonFromName all
// search this table, so a button that is not listed has the name "None" and an empty caption.
constexpr ButtonText kButtons[] = {
    {DialogButton::Yes, "Yes", "&Yes"},
    {DialogButton::No, "No", "&No"},
    {DialogButton::Ok, "Ok", "&Ok"},
    {DialogButton::Cancel, "Cancel", "&Cancel"},
    {DialogButton::Abort, "Abort", "&Abort"},
    {DialogButton::Retry, "Retry", "&Retry"},
    {DialogButton::Ignore, "Ignore", "&Ignore"},
    {DialogButton::All, "All", "&All"},
    {DialogButton::YesToAll, "YesToAll", "&Yes to all"},
    {DialogButton::NoToAll, "NoToAll", "&No to all"},
    {DialogButton::Help, "Help", "&Help"},
};

// The preference order for a fallback default, and the order that allButtons reports; it lists the
// same buttons as kButtons.
constexpr DialogButton kOrder[] = {
    DialogButton::Yes,      DialogButton::No,      DialogButton::Ok,     DialogButton::Cancel,
    DialogButton::Abort,    DialogButton::Retry,   DialogButton::Ignore, DialogButton::All,
    DialogButton::YesToAll, DialogButton::NoToAll, DialogButton::Help,
};

const ButtonText* find(DialogButton button)
{
    for (const auto& b : kButtons) {
        if (b.button == button)
            return &b;
    }
    return nullptr;
}

} // namespace

DialogButton UserMessage::effectiveDefault() const
{
    // The stated default wins only when it is offered; otherwise the first offered button in
    // kOrder is used. For example, No|Cancel with default Yes gives No, and no buttons at all give
    // Ok.
    if (defaultButton != DialogButton::None && buttons.testFlag(defaultButton))
        return defaultButton;
    for (const DialogButton b : kOrder) {
        if (buttons.testFlag(b))
            return b;
    }
    return DialogButton::Ok;
}

void UserPrompt::inform(MessageKind kind, const QString& text, BoxStyle style)
{
    UserMessage message;
    message.kind = kind;
    message.text = text;
    message.buttons = DialogButton::Ok;
    message.defaultButton = DialogButton::Ok;
    message.style = style;
    // The chosen button is dropped, since an information box offers only Ok.
    ask(message);
}

DialogButton UserPrompt::confirm(const QString& text, DialogButtons buttons, DialogButton defaultButton,
                                 MessageKind kind, BoxStyle style)
{
    UserMessage message;
    message.kind = kind;
    message.text = text;
    message.buttons = buttons;
    message.defaultButton = defaultButton;
    message.style = style;
    return ask(message);
}

// Returns the static array itself, which lives for the whole run, and writes its length through
// count.
const DialogButton* allButtons(int* count)
{
    *count = static_cast<int>(std::size(kOrder));
    return kOrder;
}

QString buttonCaption(DialogButton button)
{
    const ButtonText* b = find(button);
    return b ? QString::fromLatin1(b->caption) : QString();
}

QString buttonName(DialogButton button)
{
    const ButtonText* b = find(button);
    return b ? QString::fromLatin1(b->name) : QStringLiteral("None");
}

DialogButton buttonFromName(const QString& name)
{
    // '&' and spaces are dropped before a case-insensitive match, so "&Yes to all" and "yestoall"
    // both give YesToAll.
    QString key = name.trimmed();
    key.remove(QLatin1Char('&'));
    key.remove(QLatin1Char(' '));
    for (const auto& b : kButtons) {
        if (key.compare(QLatin1String(b.name), Qt::CaseInsensitive) == 0)
            return b.button;
    }
    if (key.compare(QLatin1String("OK"), Qt::CaseInsensitive) == 0)
        return DialogButton::Ok;
    return DialogButton::None;
}

QString messageTitle(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning:
        return QStringLiteral("Warning");
    case MessageKind::Error:
        return QStringLiteral("Error");
    case MessageKind::Information:
        return QStringLiteral("Information");
    case MessageKind::Confirmation:
        return QStringLiteral("Please Confirm");
    }
    // A value outside the enumeration falls through the switch and gets an empty title.
    return QString();
}

QString messageKindName(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning:
        return QStringLiteral("warning");
    case MessageKind::Error:
        return QStringLiteral("error");
    case MessageKind::Information:
        return QStringLiteral("information");
    case MessageKind::Confirmation:
        return QStringLiteral("confirmation");
    }
    return QString();
}

} // namespace tarvex
