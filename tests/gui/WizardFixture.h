#pragma once

#include "EstimateFixture.h"

#include "editor/TFmExprParser.h"
#include "wizard/TFmCallWzd.h"

#include "common/ScriptedPrompt.h"
#include "wizard/CallWizard.h"
#include "wizard/EstimateSession.h"

#include <QJsonObject>
#include <QTemporaryDir>

#include <array>
#include <memory>

namespace tarvex::gui {
class TCheckListBox;
}

namespace tarvex::gui::test {

// The sample tariffs of Constantza as the nine section grids (mark column empty).
std::array<calc::TextGrid, calc::SectionCount> sampleTariffs();
// The sample calls: one row of cells per call, by the header of vessels.tsv.
QList<QStringList> sampleVessels();

// The call an estimate holds, in the core's JSON description (`wizard::CallDescription`).
QJsonObject describeCall(const wizard::EstimateModel& model);

// The window's totals boxes by their names, as texts.
QJsonObject shownTotals(const TFmCallWzd& window);

// Driving the window as the operator does.
// Puts the focus on a control as Tab would and types a text over its content.
void typeInto(QWidget* w, const QString& text);
// Leaves a field with Tab (an inactive window gets no focus events: the edit is then committed as leaving
// it would).
void leaveBy(QWidget* w);
// Makes a row of a check list current and presses Space on it.
void tickByKey(TCheckListBox* list, int row);
// Waits until no button of the window is held down by an animated click: the click is then done.
void waitForAnimatedClicks(QWidget* window);
// Alt + the key on the focused control, and waits for the button's animated click.
void pressMnemonic(QWidget* window, Qt::Key key);
// "&Next >" up to the totals page, each section page calculated on its way.
void walkToTotals(TFmCallWzd& window);
// Types one sample call (a row of vessels.tsv) on the vessel page with the keyboard.
void typeCall(TFmCallWzd& window, const QStringList& vessel);

// The call wizard window over an estimate of its own: the given tariffs, the small evaluator, scripted
// answers, a temporary data folder and a formula check window that records its showings instead of
// blocking.
struct WizardFixture
{
    explicit WizardFixture(std::array<calc::TextGrid, calc::SectionCount> tariffs = sampleTariffs());
    ~WizardFixture();

    // The call as the window's estimate now holds it, in the core's JSON description.
    QJsonObject description() const;
    // The totals the core gives for that description over the same tariffs, without any window.
    QJsonObject coreTotals(const QJsonObject& call);
    // The window's totals boxes by their names.
    QJsonObject shownTotals() const;

    ScopedRegionalSettings regional{calc::test::dayMonthYear()};
    std::array<calc::TextGrid, calc::SectionCount> grids;
    calc::test::RecordingScripts scripts;
    ScriptedPrompt prompt;
    QTemporaryDir folder;
    std::unique_ptr<wizard::EstimateSession> session;
    wizard::CallWizard* wizard = nullptr;
    std::unique_ptr<TFmExprParser> exprParser;
    std::unique_ptr<TFmCallWzd> window;
    QStringList checkWindowCaptions;
};

} // namespace tarvex::gui::test
