#pragma once

#include "app/AppWindows.h"
#include "app/DialogFileChooser.h"
#include "editor/TFmExprParser.h"
#include "wizard/TFmCallWzd.h"
#include "wizard/WizardProforma.h"

#include "TestEnvironment.h"
#include "common/RegionalSettings.h"
#include "common/ScriptedFileChooser.h"
#include "common/ScriptedPrompt.h"

#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

namespace tarvex::gui::test {

// The program's windows over a data folder of their own: the default tariffs (copied by the first start),
// the sample tugs scenarios, scripted answers (file dialogs too), a formula check window that records its
// showings and an export that records the files it would open.
struct Program
{
    Program();

    TFmCallWzd& wizard() { return *windows.FmCallWzd(); }
    WizardProforma& proforma() { return *windows.wizardProforma(); }
    QString tariffsPath() const;

    ScopedRegionalSettings regional;
    QTemporaryDir data;
    ScriptedPrompt prompt;
    ScriptedFileChooser files;
    ScopedFileChooser useFiles{files};
    AppWindows windows;
    QStringList checkWindowCaptions;
    std::function<void(TFmExprParser&)> onCheckWindow;
    QStringList opened;
};

// Whether the default tariffs were built (the program's tests skip without them).
bool defaultTariffsBuilt();

// Runs the command line's estimate over the program's tariffs and data folder with `input` (--call FILE or
// --profile FILE); returns its JSON report.
QJsonObject commandLineEstimate(const Program& program, const QStringList& input);

// Runs `steps` inside "Calculate D/A" of the main window once the wizard is up, cancels the wizard if the
// steps left it open; returns the profile that went to the recent files.
QString calculateDA(Program& program, const std::function<void()>& steps);

// Presses Tab on the focused control until `target` has the focus; false when it is not reached.
bool tabTo(QWidget* target, int steps = 40);
// A key to the focused control; then the events it posted (a grid commits its editor that way).
void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Each character to the control focused at that moment (a grid hands the first key to its editor).
void keys(const QString& text);
// Alt + a caption's mnemonic, then the button's animated click.
void mnemonic(Qt::Key k);

} // namespace tarvex::gui::test
