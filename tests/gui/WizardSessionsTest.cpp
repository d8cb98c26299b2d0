#include "GuiTestMain.h"
#include "ProgramFixture.h"
#include "WizardFixture.h"

#include "widgets/TFloatEdit.h"
#include "wizard/TSectionPage.h"
#include "wizard/TTotalsPage.h"
#include "wizard/TTugsGrid.h"
#include "wizard/TTugsGridModel.h"
#include "wizard/TTugsPanel.h"
#include "wizard/TVesselPage.h"

#include "TestText.h"
#include "wizard/CallWizard.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPushButton>
#include <QRadioButton>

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

// Rows of one tug grid as the estimate holds them.
QList<QStringList> tugRows(const Program& p, calc::Movement m)
{
    const calc::TextGrid& grid = p.windows.callWizard()->model().tugsGrid(m);
    return grid.rows().mid(1);
}

bool allZero(const QList<QStringList>& rows)
{
    for (const QStringList& row : rows) {
        for (const QString& cell : row) {
            if (cell != QLatin1String("0"))
                return false;
        }
    }
    return true;
}

// The tugs page reached with "&Next >"; one tug typed on each movement, the page left on "&Incoming".
void typeTugsOnBothMovements(TFmCallWzd& w)
{
    for (int i = 0; i < 5 && w.pageIndex() < 5; ++i)
        pressMnemonic(&w, Qt::Key_N);
    QCOMPARE(w.pageIndex(), 5);
    TSectionPage* tugsPage = w.sectionPage(calc::section::TugsMooring);
    TTugsGridModel* in = tugsPage->tugsPanel()->xsgTugs()->tugsModel();
    const char* tug[4] = {"2", "15", "2400", "1"};
    for (int c = 0; c < 4; ++c)
        in->setData(in->index(0, c), s(tug[c]));
    tugsPage->frbOut()->setFocus();
    QTest::keyClick(tugsPage->frbOut(), Qt::Key_Space);
    TTugsGridModel* out = tugsPage->tugsPanel()->xsgTugs2()->tugsModel();
    for (int r = 0; r < 3; ++r) {
        out->setData(out->index(r, 0), s("1"));
        out->setData(out->index(r, 2), s("1800"));
    }
    tugsPage->frbIn()->setFocus();
    QTest::keyClick(tugsPage->frbIn(), Qt::Key_Space);
}

// The tugs page reached with "&Next >"; a sample tugs scenario picked from the list for each movement.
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

// The supplies of a sample call typed on the port utilities page, then on to the totals.
void typeSuppliesAndGoToTotals(TFmCallWzd& w, const QStringList& v)
{
    for (int i = 0; i < 8 && w.pageIndex() < 8; ++i)
        pressMnemonic(&w, Qt::Key_N);
    QCOMPARE(w.pageIndex(), 8);
    TSectionPage* utilities = w.sectionPage(calc::section::PortUtilities);
    for (int i = 0; i < 5; ++i) {
        typeInto(utilities->supplyField(i), v.at(15 + i));
        leaveBy(utilities->supplyField(i));
    }
    walkToTotals(w);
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

QString saveQuestion(const QString& name)
{
    return s("A vessel profile named \"") + name + s("\" already exists.\r\nDo you want to replace it ?");
}

} // namespace

