#include "WizardDifferential.h"
#include "GuiTestMain.h"
#include "ProgramFixture.h"
#include "WizardFixture.h"

#include "widgets/TCheckListBox.h"
#include "widgets/TFloatEdit.h"
#include "wizard/TSectionPage.h"
#include "wizard/TTotalsPage.h"
#include "wizard/TTugsGrid.h"
#include "wizard/TTugsGridModel.h"
#include "wizard/TTugsPanel.h"
#include "wizard/TVesselPage.h"

#include "TestText.h"
#include "wizard/CallWizard.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace tarvex;
using namespace tarvex::gui;
using namespace tarvex::gui::test;
using wizard::Field;

namespace {

using tarvex::testtext::s;

QStringList vessel(const char* name)
{
    for (const QStringList& v : sampleVessels()) {
        if (v.at(0) == QLatin1String(name))
            return v;
    }
    qFatal("no sample call %s", name);
}

// The wizard of the program shown on a new call, the sample typed on its vessel page.
void startCall(Program& p, const QStringList& v)
{
    TFmCallWzd& w = p.wizard();
    w.start();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    typeCall(w, v);
}

void nextTo(TFmCallWzd& w, int page)
{
    while (w.pageIndex() < page && w.btNext()->isEnabled())
        w.btNext()->click();
    QCOMPARE(w.pageIndex(), page);
}

QString lastDifferences;

// Whether the window shows the engine's figures; what differs is kept in `lastDifferences`.
bool agrees(EngineReference& engine, const TFmCallWzd& window)
{
    lastDifferences = engine.differences(window).join(QLatin1Char('\n'));
    return lastDifferences.isEmpty();
}

quint32 seedFromEnvironment()
{
    bool ok = false;
    const quint32 seed = qEnvironmentVariable("TARVEX_DIFF_SEED").toUInt(&ok);
    return ok ? seed : 20261217u;
}

int stepsFromEnvironment()
{
    bool ok = false;
    const int steps = qEnvironmentVariable("TARVEX_DIFF_STEPS").toInt(&ok);
    return ok && steps > 0 ? steps : 200;
}

} // namespace

