/*
 * Registers the dialog types, constants and routines of scripts into the system scope and answers
 * them through the engine's UserPrompt. Each routine reads its arguments from the HostCall and
 * builds a UserMessage or a text request. It passes that to promptOf, which ends the run with a
 * runtime error when there is no prompt. Button sets travel as integer bit masks indexed in
 * TMsgDlgBtn order, and the pressed button comes back as a Delphi-numbered modal result.
 */
#include "ScriptEngine.h"

#include "common/UserPrompt.h"

#include <QPoint>

// The message and input dialogs of scripts, answered through the program's one way of asking the user.
namespace tarvex::script {

namespace {

// TMsgDlgBtn, in Delphi's order; a set of them is a bit mask.
const DialogButton dialogButtons[] = {
    DialogButton::Yes,     DialogButton::No,       DialogButton::Ok,     DialogButton::Cancel,
    DialogButton::Abort,   DialogButton::Retry,    DialogButton::Ignore, DialogButton::YesToAll,
    DialogButton::NoToAll, DialogButton::YesToAll, DialogButton::Help,
};

// The modal results MessageDlg returns, as Delphi numbers them.
std::int64_t modalResult(DialogButton b)
{
    // Buttons with no case here, such as Help, give 0, the value of mrNone.
    switch (b) {
    case DialogButton::Ok:
        return 1;
    case DialogButton::Cancel:
        return 2;
    case DialogButton::Abort:
        return 3;
    case DialogButton::Retry:
        return 4;
    case DialogButton::Ignore:
        return 5;
    case DialogButton::Yes:
        return 6;
    case DialogButton::No:
        return 7;
    case DialogButton::NoToAll:
        return 9;
    case DialogButton::YesToAll:
        return 10;
    default:
        return 0;
    }
}

UserPrompt& promptOf(HostCall& call)
{
    // The engine or its prompt may be missing; either way the dialog call ends the run with a
    // runtime error.
    UserPrompt* prompt = call.context.engine ? call.context.engine->prompt() : nullptr;
    if (!prompt)
        throwRuntimeError(QStringLiteral("Dialogs are not available here"));
    return *prompt;
}

MessageKind kindOf(std::int64_t dlgType)
{
    // Switches on the ordinal of TMsgDlgType: 0 mtWarning, 1 mtError, 3 mtConfirmation; 2
    // mtInformation, 4 mtCustom and any other value show as Information.
    switch (dlgType) {
    case 0:
        return MessageKind::Warning;
    case 1:
        return MessageKind::Error;
    case 3:
        return MessageKind::Confirmation;
    default:
        return MessageKind::Information;
    }
}

// MessageDlg and its ...Pos variants: arguments (text, type, buttons, help context[, x, y]).
void messageDlg(HostCall& call, bool positioned)
{
    UserMessage m;
    m.text = call.text(0);
    m.kind = kindOf(call.integer(1));
    DialogButtons buttons;
    // Bit k of the Buttons argument selects dialogButtons[k]; mbOKCancel, 0b1100, sets bits 2 and
    // 3 and gives Ok and Cancel.
    for (int bit = 0; bit < int(std::size(dialogButtons)); ++bit) {
        if (call.integer(2) & (std::int64_t(1) << bit))
            buttons |= dialogButtons[bit];
    }
    // An empty mask (0) falls back to a single OK button.
    m.buttons = buttons ? buttons : DialogButtons(DialogButton::Ok);
    // X and Y are arguments 4 and 5, and the position is set when either is non-negative, so -1
    // for both leaves m.position unset; HelpCtx (argument 3) is not read.
    if (positioned && (call.integer(4) >= 0 || call.integer(5) >= 0))
        m.position = QPoint(int(call.integer(4)), int(call.integer(5)));
    // The pressed button becomes the function's result, so Yes gives 6, the value of mrYes.
    call.result.i = modalResult(promptOf(call).ask(m));
}

void inform(HostCall& call, bool positioned)
{
    UserMessage m;
    m.text = call.text(0);
    m.kind = MessageKind::Information;
    // Same position rule as messageDlg, with X and Y at arguments 1 and 2; ask's answer is dropped
    // because ShowMessage returns nothing.
    if (positioned && (call.integer(1) >= 0 || call.integer(2) >= 0))
        m.position = QPoint(int(call.integer(1)), int(call.integer(2)));
    promptOf(call).ask(m);
}

} // namespace

void registerDialogs(SystemScope& system)
{
    system.addEnum(QStringLiteral("TMsgDlgType"),
                   {QStringLiteral("mtWarning"), QStringLiteral("mtError"), QStringLiteral("mtInformation"),
                    QStringLiteral("mtConfirmation"), QStringLiteral("mtCustom")});
    const ScriptType* buttonType =
        system.addEnum(QStringLiteral("TMsgDlgBtn"),
                       {QStringLiteral("mbYes"), QStringLiteral("mbNo"), QStringLiteral("mbOK"),
                        QStringLiteral("mbCancel"), QStringLiteral("mbAbort"), QStringLiteral("mbRetry"),
                        QStringLiteral("mbIgnore"), QStringLiteral("mbAll"), QStringLiteral("mbNoToAll"),
                        QStringLiteral("mbYesToAll"), QStringLiteral("mbHelp")});
    Q_UNUSED(buttonType);
    // An integer alias, not a set type, so the mask constants below are plain integers whose bits
    // follow TMsgDlgBtn order.
    const ScriptType* buttons = system.addIntegerAlias(QStringLiteral("TMsgDlgButtons"));
    const auto mask = [&](const char* name, std::int64_t bits) {
        Value v;
        v.i = bits;
        system.addConstant(QString::fromLatin1(name), v, buttons);
    };
    // 0b1011 sets bits 0, 1 and 3 (Yes, No, Cancel); 0b1110000 sets bits 4, 5 and 6 (Abort, Retry,
    // Ignore).
    mask("mbYesNoCancel", 0b1011);
    mask("mbYesNo", 0b11);
    mask("mbOKCancel", 0b1100);
    mask("mbAbortRetryIgnore", 0b1110000);
    // These match what modalResult returns, so a script can compare MessageDlg's result with them.
    const std::pair<const char*, int> results[] = {
        {"mrNone", 0}, {"mrOk", 1}, {"mrCancel", 2}, {"mrAbort", 3},   {"mrRetry", 4},    {"mrIgnore", 5},
        {"mrYes", 6},  {"mrNo", 7}, {"mrAll", 8},    {"mrNoToAll", 9}, {"mrYesToAll", 10}};
    for (const auto& [name, value] : results) {
        Value v;
        v.i = value;
        system.addConstant(QString::fromLatin1(name), v, system.integerType());
    }

    system.addRoutine(QStringLiteral("procedure ShowMessage(const Msg: string);"),
                      [](HostCall& c) { inform(c, false); });
    system.addRoutine(QStringLiteral("procedure ShowMessagePos(const Msg: string; X, Y: Integer);"),
                      [](HostCall& c) { inform(c, true); });
    system.addRoutine(QStringLiteral("function MessageDlg(const Msg: string; DlgType: TMsgDlgType; "
                                     "Buttons: TMsgDlgButtons; HelpCtx: Longint): Integer;"),
                      [](HostCall& c) { messageDlg(c, false); });
    system.addRoutine(QStringLiteral("function MessageDlgPos(const Msg: string; DlgType: TMsgDlgType; "
                                     "Buttons: TMsgDlgButtons; HelpCtx: Longint; X, Y: Integer): Integer;"),
                      [](HostCall& c) { messageDlg(c, true); });
    // HelpFileName, argument 6, is not read; the call behaves as MessageDlgPos.
    system.addRoutine(QStringLiteral("function MessageDlgPosHelp(const Msg: string; DlgType: TMsgDlgType; "
                                     "Buttons: TMsgDlgButtons; HelpCtx: Longint; X, Y: Integer; "
                                     "const HelpFileName: string): Integer;"),
                      [](HostCall& c) { messageDlg(c, true); });
    system.addRoutine(QStringLiteral("function InputBox(const ACaption, APrompt, ADefault: string): string;"),
                      [](HostCall& c) {
                          // With no answer, InputBox returns its ADefault argument.
                          const auto answer = promptOf(c).askText({c.text(0), c.text(1), c.text(2)});
                          c.result.s = answer.value_or(c.text(2));
                      });
    system.addRoutine(
        QStringLiteral("function InputQuery(const ACaption, APrompt: string; var Value: string): Boolean;"),
        [](HostCall& c) {
            // The var argument's current text is the initial value; it is overwritten only when an
            // answer comes, and the Boolean result says whether one did.
            const auto answer = promptOf(c).askText({c.text(0), c.text(1), c.var(2).s});
            c.result.i = answer.has_value();
            if (answer)
                c.var(2).s = *answer;
        });
}

} // namespace tarvex::script