// Estimates made one after the other in one run of the program: nothing of one call may reach the next.
class WizardSessionsTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!defaultTariffsBuilt())
            QSKIP("the default tariffs are not built");
    }

    // Two sample calls typed one after the other, with a cancelled estimate on a reloaded profile between
    // them, each finished under the name the wizard proposes or the operator gives: the command line
    // estimates each saved profile to the totals the wizard showed.
    void twoSampleCallsGiveTheCommandLinesTotals()
    {
        Program p;
        const QStringList danube = sampleVessels().at(1);
        const QStringList aegean = sampleVessels().at(0);

        QJsonObject first;
        calculateDA(p, [&] {
            TFmCallWzd& w = p.wizard();
            typeCall(w, danube);
            chooseScenarios(w, s("T1in"), s("T1out"));
            typeSuppliesAndGoToTotals(w, danube);
            QCOMPARE(w.pageIndex(), 10);
            first = shownTotals(w);
            w.totalsPage()->cbfProfileToSave()->setEditText(s("Danube"));
            pressMnemonic(&w, Qt::Key_F);
        });
        QVERIFY(first.value(s("efr_TM")).toString().toDouble() > 0);

        calculateDA(p, [&] {
            TFmCallWzd& w = p.wizard();
            reloadProfile(w, s("Danube"));
            QCOMPARE(w.pageIndex(), 10);
            w.btCancel()->click();
        });

        QJsonObject second;
        const QString secondProfile = calculateDA(p, [&] {
            TFmCallWzd& w = p.wizard();
            typeCall(w, aegean);
            typeSuppliesAndGoToTotals(w, aegean);
            second = shownTotals(w);
            QVERIFY(w.totalsPage()->cbfProfileToSave()->currentText() != s("Danube"));
            pressMnemonic(&w, Qt::Key_F);
        });
        QVERIFY(!secondProfile.isEmpty());
        QVERIFY(QFileInfo(secondProfile).fileName() != s("Danube.vdt"));

        const QJsonObject byDanube =
            commandLineEstimate(p, {s("--profile"), p.data.filePath(s("Danube.vdt"))});
        QCOMPARE(byDanube.value(s("vesselType")).toString(), danube.at(1));
        QVERIFY2(byDanube.value(s("totals")).toObject() == first,
                 QByteArray(QJsonDocument(byDanube.value(s("totals")).toObject()).toJson() +
                            QJsonDocument(first).toJson())
                     .constData());
        const QJsonObject byAegean = commandLineEstimate(p, {s("--profile"), secondProfile});
        QCOMPARE(byAegean.value(s("vesselType")).toString(), aegean.at(1));
        QVERIFY2(byAegean.value(s("totals")).toObject() == second,
                 QByteArray(QJsonDocument(byAegean.value(s("totals")).toObject()).toJson() +
                            QJsonDocument(second).toJson())
                     .constData());
    }

    // A new estimate, and a profile loaded over an estimate in progress, start from empty tugs grids on
    // both movements, unticked thrusters, every "Pays" ticked and both movements counted on the totals.
    // (A naval vessel: no tariff of hers loads tugs scenarios by itself.)
    void aNewEstimateAndAProfileLoadStartAfresh()
    {
        Program p;
        QStringList danube = sampleVessels().at(1); // a bow thruster
        danube[1] = s("Military <mil>");
        const wizard::EstimateModel& model = p.windows.callWizard()->model();
        calculateDA(p, [&] {
            TFmCallWzd& w = p.wizard();
            typeCall(w, danube);
            w.vesselPage()->cbfSternThruster()->click();
            typeTugsOnBothMovements(w);
            pressMnemonic(&w, Qt::Key_N);
            QCheckBox* pays = w.sectionPage(calc::section::NavalAuthority)->cbfApply();
            pays->click();
            QVERIFY(!pays->isChecked());
            walkToTotals(w);
            w.totalsPage()->cbfPSTOut()->click();
            QVERIFY(!model.pilotageOutCounted);
            w.totalsPage()->cbfProfileToSave()->setEditText(s("Danube"));
            pressMnemonic(&w, Qt::Key_F);
        });
        QVERIFY(!allZero(tugRows(p, calc::Movement::Outgoing)));
        const QList<QStringList> savedIn = tugRows(p, calc::Movement::Incoming);
        const QList<QStringList> savedOut = tugRows(p, calc::Movement::Outgoing);

        calculateDA(p, [&] {
            TFmCallWzd& w = p.wizard();
            QVERIFY(allZero(tugRows(p, calc::Movement::Incoming)));
            QVERIFY(allZero(tugRows(p, calc::Movement::Outgoing)));
            TTugsGridModel* shownOut =
                w.sectionPage(calc::section::TugsMooring)->tugsPanel()->xsgTugs2()->tugsModel();
            QCOMPARE(shownOut->data(shownOut->index(0, 2)).toString(), s("0"));
            QVERIFY(!w.vesselPage()->cbfBowThruster()->isChecked());
            QVERIFY(!w.vesselPage()->cbfSternThruster()->isChecked());
            QVERIFY(!model.bowThruster() && !model.sternThruster());
            QVERIFY(w.sectionPage(calc::section::NavalAuthority)->cbfApply()->isChecked());
            QVERIFY(model.pays(calc::section::NavalAuthority));
            QVERIFY(w.totalsPage()->cbfPSTOut()->isChecked());

            // Tugs typed for a call, then a profile reloaded over it: the profile names no scenario, and
            // its estimate has the tugs it kept, none of the call in progress.
            typeCall(w, danube);
            typeTugsOnBothMovements(w);
            TTugsGridModel* shownIn =
                w.sectionPage(calc::section::TugsMooring)->tugsPanel()->xsgTugs()->tugsModel();
            shownIn->setData(shownIn->index(1, 0), s("7"));
            pressMnemonic(&w, Qt::Key_A);
            QCOMPARE(w.pageIndex(), 0);
            reloadProfile(w, s("Danube"));
            QCOMPARE(w.pageIndex(), 10);
            QCOMPARE(tugRows(p, calc::Movement::Incoming), savedIn);
            QCOMPARE(tugRows(p, calc::Movement::Outgoing), savedOut);
            QCOMPARE(model.scenarioName(calc::Movement::Outgoing), QString());
        });
    }

    // Saving over a profile that is not the one of this estimate asks first: "&No" goes back to the name
    // box and writes nothing, "&Yes" replaces it. The profile loaded for the estimate is saved again
    // without a question, and a new estimate never proposes an existing profile's name.
    void savingOverAnotherProfileAsks()
    {
        Program p;
        const QStringList danube = sampleVessels().at(1);
        const QStringList aegean = sampleVessels().at(0);
        calculateDA(p, [&] {
            TFmCallWzd& w = p.wizard();
            typeCall(w, danube);
            walkToTotals(w);
            w.totalsPage()->cbfProfileToSave()->setEditText(s("Danube"));
            pressMnemonic(&w, Qt::Key_F);
        });
        const QString danubeFile = p.data.filePath(s("Danube.vdt"));
        const QByteArray danubeSaved = contentOf(danubeFile);
        QVERIFY(!danubeSaved.isEmpty());

        const QString saved = calculateDA(p, [&] {
            TFmCallWzd& w = p.wizard();
            typeCall(w, aegean);
            walkToTotals(w);
            TTotalsPage* totals = w.totalsPage();
            QVERIFY(totals->cbfProfileToSave()->currentText() != s("Danube"));
            totals->cbfProfileToSave()->setEditText(s("Danube"));
            p.prompt.clearLog();
            p.prompt.addAnswer(s("No"));
            pressMnemonic(&w, Qt::Key_F);
            QVERIFY(w.isVisible());
            QCOMPARE(w.pageIndex(), 10);
            QCOMPARE(p.prompt.messageTexts(), QStringList{saveQuestion(s("Danube"))});
            QCOMPARE(p.prompt.log().back().message.defaultButton, DialogButton::No);
            QCOMPARE(QApplication::focusWidget(), totals->cbfProfileToSave());
            QCOMPARE(contentOf(danubeFile), danubeSaved);

            // "&Save profile as" asks the same; Yes replaces the file.
            p.prompt.addAnswer(s("Yes"));
            totals->btSaveProfile()->click();
            QCOMPARE(p.prompt.messageTexts().size(), 2);
            QVERIFY(contentOf(danubeFile) != danubeSaved);
            // Saved by this estimate, the file is its own now: Finish saves it again without a question.
            pressMnemonic(&w, Qt::Key_F);
            QVERIFY(!w.isVisible());
            QCOMPARE(p.prompt.messageTexts().size(), 2);
        });
        QCOMPARE(saved, danubeFile);

        // The profile reloaded for the estimate is its own: Finish replaces it without a question.
        calculateDA(p, [&] {
            TFmCallWzd& w = p.wizard();
            reloadProfile(w, s("Danube"));
            QCOMPARE(w.totalsPage()->cbfProfileToSave()->currentText(), s("Danube"));
            p.prompt.clearLog();
            pressMnemonic(&w, Qt::Key_F);
            QVERIFY(!w.isVisible());
            QVERIFY(p.prompt.log().empty());
        });
    }

    // Esc discards a call only after asking when particulars were entered and not saved ("&No" is the
    // default and keeps the call); an untouched wizard, or one whose profile was just saved, closes at once;
    // "Cancel" closes without a question.
    void escapeAsksBeforeDiscardingTheCall()
    {
        Program p;
        const QString question =
            s("The particulars of this call are not saved.\r\nDo you want to discard them ?");
        calculateDA(p, [&] {
            TFmCallWzd& w = p.wizard();
            key(Qt::Key_Escape);
            QVERIFY(!w.isVisible());
        });
        QVERIFY(p.prompt.log().empty());

        calculateDA(p, [&] {
            TFmCallWzd& w = p.wizard();
            TVesselPage* page = w.vesselPage();
            typeInto(page->efVesselName(), s("Danube Pioneer"));
            leaveBy(page->efVesselName());
            typeInto(page->field(Field::VesselGT), s("4460"));
            p.prompt.addAnswer(s("No"));
            key(Qt::Key_Escape);
            QVERIFY(w.isVisible());
            QCOMPARE(p.prompt.messageTexts(), QStringList{question});
            QCOMPARE(p.prompt.log().back().message.defaultButton, DialogButton::No);
            QCOMPARE(page->field(Field::VesselGT)->text(), s("4460.00"));
            QCOMPARE(page->efVesselName()->text(), s("Danube Pioneer"));
            p.prompt.addAnswer(s("Yes"));
            key(Qt::Key_Escape);
            QVERIFY(!w.isVisible());
        });
        QCOMPARE(p.prompt.log().size(), size_t(2));

        calculateDA(p, [&] {
            TFmCallWzd& w = p.wizard();
            QCOMPARE(w.vesselPage()->efVesselName()->text(), QString());
            typeCall(w, sampleVessels().at(0));
            walkToTotals(w);
            w.totalsPage()->cbfProfileToSave()->setEditText(s("Aegean"));
            w.totalsPage()->btSaveProfile()->click();
            key(Qt::Key_Escape);
            QVERIFY(!w.isVisible());
        });
        QCOMPARE(p.prompt.log().size(), size_t(2));

        calculateDA(p, [&] {
            TFmCallWzd& w = p.wizard();
            typeInto(w.vesselPage()->efVesselName(), s("Tomis Horizon"));
            w.btCancel()->click();
            QVERIFY(!w.isVisible());
        });
        QCOMPARE(p.prompt.log().size(), size_t(2));
    }
};

TARVEX_GUI_TEST_MAIN(WizardSessionsTest)
#include "WizardSessionsTest.moc"
