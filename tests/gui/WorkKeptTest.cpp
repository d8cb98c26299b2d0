#include "GuiTestMain.h"
#include "ProgramFixture.h"
#include "WizardFixture.h"

#include "app/TFmMain.h"
#include "widgets/TFloatEdit.h"
#include "wizard/TSectionPage.h"
#include "wizard/TTotalsPage.h"
#include "wizard/TTugsGrid.h"
#include "wizard/TTugsGridModel.h"
#include "wizard/TTugsPanel.h"
#include "wizard/TVesselPage.h"

#include "TestText.h"
#include "calc/TariffsCurrency.h"
#include "settings/SettingsModel.h"
#include "wizard/CallWizard.h"
#include "wizard/TugsScenarios.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QStatusBar>

using namespace tarvex;
using namespace tarvex::gui;
using namespace tarvex::gui::test;
using wizard::Field;

namespace {

using tarvex::testtext::s;

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A sample call typed and finished under `name`; returns the profile's path.
QString finishSampleCall(Program& p, int sample, const QString& name)
{
    calculateDA(p, [&] {
        TFmCallWzd& w = p.wizard();
        typeCall(w, sampleVessels().at(sample));
        walkToTotals(w);
        w.totalsPage()->cbfProfileToSave()->setEditText(name);
        pressMnemonic(&w, Qt::Key_F);
    });
    return p.data.filePath(name + QLatin1String(".vdt"));
}

// On the tugs page (reached with "&Next >"): a sample scenario picked from the list for each movement, the
// page left on "&Incoming".
void chooseScenarios(TFmCallWzd& w, const QString& incoming, const QString& outgoing)
{
    for (int i = 0; i < 5 && w.pageIndex() < 5; ++i)
        pressMnemonic(&w, Qt::Key_N);
    QCOMPARE(w.pageIndex(), 5);
    TSectionPage* tugsPage = w.sectionPage(calc::section::TugsMooring);
    QComboBox* box = tugsPage->tugsPanel()->cbfScenarioToLoad();
    for (const QString& name : {incoming, outgoing}) {
        QRadioButton* movement = name == incoming ? tugsPage->frbIn() : tugsPage->frbOut();
        movement->setFocus();
        QTest::keyClick(movement, Qt::Key_Space);
        box->setFocus();
        const int index = box->findText(name);
        QVERIFY(index > 0);
        for (int i = box->currentIndex(); i < index; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(box->currentText(), name);
    }
    tugsPage->frbIn()->setFocus();
    QTest::keyClick(tugsPage->frbIn(), Qt::Key_Space);
}

// The first outgoing tug's minutes typed over on the tugs page.
void editOutgoingMinutes(TFmCallWzd& w, const QString& minutes)
{
    TSectionPage* tugsPage = w.sectionPage(calc::section::TugsMooring);
    tugsPage->frbOut()->setFocus();
    QTest::keyClick(tugsPage->frbOut(), Qt::Key_Space);
    TTugsGridModel* out = tugsPage->tugsPanel()->xsgTugs2()->tugsModel();
    QVERIFY(out->setData(out->index(0, 1), minutes));
    tugsPage->frbIn()->setFocus();
    QTest::keyClick(tugsPage->frbIn(), Qt::Key_Space);
}

// "Reload profile:" with the keyboard: the entry named `profile` chosen with the arrow keys.
void reloadProfile(TFmCallWzd& w, const QString& profile)
{
    QComboBox* reload = w.vesselPage()->cbfProfileToLoad();
    reload->setFocus();
    const int index = reload->findText(profile);
    QVERIFY(index > 0);
    for (int i = reload->currentIndex(); i < index; ++i)
        QTest::keyClick(reload, Qt::Key_Down);
}

} // namespace

// What the operator typed is never replaced or lost without a question.
class WorkKeptTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!defaultTariffsBuilt())
            QSKIP("the default tariffs are not built");
    }

    // A profile handed over by a second start while the wizard shows a call that is not saved asks first,
    // as Esc does ("&No" the default): No keeps the call and says in the status bar that the file was not
    // opened; handing it again asks again, and Yes opens it. A call loaded and not changed since is replaced
    // without a question; a change to it asks again.
    void aHandedProfileAsksBeforeReplacingTheCall()
    {
        Program p;
        const QString sulina = finishSampleCall(p, 5, s("Sulina Trader"));
        const QString copy = p.data.filePath(s("Sulina copy.vdt"));
        QVERIFY(QFile::copy(sulina, copy));
        const QString question = TFmMain::replaceCallQuestion(sulina);
        QVERIFY(question.contains(s("\"Sulina Trader.vdt\"")));
        TFmMain* main = p.windows.FmMain();
        const wizard::EstimateModel& model = p.windows.callWizard()->model();
        p.prompt.clearLog();
        calculateDA(p, [&] {
            TFmCallWzd& w = p.wizard();
            TVesselPage* page = w.vesselPage();
            typeInto(page->efVesselName(), s("Danube Pioneer"));
            leaveBy(page->efVesselName());
            // The value being typed counts, before it is committed.
            typeInto(page->field(Field::VesselGT), s("4460"));

            p.prompt.addAnswer(s("No"));
            main->RunParamOtherInstance({sulina});
            QCOMPARE(p.prompt.messageTexts(), QStringList{question});
            QCOMPARE(p.prompt.log().back().message.defaultButton, DialogButton::No);
            QVERIFY(w.isVisible());
            QCOMPARE(page->efVesselName()->text(), s("Danube Pioneer"));
            QCOMPARE(model.field(Field::VesselGT), 4460.0);
            QCOMPARE(main->statusBar()->currentMessage(), TFmMain::handOverDroppedText(sulina));

            // Handed again: asked again; Yes opens it.
            p.prompt.addAnswer(s("Yes"));
            main->RunParamOtherInstance({sulina});
            QCOMPARE(p.prompt.messageTexts().size(), 2);
            QCOMPARE(model.vesselName, s("Sulina Trader"));
            QCOMPARE(page->efVesselName()->text(), s("Sulina Trader"));
            QCOMPARE(main->statusBar()->currentMessage(), QString());

            // A loaded profile not changed since: another hand-over replaces it at once.
            p.prompt.clearLog();
            main->RunParamOtherInstance({copy});
            QVERIFY(p.prompt.log().empty());
            main->RunParamOtherInstance({sulina});
            QVERIFY(p.prompt.log().empty());
            QCOMPARE(model.vesselName, s("Sulina Trader"));

            // A change to the loaded profile asks again.
            pressMnemonic(&w, Qt::Key_A);
            typeInto(page->field(Field::VesselGT), s("1900"));
            leaveBy(page->field(Field::VesselGT));
            p.prompt.addAnswer(s("No"));
            main->RunParamOtherInstance({copy});
            QCOMPARE(p.prompt.messageTexts().size(), 1);
            QCOMPARE(model.field(Field::VesselGT), 1900.0);
        });
    }

    // A currency setting that differs from the tariffs' would fail every fee of a profile and drop its
    // ticks: the profile is not loaded, with one message that names both currencies (no formula check
    // window), the wizard keeps the estimate it had, and nothing is saved over the profile.
    void aProfileIsNotLoadedUnderAnotherCurrency()
    {
        Program p;
        const QString tomis = finishSampleCall(p, 3, s("Tomis Horizon"));
        const QByteArray saved = contentOf(tomis);
        QVERIFY(!saved.isEmpty());
        QVERIFY(p.windows.settingsModel()->setValue(s("efCurrName"), s("EUR")));
        const QString message =
            calc::TariffsCurrency::profileNotLoadedMessage(s("Tomis Horizon"), s("EUR"), s("Euro"));
        QVERIFY(message.contains(s("\"EUR\"")) && message.contains(s("\"Euro\"")));
        p.prompt.clearLog();
        p.checkWindowCaptions.clear();
        const wizard::EstimateModel& model = p.windows.callWizard()->model();
        calculateDA(p, [&] {
            TFmCallWzd& w = p.wizard();
            typeInto(w.vesselPage()->efVesselName(), s("Danube Pioneer"));
            leaveBy(w.vesselPage()->efVesselName());
            reloadProfile(w, s("Tomis Horizon"));
            QCOMPARE(p.prompt.messageTexts(), QStringList{message});
            QCOMPARE(p.prompt.log().back().message.kind, MessageKind::Error);
            QCOMPARE(w.pageIndex(), 0);
            QCOMPARE(model.vesselName, s("Danube Pioneer"));
            QCOMPARE(w.vesselPage()->cbfProfileToLoad()->currentText(), QString());

            // Handed over, the same.
            p.prompt.addAnswer(s("Yes")); // discard the typed call
            p.windows.FmMain()->RunParamOtherInstance({tomis});
            QCOMPARE(p.prompt.messageTexts().size(), 3);
            QCOMPARE(p.prompt.messageTexts().back(), message);
            QCOMPARE(w.pageIndex(), 0);
            QCOMPARE(model.field(wizard::Field::VesselGT), 0.0);

            // Finish saves nothing over the profile.
            pressMnemonic(&w, Qt::Key_E);
            QCOMPARE(w.pageIndex(), 10);
            QVERIFY(w.totalsPage()->cbfProfileToSave()->currentText() != s("Tomis Horizon"));
            pressMnemonic(&w, Qt::Key_F);
        });
        QVERIFY2(p.checkWindowCaptions.isEmpty(), qPrintable(p.checkWindowCaptions.join(QLatin1Char('|'))));
        QCOMPARE(contentOf(tomis), saved);
    }

    // Finish saves the tugs scenarios the call uses; a scenario file that other calls may use is changed
    // only when the operator agrees ("&No" the default). Unchanged tugs ask nothing.
    void finishAsksBeforeChangingASharedScenario()
    {
        Program p;
        const QString t1in = p.data.filePath(s("T1in.tdt"));
        const QString t1out = p.data.filePath(s("T1out.tdt"));
        const QByteArray inBefore = contentOf(t1in);
        const QByteArray outBefore = contentOf(t1out);
        QVERIFY(!outBefore.isEmpty());
        const QString question =
            wizard::TugsScenarios::changeSharedQuestion(s("T1out"), calc::Movement::Outgoing);

        // Scenarios used as they are: nothing asked, nothing changed.
        finishSampleCall(p, 1, s("Danube"));
        calculateDA(p, [&] {
            TFmCallWzd& w = p.wizard();
            typeCall(w, sampleVessels().at(1));
            chooseScenarios(w, s("T1in"), s("T1out"));
            walkToTotals(w);
            w.totalsPage()->cbfProfileToSave()->setEditText(s("Danube unchanged"));
            p.prompt.clearLog();
            pressMnemonic(&w, Qt::Key_F);
            QVERIFY(!w.isVisible());
            QVERIFY2(p.prompt.log().empty(), qPrintable(p.prompt.messageTexts().join(QLatin1Char('|'))));
        });
        QCOMPARE(contentOf(t1out), outBefore);

        // Outgoing minutes edited for one call: No keeps the scenario file.
        for (const char* answer : {"No", "Yes"}) {
            calculateDA(p, [&] {
                TFmCallWzd& w = p.wizard();
                typeCall(w, sampleVessels().at(1));
                chooseScenarios(w, s("T1in"), s("T1out"));
                editOutgoingMinutes(w, s("45"));
                walkToTotals(w);
                w.totalsPage()->cbfProfileToSave()->setEditText(s("Danube ") + s(answer));
                p.prompt.clearLog();
                p.prompt.addAnswer(s(answer));
                pressMnemonic(&w, Qt::Key_F);
                QVERIFY(!w.isVisible());
                QCOMPARE(p.prompt.messageTexts(), QStringList{question});
                QCOMPARE(p.prompt.log().back().message.defaultButton, DialogButton::No);
            });
            QCOMPARE(contentOf(t1in), inBefore);
            QCOMPARE(contentOf(t1out) == outBefore, s(answer) == s("No"));
        }
    }
};

TARVEX_GUI_TEST_MAIN(WorkKeptTest)
#include "WorkKeptTest.moc"
