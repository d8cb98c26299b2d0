/*
 * Drives the call wizard window the way a user would, through keys, clicks and typed text, and
 * checks its pages, captions, messages and saved files. Each slot is one Qt Test case built on a
 * WizardFixture, which supplies the window, the wizard core, a scripted prompt, a folder, the
 * check window and the captions that window has shown. The checks cover first-page validation,
 * choosing a vessel type, tugs grids, saving and reloading profiles, finishing and cancelling, the
 * tariff check window, tab order, minimum size, money formatting and starting the wizard from the
 * main window. Tests that use keys show the window and wait for it to become active first, because
 * key clicks and focus need a live window. The two helpers at the top measure whether an edit fits
 * its text and whether a list cell is painted red.
 */
#include "GuiTestMain.h"
#include "WizardFixture.h"

#include "app/AppWindows.h"
#include "app/TFmMain.h"
#include "app/TMruMenu.h"
#include "editor/TFmExprParser.h"
#include "settings/TFormSettings.h"
#include "widgets/TCheckListBox.h"
#include "widgets/TFloatEdit.h"
#include "wizard/TSectionPage.h"
#include "wizard/TTotalsPage.h"
#include "wizard/TTugsGrid.h"
#include "wizard/TTugsGridModel.h"
#include "wizard/TTugsPanel.h"
#include "wizard/TVesselPage.h"

#include "settings/WindowPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableWidget>
#include <QTimer>

using namespace tarvex;
using namespace tarvex::gui;
using namespace tarvex::gui::test;
using wizard::Field;