// The wizard's figures against the engine's on the same inputs: the faults found by hand, each on the
// call it was found with, then random sequences of what an operator does, checked after every step.
class WizardDifferentialTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!defaultTariffsBuilt())
            QSKIP("the default tariffs are not built");
    }

    // A tariff script's fee follows the values it reads when they change on its own page: the residues
    // on the port utilities page (PU30), the incoming tug hours on the tugs page (TM40).
    void scriptFeesFollowTheirInputs()
    {
        Program p;
        EngineReference engine(p);
        TFmCallWzd& w = p.wizard();

        startCall(p, vessel("Tomis Horizon"));
        nextTo(w, 8);
        QVERIFY2(agrees(engine, w), qPrintable(lastDifferences));
        TFloatEdit* residues = w.sectionPage(calc::section::PortUtilities)->supplyField(4);
        const QString before = w.sectionPage(calc::section::PortUtilities)->totLbl()->text();
        typeInto(residues, s("15"));
        leaveBy(residues);
        QVERIFY(w.sectionPage(calc::section::PortUtilities)->totLbl()->text() != before);
        QVERIFY2(agrees(engine, w), qPrintable(lastDifferences));

        startCall(p, vessel("Marmara Express"));
        nextTo(w, 5);
        TTugsGridModel* in = w.sectionPage(calc::section::TugsMooring)->tugsPanel()->xsgTugs()->tugsModel();
        in->setData(in->index(0, 0), s("1"));
        QVERIFY2(agrees(engine, w), qPrintable(lastDifferences));
        in->setData(in->index(0, 0), s("3"));
        QVERIFY2(agrees(engine, w), qPrintable(lastDifferences));
        w.btEndPage()->click();
        QVERIFY2(agrees(engine, w), qPrintable(lastDifferences));
    }

    // "&End page >>" from the first section page: the totals hold every page, calculated on the way.
    void endPageTotalsEveryPage()
    {
        Program p;
        EngineReference engine(p);
        TFmCallWzd& w = p.wizard();
        startCall(p, vessel("Pontic Gas"));
        nextTo(w, 1);
        w.btEndPage()->click();
        QCOMPARE(w.pageIndex(), 10);
        QVERIFY2(agrees(engine, w), qPrintable(lastDifferences));
        QVERIFY(w.sectionPage(calc::section::Quay)->totLbl()->text() != s("0.00"));
    }

    // Tug rows typed by hand, under no scenario name, are part of the profile: Finish, then the profile
    // reloaded, gives the same tugs and the same totals.
    void handTypedTugsAreSaved()
    {
        Program p;
        TFmCallWzd& w = p.wizard();
        startCall(p, vessel("Sulina Trader"));
        nextTo(w, 5);
        TSectionPage* tugsPage = w.sectionPage(calc::section::TugsMooring);
        TTugsGridModel* in = tugsPage->tugsPanel()->xsgTugs()->tugsModel();
        const char* tug[4] = {"2", "30", "1800", "1"};
        for (int c = 0; c < 4; ++c)
            in->setData(in->index(0, c), s(tug[c]));
        tugsPage->frbOut()->click();
        TTugsGridModel* out = tugsPage->tugsPanel()->xsgTugs2()->tugsModel();
        out->setData(out->index(1, 0), s("1"));
        out->setData(out->index(1, 2), s("1200"));
        w.btEndPage()->click();
        const QJsonObject finished = shownTotals(w);
        const QJsonObject call = describeCall(p.windows.callWizard()->model());
        w.totalsPage()->cbfProfileToSave()->setEditText(s("Sulina"));
        w.btFinishClick();
        QVERIFY(!w.isVisible());

        w.start();
        QCOMPARE(p.windows.callWizard()->model().tugsGrid(calc::Movement::Outgoing).cell(2, 2), s("0"));
        p.windows.callWizard()->profiles().chooseProfileToLoad(s("Sulina"));
        w.showEstimate();
        QCOMPARE(w.pageIndex(), 10);
        QCOMPARE(describeCall(p.windows.callWizard()->model()), call);
        QVERIFY2(shownTotals(w) == finished, QJsonDocument(shownTotals(w)).toJson().constData());
    }

    // NT emptied and left: its value comes back, and with it the fields that depend on the particulars.
    void emptiedNetTonnageComesBackWithTheDependentFields()
    {
        Program p;
        EngineReference engine(p);
        TFmCallWzd& w = p.wizard();
        startCall(p, vessel("Aegean Star"));
        TFloatEdit* nt = w.vesselPage()->field(Field::VesselNT);
        const QString before = nt->text();
        nt->setFocus();
        nt->selectAll();
        QTest::keyClick(nt, Qt::Key_Backspace);
        QVERIFY(!w.vesselPage()->field(Field::VesselBEAM)->isEnabled());
        leaveBy(nt);
        QCOMPARE(nt->text(), before);
        for (Field f : {Field::VesselBEAM, Field::VesselHP, Field::VesselTCL, Field::VesselCTND})
            QVERIFY2(w.vesselPage()->field(f)->isEnabled(), qPrintable(wizard::ParticularFields::name(f)));
        QVERIFY(w.vesselPage()->flcbTypes()->isEnabled());
        QVERIFY2(agrees(engine, w), qPrintable(lastDifferences));
    }

    // Random sequences of an operator's actions over the sample calls; after every step the window shows
    // the engine's figures for its inputs, and every profile reloaded or handed over is the one saved.
    // TARVEX_DIFF_SEED and TARVEX_DIFF_STEPS choose another sequence or a longer one
    // (tests/run-wizard-differential.sh).
    void randomOperatorAgreesWithTheEngine()
    {
        const quint32 seed = seedFromEnvironment();
        const int steps = stepsFromEnvironment();
        Program p;
        EngineReference engine(p);
        WizardOperator op(p, seed);
        op.newCall();
        QStringList done;
        QElapsedTimer timer;
        timer.start();
        for (int step = 1; step <= steps; ++step) {
            QStringList faults;
            done << op.step(faults);
            faults << engine.differences(p.wizard());
            if (!faults.isEmpty()) {
                const QStringList last = done.mid(qMax(0, done.size() - 25));
                QFAIL(qPrintable(s("seed %1, step %2:\n  %3\nafter:\n  %4")
                                     .arg(seed)
                                     .arg(step)
                                     .arg(faults.join(s("\n  ")), last.join(s("\n  ")))));
            }
            if (step % 1000 == 0)
                qInfo("seed %u: %d steps, %lld ms", seed, step, static_cast<long long>(timer.elapsed()));
        }
        qInfo("seed %u: %d steps without a difference in %lld ms", seed, steps,
              static_cast<long long>(timer.elapsed()));
    }
};

TARVEX_GUI_TEST_MAIN(WizardDifferentialTest)
#include "WizardDifferentialTest.moc"
