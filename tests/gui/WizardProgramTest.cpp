#include "GuiTestMain.h"
#include "ProgramFixture.h"
#include "SampleData.h"
#include "WizardFixture.h"

#include "app/AppWindows.h"
#include "app/TFmMain.h"
#include "app/TMruMenu.h"
#include "editor/TFmExprParser.h"
#include "print/PrintOptionsDialog.h"
#include "tariffs/TFmTariffs.h"
#include "widgets/TCheckListBox.h"
#include "widgets/TFloatEdit.h"
#include "wizard/TSectionPage.h"
#include "wizard/TTotalsPage.h"
#include "wizard/TTugsGrid.h"
#include "wizard/TTugsGridModel.h"
#include "wizard/TTugsPanel.h"
#include "wizard/TVesselPage.h"
#include "wizard/WizardProforma.h"

#include "TestText.h"
#include "common/ScriptedPrompt.h"
#include "datafile/TXStringGrid.h"
#include "proforma/SecondCurrency.h"
#include "settings/SettingsModel.h"
#include "tariffs/TariffsBook.h"
#include "wizard/CallWizard.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

using namespace tarvex;
using namespace tarvex::gui;
using namespace tarvex::gui::test;
using wizard::Field;

namespace {

using tarvex::testtext::s;

} // namespace

class WizardProgramTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!defaultTariffsBuilt())
            QSKIP("the default tariffs are not built");
    }

    void estimateMatchesTheCommandLine_data()
    {
        QTest::addColumn<int>("vessel");
        QTest::addColumn<QString>("profile");
        QTest::newRow("Aegean Star, bulk carrier") << 0 << s("Aegean");
        QTest::newRow("Danube Pioneer, over the year end") << 1 << s("Danube");
    }

    // A sample call typed into the program's wizard over the default tariffs: items ticked, tugs set, one
    // "Pays" unticked, the agency fees adjusted. The totals shown equal those of the command line for the
    // same call; Finish saves the profile, and "Reload profile:" gives the same estimate again, which is the
    // command line's for it.
    void estimateMatchesTheCommandLine()
    {
        QFETCH(int, vessel);
        QFETCH(QString, profile);
        const QStringList v = sampleVessels().at(vessel);
        Program p;
        QJsonObject shown;
        QJsonObject call;
        const QString saved = calculateDA(p, [&] {
            TFmCallWzd& w = p.wizard();
            typeCall(w, v);
            pressMnemonic(&w, Qt::Key_N);
            QCOMPARE(w.pageIndex(), 1);
            TCheckListBox* usual = w.sectionPage(calc::section::PortAccess)->usualList();
            for (int r = 0; r < usual->count(); ++r) {
                if (!usual->isTicked(r)) {
                    tickByKey(usual, r);
                    QVERIFY(usual->isTicked(r));
                    break;
                }
            }
            for (int page = 2; page <= 5; ++page)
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
            out->setData(out->index(0, 0), s("1"));
            out->setData(out->index(0, 2), s("1800"));
            pressMnemonic(&w, Qt::Key_N);
            QCheckBox* pays = w.sectionPage(calc::section::NavalAuthority)->cbfApply();
            pays->setFocus();
            QTest::keyClick(pays, Qt::Key_Space);
            QVERIFY(!pays->isChecked());
            pressMnemonic(&w, Qt::Key_N);
            pressMnemonic(&w, Qt::Key_N);
            QCOMPARE(w.pageIndex(), 8);
            TSectionPage* utilities = w.sectionPage(calc::section::PortUtilities);
            for (int i = 0; i < 5; ++i) {
                typeInto(utilities->supplyField(i), v.at(15 + i));
                leaveBy(utilities->supplyField(i));
            }
            pressMnemonic(&w, Qt::Key_N); // the agency fees are calculated when their page is entered
            pressMnemonic(&w, Qt::Key_E);
            QCOMPARE(w.pageIndex(), 10);
            TTotalsPage* totals = w.totalsPage();
            QVERIFY(totals->flab(calc::section::NavalAuthority)->font().strikeOut());
            const double calculated = totals->efr_AF()->text().toDouble();
            QVERIFY(calculated > 100);
            typeInto(totals->efr_AG(), QString::number(calculated - 100, 'f', 2));
            leaveBy(totals->efr_AG());
            shown = shownTotals(w);
            call = describeCall(p.windows.callWizard()->model());
            totals->cbfProfileToSave()->setEditText(profile);
            pressMnemonic(&w, Qt::Key_F);
        });
        QCOMPARE(p.checkWindowCaptions, QStringList());
        QCOMPARE(QFileInfo(saved).fileName(), profile + s(".vdt"));
        QCOMPARE(shown.value(s("efr_NA")).toString(), s("0.00"));
        QVERIFY(shown.value(s("efr_TM")).toString().toDouble() > 0);

        const QString callFile = p.data.filePath(s("call.json"));
        QFile file(callFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(call).toJson());
        file.close();
        const QJsonObject byCall = commandLineEstimate(p, {s("--call"), callFile});
        QCOMPARE(byCall.value(s("vesselType")).toString(), v.at(1));
        QVERIFY2(byCall.value(s("totals")).toObject() == shown,
                 QJsonDocument(byCall.value(s("totals")).toObject()).toJson().constData());

        // The next estimate starts afresh; "Reload profile:" brings the saved call back onto the totals.
        QJsonObject reloaded;
        calculateDA(p, [&] {
            TFmCallWzd& w = p.wizard();
            QCOMPARE(w.totalsPage()->efr_GT()->text(), s("0.00"));
            QComboBox* reload = w.vesselPage()->cbfProfileToLoad();
            reload->setFocus();
            const int index = reload->findText(profile);
            QVERIFY(index > 0);
            for (int i = 0; i < index; ++i)
                QTest::keyClick(reload, Qt::Key_Down);
            QCOMPARE(w.pageIndex(), 10);
            reloaded = shownTotals(w);
        });
        QCOMPARE(p.windows.FmMain()->mruMenu().files().size(), 1); // Cancel adds nothing
        const QJsonObject byProfile = commandLineEstimate(p, {s("--profile"), saved});
        QVERIFY2(
            reloaded == byProfile.value(s("totals")).toObject(),
            QByteArray(QJsonDocument(reloaded).toJson() + QJsonDocument(byProfile).toJson()).constData());
        // The profile keeps what its totals were computed from, the tugs and the "Pays" included.
        QVERIFY2(reloaded == shown,
                 QByteArray(QJsonDocument(reloaded).toJson() + QJsonDocument(shown).toJson()).constData());
    }

    // "&Print": the agency fee check first ("&No" puts the calculated fees back and prints nothing), then
    // the preview of the composed proforma; Ctrl+click opens the print options. "&Export and View as"
    // writes and opens the chosen format; Finish exports too when the settings ask for it.
    void printAndExport()
    {
        Program p;
        QStringList printed;
        int pages = 0;
        p.proforma().showPreview = [&](ProformaPrinter& printer, QWidget*) {
            QPrinter pdf(QPrinter::HighResolution);
            pdf.setOutputFormat(QPrinter::PdfFormat);
            pdf.setOutputFileName(p.data.filePath(s("preview.pdf")));
            pages = printer.renderTo(pdf);
            printed = printer.layer().lines();
            return pages;
        };
        p.windows.settingsModel()->setValue(s("cbfExportOnFinish"), true);
        p.windows.settingsModel()->setValue(s("cbxDADefExport"), 0); // TXT
        const QStringList v = sampleVessels().at(0);
        calculateDA(p, [&] {
            TFmCallWzd& w = p.wizard();
            typeCall(w, v);
            walkToTotals(w);
            TTotalsPage* totals = w.totalsPage();
            QCOMPARE(totals->cbfExportFormat()->currentIndex(), 0);
            const QString calculated = totals->efr_AF()->text();
            typeInto(totals->efr_AG(), s("100"));
            leaveBy(totals->efr_AG());

            p.prompt.addAnswer(s("No"));
            QCOMPARE(w.btDebrief()->text(), s("&Print"));
            w.btDebrief()->click();
            QVERIFY(printed.isEmpty());
            QCOMPARE(
                p.prompt.log().back().message.text,
                s("The adjusted fees for Agency is smaller.\r\n   Do you really make a discount for ?\r\n\r\n"
                  "    If you don't, answer by <No> and \r\n   enter your calculated benefits now."));
            QCOMPARE(p.prompt.log().back().message.defaultButton, DialogButton::No);
            QCOMPARE(totals->efr_AG()->text(), calculated);
            QCOMPARE(QApplication::focusWidget(), totals->efr_AG());

            typeInto(totals->efr_AG(), s("100"));
            leaveBy(totals->efr_AG());
            p.prompt.addAnswer(s("Yes"));
            w.btDebrief()->click();
            QVERIFY(pages >= 1);
            QVERIFY(printed.filter(v.at(0)).size() == 1);
            QVERIFY(printed.filter(s("Grand Total")).size() == 1);
            QVERIFY(printed.filter(totals->efr_GT()->text()).size() >= 1);

            // Ctrl held on "&Print": the print options dialog, nothing printed.
            printed.clear();
            bool optionsShown = false;
            QTimer::singleShot(0, &w, [&optionsShown] {
                if (auto* dialog = qobject_cast<PrintOptionsDialog*>(QApplication::activeModalWidget())) {
                    optionsShown = dialog->windowTitle() == s("Proforma D/A - Printing options");
                    dialog->reject();
                }
            });
            QTest::mouseClick(w.btDebrief(), Qt::LeftButton, Qt::ControlModifier);
            QVERIFY(optionsShown);
            QVERIFY(printed.isEmpty());

            // "&Export and View as" in HTML: a temporary file, opened.
            totals->cbfExportFormat()->setFocus();
            QTest::keyClick(totals->cbfExportFormat(), Qt::Key_Down);
            QTest::keyClick(totals->cbfExportFormat(), Qt::Key_Down);
            QCOMPARE(totals->cbfExportFormat()->currentIndex(), 2);
            totals->btExportAsFormat()->click();
            QCOMPARE(p.opened.size(), 1);
            QVERIFY(p.opened.at(0).endsWith(s(".html")));
            QFile html(p.opened.at(0));
            QVERIFY(html.open(QIODevice::ReadOnly));
            QVERIFY(QString::fromUtf8(html.readAll()).contains(v.at(0)));

            // Finish saves the profile, then exports in the format chosen.
            totals->cbfProfileToSave()->setEditText(s("Aegean"));
            w.btFinish()->click();
        });
        QVERIFY(QFileInfo::exists(p.data.filePath(s("Aegean.vdt"))));
        QCOMPARE(p.opened.size(), 2);
        QVERIFY(p.opened.at(1).endsWith(s(".html")));
        QVERIFY(QFileInfo(p.opened.at(1)).fileName().startsWith(s("Aegean")));
    }

    // The second currency reached by its mnemonics on the totals page: a refused rate prints nothing and
    // puts the focus back in its box with the reason; a good one prints both amounts on every total and
    // the rate under the grand total. Emptied again, the proforma is the tariffs' currency alone.
    void secondCurrencyOnTheProforma()
    {
        Program p;
        QStringList printed;
        p.proforma().showPreview = [&](ProformaPrinter& printer, QWidget*) {
            printed = printer.layer().lines();
            return 1;
        };
        calculateDA(p, [&] {
            TFmCallWzd& w = p.wizard();
            typeCall(w, sampleVessels().at(0));
            walkToTotals(w);
            TTotalsPage* totals = w.totalsPage();
            QTest::keyClick(&w, Qt::Key_U, Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget(), totals->efSecondCurrency());
            keys(s("USD"));
            QTest::keyClick(&w, Qt::Key_R, Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget(), totals->efSecondRate());
            keys(s("1,2.5"));

            p.prompt.clearLog();
            w.btDebrief()->click();
            QVERIFY(printed.isEmpty());
            QCOMPARE(p.prompt.log().size(), std::size_t(1));
            QVERIFY(p.prompt.log().back().message.text.startsWith(s("The rate must be a number")));
            QCOMPARE(QApplication::focusWidget(), totals->efSecondRate());

            keys(s("1.0875"));
            w.btDebrief()->click();
            const QString grand = totals->efr_GT()->text();
            proforma::SecondCurrency usd;
            QString refusal;
            QVERIFY(proforma::SecondCurrency::parse(s("USD"), s("1.0875"), &usd, &refusal));
            const QString converted = usd.convert(grand, QLatin1Char('.'));
            QVERIFY2(printed.filter(grand + s(" Euro (") + converted + s(" USD)")).size() == 1,
                     qPrintable(printed.join(QLatin1Char('\n'))));
            QCOMPARE(printed.filter(s("Exchange rate: 1 Euro = 1.0875 USD")).size(), 1);
            QVERIFY(printed.filter(s("USD)")).size() > 2); // items and sub-totals too

            totals->efSecondCurrency()->clear();
            totals->efSecondRate()->clear();
            w.btDebrief()->click();
            QVERIFY(printed.filter(s("USD")).isEmpty());
        });
    }

    // "&Tariffs" opens the tariffs window; a tariff changed there fails the next estimate, whose check
    // window's "&View tariff" opens the tariffs window on it; once mended and saved there, the next estimate
    // calculates it.
    void tariffsWindowFromTheWizard()
    {
        Program p;
        TFmTariffs* tariffs = p.windows.FmTariffs();
        tariffs::TariffsBook& book = *p.windows.tariffsBook();
        TXStringGrid& access = book.sectionGrid(calc::section::PortAccess);
        const int code = access.FindColumnByTitle(s("Code"));
        const int formula = access.FindColumnByTitle(s("Tariff"));
        int pa10 = -1;
        for (int r = access.FixedRows(); r < access.RowCount(); ++r) {
            if (access.Cells(code, r) == s("PA10"))
                pa10 = r;
        }
        QVERIFY(pa10 > 0);
        const QString goodFormula = access.Cells(formula, pa10);

        calculateDA(p, [&] {
            TFmCallWzd& w = p.wizard();
            QCOMPARE(w.btDebrief()->text(), s("&Tariffs"));
            bool shown = false;
            QWidget* focused = nullptr;
            QTimer::singleShot(0, tariffs, [&] {
                shown = QApplication::activeModalWidget() == tariffs;
                focused = tariffs->focusWidget();
                tariffs->gridView(calc::section::PortAccess)
                    ->model()
                    ->setData(access.index(pa10, formula), s("10/(GT-GT)"));
                tariffs->reject();
            });
            w.btDebrief()->click();
            QVERIFY(shown);
            // The keyboard goes to the section grid, not to the subject.
            QCOMPARE(focused, tariffs->gridView(calc::section::PortAccess));
        });
        QCOMPARE(access.Cells(formula, pa10), s("10/(GT-GT)"));

        const QStringList v = sampleVessels().at(0);
        QString viewedCode;
        int viewedTab = -1;
        QModelIndex viewedCell;
        QWidget* viewedFocus = nullptr;
        QString subjectAfterTyping;
        bool savedFlag = false;
        p.onCheckWindow = [&](TFmExprParser& check) {
            if (check.valuesShown())
                return;
            QTimer::singleShot(0, tariffs, [&] {
                viewedTab = tariffs->pcTariffs()->currentIndex();
                viewedCell = tariffs->gridView(viewedTab)->currentIndex();
                // What the operator types to correct the tariff goes into the highlighted cell.
                QVERIFY(QTest::qWaitForWindowActive(tariffs));
                viewedFocus = QApplication::focusWidget();
                keys(s("1"));
                key(Qt::Key_Escape);
                subjectAfterTyping = tariffs->efSubjName()->text();
                access.setCells(formula, pa10, goodFormula);
                tariffs->btSaveClick();
                savedFlag = p.windows.callWizard()->model().tariffsSaved;
                tariffs->reject();
            });
            viewedCode = check.currentCode();
            check.btViewTariffClick();
        };
        calculateDA(p, [&] {
            TFmCallWzd& w = p.wizard();
            typeCall(w, v);
            w.btNextClick();
        });
        QCOMPARE(p.checkWindowCaptions, QStringList{s("Parsing expressions - Errors")});
        QTableWidget* errors = p.windows.FmExprParser()->xsgErrors();
        QCOMPARE(errors->item(0, 1)->text(), s("PA10"));
        QCOMPARE(errors->item(0, 2)->text(), s(" Division by zero"));
        QCOMPARE(viewedCode, s("PA10"));
        QCOMPARE(viewedTab, calc::section::PortAccess);
        QCOMPARE(viewedCell.row(), pa10);
        QCOMPARE(viewedCell.column(), formula);
        QCOMPARE(viewedFocus, tariffs->gridView(calc::section::PortAccess));
        QCOMPARE(subjectAfterTyping, s("Constantza"));
        QVERIFY(savedFlag);

        // The mended tariff, saved in the tariffs window, is read by the next estimate.
        p.onCheckWindow = nullptr;
        QString subtotal;
        calculateDA(p, [&] {
            TFmCallWzd& w = p.wizard();
            QVERIFY(!p.windows.callWizard()->model().tariffsSaved);
            typeCall(w, v);
            w.btNextClick();
            QVERIFY(w.sectionPage(calc::section::PortAccess)->usualList()->isTicked(0));
            subtotal = w.sectionPage(calc::section::PortAccess)->totLbl()->text();
        });
        QCOMPARE(p.checkWindowCaptions.size(), 1);
        QVERIFY(subtotal.toDouble() >= 8125.0); // PA10 = 0.26 x 31250
    }

    // A whole estimate with the keyboard alone: Tab through the vessel page, the type ticked with Space,
    // "&Next >" by Alt+N, an item ticked with Space, the movements by Alt+I / Alt+O, a tug typed into the
    // grid, "Pays" unticked, "&End page >>" by Alt+E, efr_AG typed, "&Finish" by Alt+F.
    void wholeEstimateWithTheKeyboard()
    {
        Program p;
        const QStringList v = sampleVessels().at(1); // Danube Pioneer, a bow thruster
        const QString saved = calculateDA(p, [&] {
            TFmCallWzd& w = p.wizard();
            TVesselPage* page = w.vesselPage();
            QCOMPARE(QApplication::focusWidget(), page->efCallPeriod());
            keys(v.at(2));
            QVERIFY(tabTo(page->field(Field::VesselGT)));
            // The particulars in the page's order: GT, LOA, NT, then Beam and HP, enabled as NT is typed.
            const std::pair<Field, int> particulars[] = {{Field::VesselGT, 3},
                                                         {Field::VesselLOA, 5},
                                                         {Field::VesselNT, 4},
                                                         {Field::VesselBEAM, 6},
                                                         {Field::VesselHP, 7}};
            for (const auto& [field, column] : particulars) {
                QCOMPARE(QApplication::focusWidget(), page->field(field));
                keys(v.at(column));
                key(Qt::Key_Tab);
            }
            QCOMPARE(QApplication::focusWidget(), page->cbfBowThruster());
            // No type yet: "&Next >" is refused without a word.
            const std::size_t asked = p.prompt.log().size();
            mnemonic(Qt::Key_N);
            QCOMPARE(w.pageIndex(), 0);
            QCOMPARE(p.prompt.log().size(), asked);
            QCOMPARE(QApplication::focusWidget(), page->cbfBowThruster());
            key(Qt::Key_Space);
            key(Qt::Key_Tab);
            key(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), page->efCargoName());
            keys(v.at(10));
            key(Qt::Key_Tab);
            keys(v.at(11));
            key(Qt::Key_Tab);
            keys(v.at(12));
            QVERIFY(tabTo(page->flcbTypes(), 4));
            keys(v.at(1).left(3)); // "G.C": the list finds the item as it is typed
            QCOMPARE(page->flcbTypes()->currentItem()->text(), v.at(1));
            key(Qt::Key_Space);
            QCOMPARE(p.windows.callWizard()->model().currentVesselType(), v.at(1));
            QVERIFY(tabTo(page->efVesselName()));
            keys(v.at(0));
            mnemonic(Qt::Key_N);
            QCOMPARE(w.pageIndex(), 1);

            // Port access: the focus is in the usual operations; the last item ticked with Space.
            TCheckListBox* usual = w.sectionPage(calc::section::PortAccess)->usualList();
            QCOMPARE(QApplication::focusWidget(), usual);
            key(Qt::Key_End);
            const bool before = usual->isTicked(usual->count() - 1);
            key(Qt::Key_Space);
            QCOMPARE(usual->isTicked(usual->count() - 1), !before);
            for (int i = 0; i < 4; ++i)
                mnemonic(Qt::Key_N);
            QCOMPARE(w.pageIndex(), 5);

            // Tugs: one incoming tug typed into the grid, then the outgoing movement.
            TSectionPage* tugsPage = w.sectionPage(calc::section::TugsMooring);
            TTugsGrid* grid = tugsPage->tugsPanel()->xsgTugs();
            QVERIFY(tabTo(grid));
            for (const char* cell : {"1", "30", "2400", "1"}) {
                keys(s(cell));
                key(Qt::Key_Return);
                key(Qt::Key_Right);
            }
            const calc::TextGrid& typed = p.windows.callWizard()->model().tugsGrid(calc::Movement::Incoming);
            QCOMPARE(typed.rows().at(1), QStringList({s("1"), s("30"), s("2400"), s("1")}));
            mnemonic(Qt::Key_O);
            QVERIFY(tugsPage->frbOut()->isChecked());
            mnemonic(Qt::Key_I);
            QVERIFY(tugsPage->frbIn()->isChecked());

            // Naval authority is not paid: "Pays" is reached by Tab and unticked with Space.
            mnemonic(Qt::Key_N);
            QCheckBox* pays = w.sectionPage(calc::section::NavalAuthority)->cbfApply();
            QVERIFY(tabTo(pays));
            key(Qt::Key_Space);
            QVERIFY(!pays->isChecked());

            for (int i = 0; i < 3; ++i)
                mnemonic(Qt::Key_N);
            QCOMPARE(w.pageIndex(), 9);
            mnemonic(Qt::Key_E);
            QCOMPARE(w.pageIndex(), 10);
            TTotalsPage* totals = w.totalsPage();
            QCOMPARE(QApplication::focusWidget(), totals->efr_AG());
            keys(s("250"));
            key(Qt::Key_Tab);
            QCOMPARE(totals->efr_AG()->text(), s("250.00"));
            QVERIFY(tabTo(totals->cbfProfileToSave()));
            key(Qt::Key_A, Qt::ControlModifier);
            keys(s("Danube"));
            mnemonic(Qt::Key_F);
        });
        QCOMPARE(QFileInfo(saved).fileName(), s("Danube.vdt"));
        const wizard::EstimateModel& model = p.windows.callWizard()->model();
        QCOMPARE(model.vesselName, v.at(0));
        QVERIFY(model.bowThruster());
        QCOMPARE(model.field(Field::VesselGT), v.at(3).toDouble());
        QCOMPARE(model.field(Field::VesselTCD), v.at(12).toDouble());
        QVERIFY(!model.pays(calc::section::NavalAuthority));
    }

    // With TARVEX_WIZARD_SHOTS naming a folder: pictures of the vessel page, the tugs and mooring page and
    // the totals page of a sample call in the program's wizard at its default size, to be looked at (run
    // under Xvfb with "-platform xcb").
    void screenshots()
    {
        const QString shots = qEnvironmentVariable("TARVEX_WIZARD_SHOTS");
        if (shots.isEmpty())
            QSKIP("TARVEX_WIZARD_SHOTS is not set");
        Program p;
        calculateDA(p, [&] {
            TFmCallWzd& w = p.wizard();
            typeCall(w, sampleVessels().at(0));
            QVERIFY(tarvex::test::settled(w));
            QVERIFY(w.grab().save(shots + s("/vessel-page.png")));
            for (int page = 1; page <= 5; ++page)
                w.btNextClick();
            QVERIFY(tarvex::test::settled(w));
            QVERIFY(w.grab().save(shots + s("/tugs-page.png")));
            walkToTotals(w);
            QVERIFY(tarvex::test::settled(w));
            QVERIFY(w.grab().save(shots + s("/totals-page.png")));
        });
    }
};

TARVEX_GUI_TEST_MAIN(WizardProgramTest)
#include "WizardProgramTest.moc"