namespace {

// Whether an edit's text area is wide enough for `text`.
bool showsWhole(const QLineEdit* edit, const QString& text)
{
    // The option is built the way the line edit builds its own, so the style returns the same text
    // rectangle the edit paints into.
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    // Text margins narrow the usable width further, so they are subtracted along with the 4 pixels
    // kept free.
    const QMargins margins = edit->textMargins();
    // The edit keeps 2 pixels free on each side of its text.
    return contents.width() - margins.left() - margins.right() - 4 >=
           edit->fontMetrics().horizontalAdvance(text);
}

// Whether a cell of a list shows red text (its message drawn in red, not in the selection's colours).
bool drawnInRed(QTableWidget* list, int row, int column)
{
    // Only the cell's own rectangle is grabbed from the viewport, so colours from neighbouring
    // cells cannot count.
    const QImage shot = list->viewport()->grab(list->visualRect(list->model()->index(row, column))).toImage();
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // A single pixel with red above 180 and green and blue both below 90 is enough to
            // count the cell as drawn in red.
            if (c.red() > 180 && c.green() < 90 && c.blue() < 90)
                return true;
        }
    }
    return false;
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data supplies the rows for the slot
// of the same name.
class CallWizardTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wholeEstimateMatchesTheCore_data()
    {
        QTest::addColumn<int>("vessel");
        // The row's value is an index into sampleVessels.
        QTest::newRow("Aegean Star, bulk carrier") << 0;
        QTest::newRow("Danube Pioneer, over the year end") << 1;
    }

    // The keyboard drives a sample call through every page; the totals shown equal those the core
    // computes for the same call without a window.
    void wholeEstimateMatchesTheCore()
    {
        QFETCH(int, vessel);
        // v holds one sample call: v.at(1) is the type that appears in the caption, and v.at(15)
        // to v.at(19) fill the five supply fields.
        const QStringList v = sampleVessels().at(vessel);
        WizardFixture f;
        f.window->start();
        f.window->show();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QCOMPARE(f.window->windowTitle(), QStringLiteral("New vessel & call"));
        typeCall(*f.window, v);
        QVERIFY(f.window->windowTitle().startsWith(QStringLiteral("Type: ") + v.at(1)));

        // Alt+N is the mnemonic of "&Next >". On the first section page, Debrief is labelled
        // "&Debrief", whereas it reads "&Tariffs" on the vessel page and "&Print" on the totals
        // page.
        pressMnemonic(f.window.get(), Qt::Key_N);
        QCOMPARE(f.window->pageIndex(), 1);
        QCOMPARE(f.window->btDebrief()->text(), QStringLiteral("&Debrief"));
        QVERIFY(f.window->btStartPage()->isEnabled());
        // Port access: the automatic ticks are there; tick the first unticked item too.
        TSectionPage* access = f.window->sectionPage(calc::section::PortAccess);
        TCheckListBox* usual = access->usualList();
        QVERIFY(usual->count() > 0);
        // Row 0 is ticked by the wizard itself. The loop then ticks the first unticked row by key
        // and stops there.
        QVERIFY(usual->isTicked(0));
        for (int r = 0; r < usual->count(); ++r) {
            if (!usual->isTicked(r)) {
                tickByKey(usual, r);
                QVERIFY(usual->isTicked(r));
                break;
            }
        }
        // The page total is compared with the model's subtotal written to two decimals, so ticking
        // by key must recalculate at once.
        QCOMPARE(access->totLbl()->text(),
                 QString::number(f.wizard->model().subtotal(calc::slot::PortAccess), 'f', 2));

        // To the tugs page: the incoming tugs typed, then the outgoing ones.
        for (int page = 2; page <= 5; ++page)
            pressMnemonic(f.window.get(), Qt::Key_N);
        QCOMPARE(f.window->pageIndex(), 5);
        TTugsPanel* tugs = f.window->sectionPage(calc::section::TugsMooring)->tugsPanel();
        TTugsGridModel* in = tugs->xsgTugs()->tugsModel();
        // Setting the four columns of row 0 (Hours, Minutes, HP, Lines) fills the incoming grid,
        // and the model counts one tug straight away.
        in->setData(in->index(0, 0), QStringLiteral("1"));
        in->setData(in->index(0, 1), QStringLiteral("30"));
        in->setData(in->index(0, 2), QStringLiteral("2400"));
        in->setData(in->index(0, 3), QStringLiteral("1"));
        QCOMPARE(f.wizard->model().tugTotals().tugs, 1);
        TSectionPage* tugsPage = f.window->sectionPage(calc::section::TugsMooring);
        tugsPage->frbOut()->setFocus();
        // Space on the outgoing radio button shows the second grid in place of the first.
        QTest::keyClick(tugsPage->frbOut(), Qt::Key_Space);
        QVERIFY(tugs->xsgTugs2()->isVisible() && !tugs->xsgTugs()->isVisible());
        TTugsGridModel* out = tugs->xsgTugs2()->tugsModel();
        // Only Hours and HP are set for the outgoing row; its other cells keep whatever they
        // already hold.
        out->setData(out->index(0, 0), QStringLiteral("2"));
        out->setData(out->index(0, 2), QStringLiteral("1800"));

        // Naval authority is not paid.
        pressMnemonic(f.window.get(), Qt::Key_N);
        QCOMPARE(f.window->pageIndex(), 6);
        QCheckBox* pays = f.window->sectionPage(calc::section::NavalAuthority)->cbfApply();
        pays->setFocus();
        // The "Pays" box starts ticked, so one Space clears it and the section is not paid.
        QTest::keyClick(pays, Qt::Key_Space);
        QVERIFY(!pays->isChecked());

        // Port utilities: the supplies of the call.
        for (int page = 7; page <= 8; ++page)
            pressMnemonic(f.window.get(), Qt::Key_N);
        QCOMPARE(f.window->pageIndex(), 8);
        TSectionPage* utilities = f.window->sectionPage(calc::section::PortUtilities);
        // Each supply is typed and then left, because a field commits its value to the model when
        // focus leaves it.
        for (int i = 0; i < 5; ++i) {
            typeInto(utilities->supplyField(i), v.at(15 + i));
            leaveBy(utilities->supplyField(i));
        }

        // The agency fees page, then the totals with the agency fees adjusted.
        pressMnemonic(f.window.get(), Qt::Key_N);
        QCOMPARE(f.window->pageIndex(), 9);
        f.window->btEndPage()->setFocus();
        // The totals page is checked with QTRY_COMPARE, which polls until the page index reaches
        // 10 or the wait runs out.
        QTest::keyClick(f.window->btEndPage(), Qt::Key_Space);
        QTRY_COMPARE(f.window->pageIndex(), 10);
        QCOMPARE(f.window->btDebrief()->text(), QStringLiteral("&Print"));
        QVERIFY(!f.window->btEndPage()->isEnabled());
        TTotalsPage* totals = f.window->totalsPage();
        // An unpaid section's label is struck out and its box shows 0.00, while a paid one such as
        // Quay is bold.
        QVERIFY(totals->flab(calc::section::NavalAuthority)->font().strikeOut());
        QVERIFY(totals->flab(calc::section::Quay)->font().bold());
        QVERIFY(!totals->flab(calc::section::Quay)->font().strikeOut());
        QCOMPARE(totals->efr(calc::section::NavalAuthority)->text(), QStringLiteral("0.00"));
        // Until typed over, the adjusted agency fees box repeats the computed agency fees.
        QCOMPARE(totals->efr_AG()->text(), totals->efr_AF()->text());
        typeInto(totals->efr_AG(), QStringLiteral("90"));
        leaveBy(totals->efr_AG());
        QCOMPARE(totals->efr_AG()->text(), QStringLiteral("90.00"));

        // No check window should have opened at any step of the walk.
        QCOMPARE(f.checkWindowCaptions, QStringList());
        const QJsonObject shown = f.shownTotals();
        // The core total comes from the call description of the window's state, computed without a
        // window. On a mismatch, both JSON texts are printed.
        const QJsonObject core = f.coreTotals(f.description());
        QVERIFY2(shown == core,
                 QByteArray(QJsonDocument(shown).toJson() + QJsonDocument(core).toJson()).constData());
        QVERIFY(shown.value(QStringLiteral("efr_GT")).toString().toDouble() > 90.0);
        QVERIFY(shown.value(QStringLiteral("efr_PA")).toString().toDouble() > 0.0);
    }

    // "&Next >" stays on the first page, silently, until the period, GT, LOA, NT and a type are given; the
    // dependent fields are disabled until then; number fields refuse what is not a number in range.
    void firstPageRulesAndRefusedNext()
    {
        WizardFixture f;
        f.window->start();
        f.window->show();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        TVesselPage* page = f.window->vesselPage();
        QVERIFY(!f.window->btStartPage()->isEnabled());
        QVERIFY(f.window->btEndPage()->isEnabled());
        QCOMPARE(f.window->btDebrief()->text(), QStringLiteral("&Tariffs"));
        // A refused Next stays on page 0 and shows no message; the empty prompt log is checked
        // further down.
        f.window->btNextClick();
        QCOMPARE(f.window->pageIndex(), 0);
        for (Field dependent : {Field::VesselHP, Field::VesselBEAM, Field::VesselTCL, Field::VesselCTND})
            QVERIFY(!page->field(dependent)->isEnabled());
        QVERIFY(!page->flcbTypes()->isEnabled());

        struct Case
        {
            const char* typed;
            const char* shown;
        };
        // Text that is not a number, or is out of range, leaves the field's last value. "450001"
        // is refused while "450000" is accepted, and an empty field keeps 450000.00.
        const Case cases[] = {{"1234.5", "1234.50"}, {"abc", "1234.50"},      {"450001", "1234.50"},
                              {"-1", "1234.50"},     {"450000", "450000.00"}, {"", "450000.00"}};
        for (const Case& c : cases) {
            typeInto(page->field(Field::VesselGT), QLatin1String(c.typed));
            leaveBy(page->field(Field::VesselGT));
            QCOMPARE(page->field(Field::VesselGT)->text(), QLatin1String(c.shown));
        }
        typeInto(page->field(Field::VesselLOA), QStringLiteral("180"));
        leaveBy(page->field(Field::VesselLOA));
        typeInto(page->field(Field::VesselNT), QStringLiteral("700"));
        leaveBy(page->field(Field::VesselNT));
        // GT, LOA and NT together enable the dependent fields and the type list.
        QVERIFY(page->field(Field::VesselHP)->isEnabled() && page->flcbTypes()->isEnabled());
        f.window->btNextClick(); // no period, no type
        QCOMPARE(f.window->pageIndex(), 0);
        typeInto(page->efCallPeriod(), QStringLiteral("01.03.2027 - 03.03.2027"));
        f.window->btNextClick(); // no type
        QCOMPARE(f.window->pageIndex(), 0);
        QVERIFY(f.prompt.log().empty());
        // Only a ticked type lets Next leave the first page; the period alone is not enough.
        tickByKey(page->flcbTypes(), 4);
        f.window->btNextClick();
        QCOMPARE(f.window->pageIndex(), 1);

        // The machine's decimal separator is shown and read.
        RegionalSettings comma = calc::test::dayMonthYear();
        comma.decimalSeparator = QLatin1Char(',');
        comma.thousandsSeparator = QLatin1Char('.');
        const ScopedRegionalSettings scoped(comma);
        // Before anything is typed the edit shows 0,00, written with the comma separator.
        TFloatEdit edit(2, 1000);
        QCOMPARE(edit.text(), QStringLiteral("0,00"));
        typeInto(&edit, QStringLiteral("12,5"));
        edit.commit();
        QCOMPARE(edit.value(), 12.5);
        QCOMPARE(edit.text(), QStringLiteral("12,50"));
    }

    // Only one vessel type stays ticked; the caption follows it.
    void oneVesselTypeAtATime()
    {
        WizardFixture f;
        f.window->start();
        TVesselPage* page = f.window->vesselPage();
        // The fields and the model are set directly, without typing, and showEstimate then brings
        // the page in line with the model.
        page->efCallPeriod()->setText(QStringLiteral("01.03.2027 - 03.03.2027"));
        for (const auto& [field, value] :
             {std::pair{Field::VesselGT, 234.5}, std::pair{Field::VesselLOA, 180.0},
              std::pair{Field::VesselNT, 700.0}}) {
            page->field(field)->setValue(value);
            f.wizard->model().setField(field, value);
        }
        f.wizard->model().callPeriod = page->efCallPeriod()->text();
        f.window->showEstimate();
        const QStringList types = page->flcbTypes()->texts();
        const int cargo = static_cast<int>(types.indexOf(QStringLiteral("G.Cargo <mer>")));
        const int tanker = static_cast<int>(types.indexOf(QStringLiteral("Tanker <mer>")));
        // Ticking cargo after tanker leaves only cargo ticked, and the caption names it.
        page->flcbTypes()->tick(tanker, true);
        page->flcbTypes()->tick(cargo, true);
        QVERIFY(page->flcbTypes()->isTicked(cargo) && !page->flcbTypes()->isTicked(tanker));
        QCOMPARE(f.window->windowTitle(), QStringLiteral("Type: G.Cargo <mer>"));
        // With no type ticked, the caption reads "not chosen yet" and the last message asks for
        // exactly one type.
        page->flcbTypes()->tick(cargo, false);
        QCOMPARE(f.window->windowTitle(), QStringLiteral("Type: not chosen yet"));
        QVERIFY(f.prompt.messageTexts().last().contains(QStringLiteral("CHOOSE (ONLY) ONE TYPE")));
    }

    // A profile saved from the totals page is listed and reloaded from "Reload profile:", which leaves the
    // wizard on the totals page with the same totals.
    void profileSavedAndReloaded()
    {
        WizardFixture f;
        f.window->start();
        f.window->show();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        typeCall(*f.window, sampleVessels().at(3));
        walkToTotals(*f.window);
        QCOMPARE(f.window->pageIndex(), 10);
        TTotalsPage* totals = f.window->totalsPage();
        // This is the name proposed for the sample call before any name is typed.
        QCOMPARE(totals->cbfProfileToSave()->currentText(), QStringLiteral("29800.183.46000.Tanker"));
        typeInto(totals->efr_AG(), QStringLiteral("75"));
        leaveBy(totals->efr_AG());
        const QString grandTotal = totals->efr_GT()->text();
        totals->cbfProfileToSave()->setEditText(QStringLiteral("Atlantic"));
        totals->btSaveProfile()->click();
        QVERIFY(QFileInfo::exists(f.folder.filePath(QStringLiteral("Atlantic.vdt"))));
        // Index 0 is the empty entry, so a match above 0 means the new profile is listed.
        QVERIFY(f.window->vesselPage()->cbfProfileToLoad()->findText(QStringLiteral("Atlantic")) > 0);

        // Starting again returns to page 0 with the totals cleared, which shows that the reload
        // below is what brings them back.
        f.window->start();
        QCOMPARE(f.window->pageIndex(), 0);
        QCOMPARE(totals->efr_GT()->text(), QStringLiteral("0.00"));
        QComboBox* reload = f.window->vesselPage()->cbfProfileToLoad();
        QCOMPARE(reload->itemText(0), QString());
        reload->setFocus();
        // Selecting the entry with Down loads the profile at once and jumps to the totals page,
        // with the adjusted agency fees and grand total as saved.
        QTest::keyClick(reload, Qt::Key_Down);
        QCOMPARE(reload->currentText(), QStringLiteral("Atlantic"));
        QCOMPARE(f.window->pageIndex(), 10);
        QCOMPARE(totals->efr_AG()->text(), QStringLiteral("75.00"));
        QCOMPARE(totals->efr_GT()->text(), grandTotal);
        QCOMPARE(totals->cbfProfileToSave()->currentText(), QStringLiteral("Atlantic"));
        f.window->btStartPageClick();
        QVERIFY(!f.window->btEndPage()->isEnabled()); // once a profile was loaded
        QCOMPARE(f.window->vesselPage()->efVesselName()->text(), sampleVessels().at(3).at(0));
    }

    // Finish saves the profile and gives it to the recent files; Cancel gives nothing, even after a save.
    void finishAndCancel()
    {
        WizardFixture f;
        // The timer fires inside runNewCall, which returns only once the wizard has closed.
        QTimer::singleShot(0, f.window.get(), [&f] {
            typeCall(*f.window, sampleVessels().at(0));
            f.window->btEndPageClick();
            f.window->totalsPage()->cbfProfileToSave()->setEditText(QStringLiteral("Aegean"));
            f.window->btFinish()->click();
        });
        // runNewCall returns the path of the profile saved at Finish.
        const QString saved = f.window->runNewCall();
        QCOMPARE(f.window->result(), int(QDialog::Accepted));
        QCOMPARE(QFileInfo(saved).fileName(), QStringLiteral("Aegean.vdt"));
        QVERIFY(QFileInfo::exists(saved));

        QTimer::singleShot(0, f.window.get(), [&f] {
            typeCall(*f.window, sampleVessels().at(0));
            f.window->btEndPageClick();
            // The save writes a file, but Escape cancels the wizard, and the return value is then
            // empty.
            f.window->totalsPage()->btSaveProfile()->click();
            QTest::keyClick(f.window.get(), Qt::Key_Escape);
        });
        QCOMPARE(f.window->runNewCall(), QString());
        QCOMPARE(f.window->result(), int(QDialog::Rejected));
        QCOMPARE(f.window->windowTitle(), QStringLiteral("Type: cancelled"));

        // Finish with a blank name: the message, and the wizard closes unsaved.
        QTimer::singleShot(0, f.window.get(), [&f] {
            typeCall(*f.window, sampleVessels().at(0));
            f.window->btEndPageClick();
            // A blank name brings up the naming message, and the wizard still closes, without
            // saving.
            f.window->totalsPage()->cbfProfileToSave()->setEditText(QString());
            f.window->btFinishClick();
        });
        QCOMPARE(f.window->runNewCall(), QString());
        QCOMPARE(f.prompt.messageTexts().last(),
                 QStringLiteral("You have to name this profile before saving it !"));
    }

    // A failing tariff shows the check window's error list; "&View tariff" and the debrief's value list.
    void checkWindowAfterAFailingTariff()
    {
        using calc::test::Row;
        // Every section gets an empty grid except Port access. There, PA10 carries "AC" and PA11's
        // formula divides by GT - GT, which is zero.
        std::array<calc::TextGrid, calc::SectionCount> tariffs;
        for (calc::TextGrid& g : tariffs)
            g = calc::test::sectionGrid({});
        tariffs.at(calc::section::PortAccess) =
            calc::test::sectionGrid({Row{"PA10", "1250", "Euro", "Port dues", "", "", "", "", "AC"},
                                     Row{"PA11", "10/(GT-GT)", "Euro", "Broken dues"}});
        WizardFixture f(tariffs);
        QStringList viewed;
        // The viewer collects the codes it is asked to show, so the test can check which tariff
        // each action opened.
        f.exprParser->setTariffViewer([&viewed](const QString& code) { viewed << code; });
        f.window->start();
        typeCall(*f.window, sampleVessels().at(0));
        f.window->btNextClick();
        QCOMPARE(f.window->pageIndex(), 1);
        TCheckListBox* usual = f.window->sectionPage(calc::section::PortAccess)->usualList();
        QCOMPARE(usual->texts(), QStringList({QStringLiteral("Port dues"), QStringLiteral("Broken dues")}));
        // Ticking PA11 evaluates it, opens the error window, and leaves the row unticked.
        tickByKey(usual, 1);
        QCOMPARE(f.checkWindowCaptions, QStringList{QStringLiteral("Parsing expressions - Errors")});
        QTableWidget* errors = f.exprParser->xsgErrors();
        QCOMPARE(errors->rowCount(), 1);
        QCOMPARE(errors->item(0, 1)->text(), QStringLiteral("PA11"));
        QCOMPARE(errors->item(0, 2)->text(), QStringLiteral(" Division by zero"));
        QVERIFY(!usual->isTicked(1));
        f.exprParser->btViewTariff()->click();
        QCOMPARE(viewed, QStringList{QStringLiteral("PA11")});

        // Debrief opens the check window again, listing the calculated values, one row per entry
        // in the model's check lists.
        f.window->btDebrief()->click();
        QCOMPARE(f.checkWindowCaptions.last(), QStringLiteral("Tariffs - Calculated values"));
        QVERIFY(f.exprParser->valuesShown());
        QTableWidget* values = f.exprParser->xsgValues();
        QCOMPARE(values->rowCount(), static_cast<int>(f.wizard->model().checkLists().values().size()));
        QCOMPARE(values->item(0, 1)->text(), QStringLiteral("PA10"));
        QCOMPARE(values->item(0, 2)->text(), QStringLiteral("1250.00"));
        // The basis of the line under the cursor shows below the list.
        QVERIFY(f.exprParser->memoBasis()->isVisibleTo(f.exprParser.get()));
        const QStringList basis = f.exprParser->memoBasis()->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(basis.value(0), QStringLiteral("PA10  Port dues"));
        // The amount is written with a space between the thousands.
        QCOMPARE(basis.value(1), QStringLiteral("1 250.00 per call"));
        // Double-clicking a value row opens that row's tariff.
        Q_EMIT values->cellDoubleClicked(0, 1);
        QCOMPARE(viewed.last(), QStringLiteral("PA10"));
    }

    // The dependent fields are enabled as the particulars are typed: right after Net Tonnage's digits a
    // click on Beam goes to Beam, and what is typed there stays out of Net Tonnage. Erasing a particular
    // disables them again while it is being typed.
    void dependentFieldsFollowTheTyping()
    {
        WizardFixture f;
        f.window->start();
        f.window->show();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        TVesselPage* page = f.window->vesselPage();
        for (const auto& [field, text] :
             {std::pair{Field::VesselGT, "4460"}, std::pair{Field::VesselLOA, "99.95"}}) {
            typeInto(page->field(field), QLatin1String(text));
            leaveBy(page->field(field));
        }
        QVERIFY(!page->field(Field::VesselBEAM)->isEnabled());
        // The digits are typed without leaving the field, so Beam and the type list must already
        // be enabled while NT is still being edited.
        typeInto(page->field(Field::VesselNT), QStringLiteral("2580"));
        QVERIFY(page->field(Field::VesselBEAM)->isEnabled());
        QVERIFY(page->flcbTypes()->isEnabled());
        QTest::mouseClick(page->field(Field::VesselBEAM), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), page->field(Field::VesselBEAM));
        // Ctrl+A selects whatever Beam holds, so the typed 16.5 replaces it. NT keeps 2580 and is
        // committed when focus leaves it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("16.5"));
        leaveBy(page->field(Field::VesselBEAM));
        QCOMPARE(page->field(Field::VesselNT)->text(), QStringLiteral("2580.00"));
        QCOMPARE(f.wizard->model().field(Field::VesselNT), 2580.0);
        QCOMPARE(f.wizard->model().field(Field::VesselBEAM), 16.5);

        page->field(Field::VesselGT)->setFocus();
        page->field(Field::VesselGT)->selectAll();
        // Erasing GT disables the dependent fields at once, and typing it again enables them, all
        // before focus leaves.
        QTest::keyClick(page->field(Field::VesselGT), Qt::Key_Backspace);
        QVERIFY(!page->field(Field::VesselHP)->isEnabled());
        QVERIFY(!page->flcbTypes()->isEnabled());
        QTest::keyClicks(page->field(Field::VesselGT), QStringLiteral("4460"));
        QVERIFY(page->field(Field::VesselHP)->isEnabled());
    }

    // Tab follows the vessel page as it reads: the period, the particulars left to right and top to bottom
    // with the thrusters and the cargo, then the type list.
    void vesselPageTabOrder()
    {
        WizardFixture f;
        f.window->start();
        f.window->show();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        TVesselPage* page = f.window->vesselPage();
        // The particulars are filled first so that the dependent fields are enabled and join the
        // tab chain.
        for (Field field : {Field::VesselGT, Field::VesselLOA, Field::VesselNT}) {
            typeInto(page->field(field), QStringLiteral("100"));
            leaveBy(page->field(field));
        }
        const QList<QWidget*> expected = {page->bfCallPeriodPick(),
                                          page->cbxPrincipal(),
                                          page->field(Field::VesselGT),
                                          page->field(Field::VesselLOA),
                                          page->field(Field::VesselNT),
                                          page->field(Field::VesselBEAM),
                                          page->field(Field::VesselHP),
                                          page->cbfBowThruster(),
                                          page->cbfSternThruster(),
                                          page->efCargoName(),
                                          page->field(Field::VesselTCL),
                                          page->field(Field::VesselTCD),
                                          page->field(Field::VesselCTNL),
                                          page->field(Field::VesselCTND),
                                          page->flcbTypes()};
        // Focus starts on the period edit, so the first Tab goes to its pick button. The loop
        // presses Tab once for each expected widget.
        page->efCallPeriod()->setFocus();
        QList<QWidget*> visited;
        for (int i = 0; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget();
        }
        QCOMPARE(visited, expected);
    }

    // Shrunk as far as it goes, the wizard still shows every number field and total whole, on every page,
    // with the larger font some operators use; a smaller size kept from an earlier run is not restored.
    void smallestWizardShowsItsFieldsWhole()
    {
        // Clearing the settings removes any saved placement, so the window opens at its built
        // size.
        QSettings().clear();
        WizardFixture f;
        QFont larger = f.window->font();
        larger.setPointSize(14);
        f.window->setFont(larger);
        f.window->start();
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        // The window is asked for a size far below its minimum; its minimum size must keep every
        // field whole.
        f.window->resize(120, 90);
        const auto checkShownPage = [&f] {
            // Events are processed first so the layout settles before widths are measured.
            QCoreApplication::processEvents();
            QWidget* shown = f.window->findChild<QStackedWidget*>()->currentWidget();
            for (QLineEdit* edit : shown->findChildren<QLineEdit*>()) {
                if (!edit->isVisible() || edit->objectName().isEmpty())
                    continue;
                const auto* number = dynamic_cast<const TFloatEdit*>(edit);
                // A number field must fit the text of its own maximum. Other edits are checked
                // against a nine-digit total only if their name starts with "efr_", and the rest
                // are skipped.
                const QString widest =
                    number ? number->textOf(number->maximum()) : QStringLiteral("999999999.00");
                if (!number && !edit->objectName().startsWith(QLatin1String("efr_")))
                    continue;
                QVERIFY2(showsWhole(edit, widest),
                         qPrintable(edit->objectName() + QStringLiteral(" %1 px").arg(edit->width())));
            }
        };
        checkShownPage();
        // The wizard jumps straight to the utilities page, then to the totals, checking each page
        // as it is shown.
        f.wizard->flow().goToPage(wizard::WizardPage::PortUtil);
        f.window->showEstimate();
        checkShownPage();
        f.window->btEndPageClick();
        checkShownPage();

        // A placement smaller than the minimum is saved under the window's key. A new window must
        // open no smaller than its minimum size hint.
        settings::WindowPlacement tiny;
        tiny.bounds = QRect(20, 20, 120, 90);
        QVERIFY(settings::WindowPlacement::save(f.window->formSettings().KeyName, tiny));
        TFmCallWzd again(*f.wizard, nullptr);
        const QSize needed = again.minimumSizeHint();
        QVERIFY(again.width() >= needed.width() && again.height() >= needed.height());
        QSettings().clear();
    }

    // The check window shows its column titles whole and the error message in red: the error row is the
    // current row without being selected.
    void checkWindowShowsItsTitlesAndTheErrorInRed()
    {
        TFmExprParser window;
        window.setErrors({{QStringLiteral("PA11"), QStringLiteral(" Division by zero"),
                           QStringLiteral("10/(31250-31250)")}});
        // Showing the window without a modal loop keeps ShowErrors from blocking the test.
        window.showModal = [](TFmExprParser& w) { w.show(); };
        window.ShowErrors(QStringLiteral("Parsing expressions - Errors"));
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTableWidget* errors = window.xsgErrors();
        for (QTableWidget* list : {errors, window.xsgValues()}) {
            const QHeaderView* header = list->horizontalHeader();
            // The first and last columns are skipped, and every other column must be at least as
            // wide as its title needs.
            for (int c = 1; c < list->columnCount() - 1; ++c)
                QVERIFY2(header->sectionSize(c) >= header->sectionSizeHint(c),
                         qPrintable(list->horizontalHeaderItem(c)->text()));
        }
        // The error row is current but not selected, so its message is painted in the list's own
        // red rather than in the selection colours.
        QCOMPARE(errors->currentRow(), 0);
        QCOMPARE(window.currentCode(), QStringLiteral("PA11"));
        QVERIFY(!errors->item(0, 2)->isSelected());
        QVERIFY(drawnInRed(errors, 0, 2));
    }

    // Totals labels go to their page; "Pays" strikes its label out while the page keeps its subtotal.
    void totalsLabelsAndPays()
    {
        WizardFixture f;
        f.window->start();
        typeCall(*f.window, sampleVessels().at(0));
        f.window->btNextClick();
        TSectionPage* access = f.window->sectionPage(calc::section::PortAccess);
        const QString subtotal = access->totLbl()->text();
        QVERIFY(subtotal.toDouble() > 0);
        // Unticking "Pays" disables the usual list but keeps the page subtotal, while the totals
        // page counts that section as 0.00.
        access->cbfApply()->click();
        QVERIFY(!access->usualList()->isEnabled());
        QCOMPARE(access->totLbl()->text(), subtotal);
        f.window->btEndPageClick();
        TTotalsPage* totals = f.window->totalsPage();
        QVERIFY(totals->flab(calc::section::PortAccess)->font().strikeOut());
        QCOMPARE(totals->efr(calc::section::PortAccess)->text(), QStringLiteral("0.00"));
        // Clicking a totals label opens its section page, here Pilotage on page 4.
        QTest::mouseClick(totals->flab(calc::section::Pilotage), Qt::LeftButton);
        QCOMPARE(f.window->pageIndex(), 4);
        QCOMPARE(f.window->headerTitle()->text(), QStringLiteral("Pilotage services"));
        f.window->btEndPageClick();
        // After the outgoing pilotage box is clicked, the Pilotage total shows the incoming
        // subtotal alone, passed through boxValue.
        totals->cbfPSTOut()->click();
        QCOMPARE(totals->efr(calc::section::Pilotage)->text(),
                 QString::number(calc::Totals::boxValue(f.wizard->model().subtotal(calc::slot::PilotageIn)),
                                 'f', 2));
    }

    // The totals are written as the program writes every number: two decimals, halves away from zero as the
    // value reads in decimal, the machine's decimal separator; a total of nothing is "0.00" whatever its
    // sign.
    void totalsWrittenAsMoney()
    {
        const struct
        {
            double value;
            const char* text;
        } cases[] = {
            {0.0, "0.00"},   {-0.0, "0.00"},      {-0.001, "0.00"},    {-0.004999, "0.00"},
            {2.675, "2.68"}, {1234.5, "1234.50"}, {-12.345, "-12.35"}, {999999999.0, "999999999.00"}};
        for (const auto& c : cases)
            QCOMPARE(TTotalsPage::totalText(c.value, QLatin1Char('.')), QString::fromUtf8(c.text));

        WizardFixture f;
        f.window->start();
        wizard::EstimateModel& model = f.wizard->model();
        // A subtotal of -0.0 must also show "0.00", and the grand total equals the single non-zero
        // subtotal.
        model.setSubtotal(calc::slot::PortAccess, -0.0);
        model.setSubtotal(calc::slot::Quay, 1234.5);
        model.refreshTotals();
        TTotalsPage* totals = f.window->totalsPage();
        totals->showEstimate();
        QCOMPARE(totals->efr(calc::section::PortAccess)->text(), QStringLiteral("0.00"));
        QCOMPARE(totals->efr(calc::section::Quay)->text(), QStringLiteral("1234.50"));
        QCOMPARE(totals->efr_GT()->text(), QStringLiteral("1234.50"));

        // With comma decimals the totals use ",", and no thousands separator is inserted: 1234,50.
        RegionalSettings comma = model.settings().regional;
        comma.decimalSeparator = QLatin1Char(',');
        comma.thousandsSeparator = QLatin1Char('.');
        model.settings().regional = comma;
        totals->showEstimate();
        QCOMPARE(totals->efr(calc::section::PortAccess)->text(), QStringLiteral("0,00"));
        QCOMPARE(totals->efr_ST()->text(), QStringLiteral("1234,50"));
    }

    // "Calculate D/A" on the main window runs the wizard; a profile saved by Finish goes to the recent files.
    void mainWindowRunsTheWizard()
    {
        const ScopedRegionalSettings regional(calc::test::dayMonthYear());
        QTemporaryDir dir;
        ScriptedPrompt prompt;
        // The application windows are built over a temporary folder, so the saved profile and the
        // recent-files entry land there.
        AppWindows windows(prompt, dir.path(), {});
        windows.create();
        TFmCallWzd* wizard = windows.FmCallWzd();
        QVERIFY(wizard && windows.FmExprParser());
        QCOMPARE(wizard->parentWidget(), windows.FmMain());
        // The timer runs inside the modal wizard that sbtCalcNewCallClick opens, fills in a call
        // and finishes it.
        QTimer::singleShot(0, wizard, [wizard] {
            TVesselPage* page = wizard->vesselPage();
            typeInto(page->efCallPeriod(), QStringLiteral("01.03.2027 - 02.03.2027"));
            for (Field field : {Field::VesselGT, Field::VesselLOA, Field::VesselNT}) {
                typeInto(page->field(field), QStringLiteral("100"));
                leaveBy(page->field(field));
            }
            tickByKey(page->flcbTypes(), 0);
            walkToTotals(*wizard);
            wizard->totalsPage()->cbfProfileToSave()->setEditText(QStringLiteral("Atlantic"));
            wizard->btFinishClick();
        });
        windows.FmMain()->sbtCalcNewCallClick();
        const QString saved = QDir(dir.path()).filePath(QStringLiteral("Atlantic.vdt"));
        QVERIFY(QFileInfo::exists(saved));
        // The profile saved by Finish becomes the first entry of the main window's recent files.
        QCOMPARE(windows.FmMain()->mruMenu().files().value(0), saved);
    }

    // The tugs grid: Ctrl+Insert adds a row of zeros, Ctrl+Delete removes one, the only row is zeroed.
    void tugsGridRowKeys()
    {
        WizardFixture f;
        f.window->start();
        TTugsGrid* grid = f.window->sectionPage(calc::section::TugsMooring)->tugsPanel()->xsgTugs();
        TTugsGridModel* model = grid->tugsModel();
        // The grid starts with three rows, and Ctrl+Insert with row 0 current adds a fourth made
        // of zeros.
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("HP"));
        grid->setCurrentIndex(model->index(0, 0));
        QTest::keyClick(grid, Qt::Key_Insert, Qt::ControlModifier);
        QCOMPARE(model->rowCount(), 4);
        QCOMPARE(f.wizard->model().tugsGrid(calc::Movement::Incoming).rows().at(2),
                 QStringList(4, QStringLiteral("0")));
        // Four Ctrl+Delete presses on four rows leave one, because the last row is never removed.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(model->rowCount(), 1);
        model->setData(model->index(0, 0), QStringLiteral("3"));
        // Ctrl+Delete on the only row zeroes its cells instead of removing it.
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->data(model->index(0, 0)).toString(), QStringLiteral("0"));
    }
};

TARVEX_GUI_TEST_MAIN(CallWizardTest)
#include "CallWizardTest.moc"
