/*
 * Drives the program's settings window the way an operator would, and checks what reaches the
 * settings store, the model, the tariffs window and the printed and exported proforma. A local
 * Program fixture builds the windows over a temporary data folder. Its start() rebuilds them over
 * the same folder and store, so a test can check what the next start shows. inSettingsWindow and
 * answerDialog queue zero-delay timers before the click that opens a window, so the test's steps
 * run while that window is open. cleanup clears the store after each test, so the next test starts
 * from the defaults.
 */
#include "GuiTestMain.h"
#include "PdfProbe.h"
#include "SampleData.h"
#include "WizardFixture.h"

#include "app/AppWindows.h"
#include "app/DialogFileChooser.h"
#include "app/TFmMain.h"
#include "editor/TFmExprParser.h"
#include "print/PrintOptionsDialog.h"
#include "print/TariffsSectionsPrinter.h"
#include "settings/TFmSettings.h"
#include "settings/TMiscellaneousTab.h"
#include "settings/TProformaContentTab.h"
#include "tariffs/TFmTariffs.h"
#include "widgets/TSpinEdit.h"
#include "wizard/TTotalsPage.h"
#include "wizard/WizardProforma.h"

#include "TestText.h"
#include "common/ScriptedFileChooser.h"
#include "settings/SettingsModel.h"
#include "tariffs/TariffsBook.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <map>

using namespace tarvex;
using namespace tarvex::gui;
using namespace tarvex::gui::test;

namespace {

using tarvex::testtext::s;

// Looks up a control by object name; when the name is missing it warns with that name and returns
// null.
template <typename T>
T* child(QWidget* window, const char* name)
{
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qWarning("no control %s", name);
    return found;
}

// Every value of the settings store, to compare before and after.
std::map<QString, QString> storeSnapshot()
{
    // sync() first, so values written through other QSettings objects are read; every value is
    // compared as a string, e.g. a stored 12 as "12".
    QSettings store;
    store.sync();
    std::map<QString, QString> values;
    for (const QString& key : store.allKeys())
        values[key] = store.value(key).toString();
    return values;
}

// The program's windows over a data folder of their own (the default tariffs copied by the first start),
// with scripted answers, file dialogs answered by the test and exported files recorded instead of opened.
struct Program
{
    Program() { start(); }

    // Ends the program's windows and starts them again over the same data folder and store.
    void start()
    {
        // The old windows are destroyed before the new ones are built, so two sets never work over
        // the same folder and store at once.
        windows.reset();
        // The same prompt and data folder are reused, so answers already queued in the prompt
        // survive a restart.
        windows = std::make_unique<AppWindows>(prompt, data.path(), QStringList());
        windows->create();
        calc::test::writeSampleScenarios(calc::test::sampleFolder(), data.path());
        // The formula check window records its showings instead of waiting for the operator.
        windows->FmExprParser()->showModal = [this](TFmExprParser& w) {
            checkWindowCaptions << w.windowTitle();
        };
        windows->wizardProforma()->exportRunner().setOpener([this](const QUrl& url) {
            opened << url.toLocalFile();
            return true;
        });
    }

    TFmSettings& settings() { return *windows->FmSettings(); }
    settings::SettingsModel& model() { return *windows->settingsModel(); }
    TFmTariffs& tariffs() { return *windows->FmTariffs(); }

    // As the first member it is in force before the windows are built and is undone last, after
    // every other member is destroyed.
    ScopedRegionalSettings regional{calc::test::dayMonthYear()};
    QTemporaryDir data;
    ScriptedPrompt prompt;
    // Declared after data and prompt, so the windows are destroyed before the folder and the
    // prompt go.
    std::unique_ptr<AppWindows> windows;
    // The file dialogs' answers, and what they were asked.
    ScriptedFileChooser files;
    // Installs files as the file chooser for as long as the fixture lives.
    ScopedFileChooser useFiles{files};
    QStringList opened;
    QStringList checkWindowCaptions;
};

// Opens the settings window with the main window's "Settings" button and runs `steps` in it; a window
// left open is then cancelled.
void inSettingsWindow(Program& p, const std::function<void(TFmSettings&)>& steps)
{
    // ran proves that the steps ran while the window opened by the click was up; a click that
    // opened nothing leaves it false at the check below.
    bool ran = false;
    QTimer::singleShot(0, &p.settings(), [&] {
        TFmSettings& w = p.settings();
        // A window that does not show only warns; the steps still run.
        if (!QTest::qWaitForWindowExposed(&w))
            qWarning("the settings window is not shown");
        steps(w);
        ran = true;
        // Steps that did not close the window get a cancel, so the click that opened it can
        // return.
        if (w.isVisible())
            w.reject();
    });
    QTest::mouseClick(p.windows->FmMain()->findChild<QToolButton*>(s("sbtOptions")), Qt::LeftButton);
    // QVERIFY in this void helper returns only from the helper; the failure is still recorded
    // against the running test.
    QVERIFY(ran);
}

// Answers the next modal dialog of type D with `answer`, once it is up.
template <typename D>
void answerDialog(QObject* context, std::function<void(D&)> answer)
{
    // Must be queued before the click that opens the dialog; answer is copied into the timer's
    // lambda.
    QTimer::singleShot(0, context, [answer] {
        // Polls until a modal D is active; on timeout the failure is recorded and answer is not
        // called.
        QTRY_VERIFY(qobject_cast<D*>(QApplication::activeModalWidget()));
        answer(*qobject_cast<D*>(QApplication::activeModalWidget()));
    });
}

void typeText(QWidget* edit, const QString& text)
{
    // Only a line edit has its text selected first, so typing replaces it; other widgets take the
    // keys at their cursor.
    if (auto* line = qobject_cast<QLineEdit*>(edit))
        line->selectAll();
    QTest::keyClicks(edit, text);
}

// Changes one value of each kind, as an operator would.
void changeEveryKind(TFmSettings& w)
{
    typeText(child<QLineEdit>(&w, "efCurrName"), s("Lei"));
    typeText(child<QComboBox>(&w, "cbxCrtUser")->lineEdit(), s("Ana Pop"));
    child<QCheckBox>(&w, "cbfPrintNOTE")->click();
    child<QRadioButton>(&w, "rbfDALogoFtr")->click();
    // Index 5 is just any entry other than the default size.
    child<QComboBox>(&w, "cbxFontSizeExport")->setCurrentIndex(5);
    auto* spin = child<TSpinEdit>(&w, "sefMinAutoSave");
    spin->selectAll();
    QTest::keyClicks(spin, s("9"));
    // The ending memo is changed by appending at its end, not by replacing it.
    auto* ending = child<QPlainTextEdit>(&w, "mmENDG");
    ending->moveCursor(QTextCursor::End);
    QTest::keyClicks(ending, s(" Signed."));
    // Back to Default marks every proforma part as printed again, as proformaPartsShowOneAtATime
    // checks.
    w.proformaTab()->findChild<QPushButton*>(s("btBackDefault"))->click();
}

} // namespace

class SettingsWindowTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Skips every test of the class when the program's default tariffs file is missing.
        if (!QFileInfo::exists(QDir(AppWindows::defaultsFolder()).filePath(s("Default.trf"))))
            QSKIP("the default tariffs are not built");
    }

    // The temporary data folder goes with each Program; the store is shared, so it is cleared
    // here.
    void cleanup() { QSettings().clear(); }

    // The four tabs at a first start show the model's defaults, and the window reads nothing else.
    void firstStartShowsTheDefaults()
    {
        Program p;
        // The window is never shown here; the values are read from its hidden controls.
        TFmSettings& w = p.settings();
        QCOMPARE(w.windowTitle(), s("Settings"));
        QStringList tabs;
        for (int i = 0; i < w.pcSettings()->count(); ++i)
            tabs << w.pcSettings()->tabText(i);
        QCOMPARE(tabs, (QStringList{s("Processing options"), s("Proforma content"), s("Page Formats"),
                                    s("Miscellaneous"), s("History")}));
        QCOMPARE(w.btOK()->text(), s("&OK"));
        QCOMPARE(w.btCancel()->text(), s("C&ancel"));

        // At a first start the tariffs path is the copy of Default.trf in the test's data folder.
        QCOMPARE(child<QLineEdit>(&w, "efTariffsPath")->text(), p.data.filePath(s("Default.trf")));
        QCOMPARE(child<QLineEdit>(&w, "efCurrName")->text(), s("Euro"));
        QCOMPARE(child<TSpinEdit>(&w, "sefMinAutoSave")->value(), 5);
        QCOMPARE(child<QComboBox>(&w, "cbxDAUniqId")->currentText(), s("GT.LOA.TC.TYPE"));
        QCOMPARE(child<QComboBox>(&w, "cbxDADefExport")->currentText(), s("PDF,    Portable Doc.Format"));
        QCOMPARE(child<QComboBox>(&w, "cbxFontExport")->currentText(), s("Arial (Helvetica)"));
        QCOMPARE(child<QComboBox>(&w, "cbxFontSizeExport")->currentText(), s("10"));
        QVERIFY(child<QRadioButton>(&w, "rbfTSLogoHdr")->isChecked());
        QVERIFY(!child<QCheckBox>(&w, "cbfSectAsTitle")->isChecked());
        QCOMPARE(child<QPlainTextEdit>(&w, "mmSECT")->toPlainText(),
                 s(">>  <<SECTION_NAME>>  =  <<SECTION_TOTAL>>\n"));
        QCOMPARE(child<QPushButton>(&w, "btIntrFont")->text(), s("Arial 10 pt"));
        QVERIFY(child<QPushButton>(&w, "btSectFont")->font().bold());
        // No operator names are stored at a first start, so the list is empty.
        QCOMPARE(child<QComboBox>(&w, "cbxCrtUser")->count(), 0);
        QCOMPARE(child<QCheckBox>(&w, "cbfPrintITEM")->toolTip(),
                 s("Enables printing all the tariffs used in calculation"));
        // The logos are off: their paths greyed, their buttons disabled, the built-in pictures in view.
        QVERIFY(!child<QPushButton>(&w, "btGetDALogo")->isEnabled());
        QVERIFY(!child<QRadioButton>(&w, "rbfDALogoFtr")->isEnabled());
        QVERIFY(!child<QLabel>(&w, "imgDALogo")->pixmap().isNull());
        // Turning logo printing on enables the logo's controls.
        child<QCheckBox>(&w, "cbfDAPrintLogo")->click();
        QVERIFY(child<QPushButton>(&w, "btGetDALogo")->isEnabled());
        QVERIFY(child<QRadioButton>(&w, "rbfDALogoFtr")->isEnabled());
    }

    // A new operator: the currency, the agency and operator names, a proforma text and a font changed in the
    // window and confirmed reach the printed proforma and the HTML and PDF exports of the next estimate, and
    // come back with the next start.
    void confirmedSettingsReachTheProformaAndTheNextStart()
    {
        // The font dialog can only offer installed families, and the PDF check looks for this one.
        if (!QFontDatabase::families().contains(s("DejaVu Serif")))
            QSKIP("the font DejaVu Serif is not installed");
        Program p;
        inSettingsWindow(p, [&](TFmSettings& w) {
            typeText(child<QLineEdit>(&w, "efCurrName"), s("Lei"));
            typeText(child<QComboBox>(&w, "cbxCrtUser")->lineEdit(), s("Ana Pop"));
            typeText(child<QComboBox>(&w, "cbxCrtWorkpt")->lineEdit(), s("Delta Agency"));
            // Index 1 is "Proforma content", following the tab order checked in
            // firstStartShowsTheDefaults.
            w.pcSettings()->setCurrentIndex(1);
            // Clicking a part's label shows that part's memo, so the note can take the keys.
            QTest::mouseClick(child<QLabel>(&w, "lblNOTE"), Qt::LeftButton);
            auto* note = child<QPlainTextEdit>(&w, "mmNOTE");
            QVERIFY(note->isVisible());
            QTest::keyClicks(note, s("Payment within 5 days."));
            QTest::mouseClick(child<QLabel>(&w, "lblINTR"), Qt::LeftButton);
            // Queued before the font button click below, which opens the QFontDialog.
            answerDialog<QFontDialog>(&w, [](QFontDialog& dialog) {
                dialog.setCurrentFont(QFont(s("DejaVu Serif"), 12));
                dialog.accept();
            });
            child<QPushButton>(&w, "btIntrFont")->click();
            // The button caption shows the chosen family and point size.
            QCOMPARE(child<QPushButton>(&w, "btIntrFont")->text(), s("DejaVu Serif 12 pt"));
            w.btOK()->click();
            QVERIFY(!w.isVisible());
        });
        // An empty prompt log shows that OK raised no message.
        QCOMPARE(p.prompt.log().size(), size_t(0));

        QStringList printed;
        const QString preview = p.data.filePath(s("preview.pdf"));
        // Renders to a PDF file instead of a preview window, and keeps the printed lines for the
        // checks below.
        p.windows->wizardProforma()->showPreview = [&](ProformaPrinter& printer, QWidget*) {
            QPrinter pdf(QPrinter::HighResolution);
            pdf.setOutputFormat(QPrinter::PdfFormat);
            pdf.setOutputFileName(preview);
            printed = printer.layer().lines();
            return printer.renderTo(pdf);
        };
        // Queued before sbtCalcNewCallClick, which brings up the wizard that this timer drives.
        QTimer::singleShot(0, p.windows->FmCallWzd(), [&] {
            TFmCallWzd& wizard = *p.windows->FmCallWzd();
            typeCall(wizard, sampleVessels().at(0));
            walkToTotals(wizard);
            wizard.btDebrief()->click();
            TTotalsPage* totals = wizard.totalsPage();
            // Exporting HTML first and PDF second is what puts the .html path at opened[0] and the
            // .pdf path at opened[1].
            for (const int format : {2, 1}) { // HTML, PDF
                totals->cbfExportFormat()->setCurrentIndex(format);
                totals->btExportAsFormat()->click();
            }
            // Cancelling lets sbtCalcNewCallClick return to the test.
            wizard.reject();
        });
        p.windows->FmMain()->sbtCalcNewCallClick();

        // The operator and agency names, joined by " - ".
        const QString signature = s("Ana Pop - Delta Agency");
        QVERIFY2(printed.contains(signature), qPrintable(printed.join(QLatin1Char('\n'))));
        QVERIFY(printed.contains(s("Payment within 5 days.")));
        // The currency name follows the amounts after a space.
        QVERIFY(!printed.filter(s(" Lei")).isEmpty());
        // Font names in the PDF carry no space, hence "DejaVuSerif".
        QVERIFY2(!tarvex::test::pdfFontNames(preview).filter(s("DejaVuSerif")).isEmpty(),
                 qPrintable(tarvex::test::pdfFontNames(preview).join(QLatin1Char(' '))));

        QCOMPARE(p.opened.size(), 2);
        QFile html(p.opened.at(0));
        QVERIFY(p.opened.at(0).endsWith(s(".html")) && html.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(html.readAll());
        QVERIFY(page.contains(signature) && page.contains(s("Payment within 5 days.")) &&
                page.contains(s("Lei")));
        QVERIFY(p.opened.at(1).endsWith(s(".pdf")));
        const QString pdf = tarvex::test::pdfText(p.opened.at(1)).simplified();
        QVERIFY2(pdf.contains(signature) && pdf.contains(s("Lei")), qPrintable(pdf));

        // The next start shows what was confirmed.
        p.start();
        TFmSettings& again = p.settings();
        QCOMPARE(child<QLineEdit>(&again, "efCurrName")->text(), s("Lei"));
        QCOMPARE(child<QComboBox>(&again, "cbxCrtUser")->currentText(), s("Ana Pop"));
        QCOMPARE(child<QComboBox>(&again, "cbxCrtWorkpt")->currentText(), s("Delta Agency"));
        QCOMPARE(child<QPlainTextEdit>(&again, "mmNOTE")->toPlainText(), s("Payment within 5 days."));
        QCOMPARE(child<QPushButton>(&again, "btIntrFont")->text(), s("DejaVu Serif 12 pt"));
    }

    // "C&ancel" stores nothing and leaves the templates in use; the other values changed stay in force until
    // the program ends, and the next start shows the stored ones.
    void cancelStoresNothing()
    {
        Program p;
        const auto before = storeSnapshot();
        // A copy of the templates, to show that the memo edits did not reach them.
        const settings::ProformaTemplates templates = p.model().templates();
        inSettingsWindow(p, [&](TFmSettings& w) {
            changeEveryKind(w);
            answerDialog<QFontDialog>(&w, [](QFontDialog& dialog) {
                QFont f = dialog.currentFont();
                f.setItalic(true);
                dialog.setCurrentFont(f);
                dialog.accept();
            });
            child<QPushButton>(&w, "btEndgFont")->click();
            // A font change reaches the model at once, before OK or Cancel.
            QVERIFY(p.model().font(s("EndgFontDlg")).italic);
            w.btCancel()->click();
        });
        // Equal snapshots: Cancel wrote nothing to the store.
        QCOMPARE(storeSnapshot(), before);
        // The " Signed." appended to the ending memo is not in the model's templates.
        QCOMPARE(p.model().templates().ending, templates.ending);
        // The currency typed in the window stays in the model until the program ends.
        QCOMPARE(p.model().text(s("efCurrName")), s("Lei"));

        p.start();
        // After the restart the model reads "Euro" back from the store.
        QCOMPARE(p.model().text(s("efCurrName")), s("Euro"));
        QCOMPARE(child<QLineEdit>(&p.settings(), "efCurrName")->text(), s("Euro"));
        // The note option shows its stored state, whatever was clicked in the cancelled window.
        QVERIFY(p.model().isChecked(s("cbfPrintNOTE")));
    }

    // A value outside its limits is refused with a message that names them; nothing is stored until it is
    // mended.
    void valueOutsideItsLimitsIsRefused()
    {
        Program p;
        const auto before = storeSnapshot();
        inSettingsWindow(p, [&](TFmSettings& w) {
            typeText(child<QLineEdit>(&w, "efCurrName"), s("Lei"));
            // Index 3 is "Miscellaneous", which holds the auto-save minutes.
            w.pcSettings()->setCurrentIndex(3);
            auto* minutes = child<TSpinEdit>(&w, "sefMinAutoSave");
            minutes->selectAll();
            // 20 is outside 1..15; the text "20" stays in the spin edit, which does not clamp
            // while typing.
            QTest::keyClicks(minutes, s("20"));
            QCOMPARE(minutes->text(), s("20"));
            w.btOK()->click();
            QVERIFY(w.isVisible());
            QCOMPARE(p.prompt.messageTexts(),
                     QStringList{
                         s("The minutes between auto-save warnings must be a whole number from 1 to 15.")});
            // After the refusal the window is on tab 0, not on the tab where the value was typed.
            QCOMPARE(w.pcSettings()->currentIndex(), 0);
            QCOMPARE(storeSnapshot(), before);
            // The model keeps the old 5 as well as the store.
            QCOMPARE(p.model().number(s("sefMinAutoSave")), 5);

            minutes->selectAll();
            QTest::keyClicks(minutes, s("12"));
            w.btOK()->click();
            QVERIFY(!w.isVisible());
        });
        // Stored as a string under the key path used by the settings window.
        QCOMPARE(QSettings().value(s("1.00/FmSettings/Values/sefMinAutoSave")).toString(), s("12"));
        // 12 minutes reach the tariffs book in milliseconds: 12 × 60 × 1000 = 720000.
        QCOMPARE(p.tariffs().book().autoSaveIntervalMs(), 12 * 60 * 1000);
    }

    // One part at a time: a click on a part's label or on its small button shows its text, its font button
    // and its options; the labels are navy while their part is printed and grey while it is not.
    void proformaPartsShowOneAtATime()
    {
        Program p;
        TFmSettings& w = p.settings();
        // Each case gives the control to click, the only memo that must then be visible, its font
        // button and the only options that must be visible.
        const struct
        {
            const char* click;
            const char* memo;
            const char* font;
            QStringList options;
        } cases[] = {
            {"lblITEM2", "mmITEM", "btItemFont", {s("cbfExplicitFormula")}},
            {"bbtDASect",
             "mmSECT",
             "btSectFont",
             {s("cbfSectAsTitle"), s("cbfSectRightAlign"), s("cbfSectPrintZero"), s("cbfPrintChart")}},
            {"lblNOTE", "mmNOTE", "btNoteFont", {}},
            {"lblENDG", "mmENDG", "btEndgFont", {}},
            {"bbtDAIntr", "mmINTR", "btIntrFont", {}},
            {"lblSECT2",
             "mmSECT",
             "btSectFont",
             {s("cbfSectAsTitle"), s("cbfSectRightAlign"), s("cbfSectPrintZero"), s("cbfPrintChart")}},
        };
        const QStringList memos{s("mmINTR"), s("mmITEM"), s("mmSECT"), s("mmNOTE"), s("mmENDG")};
        const QStringList allOptions{s("cbfExplicitFormula"), s("cbfSectAsTitle"), s("cbfSectRightAlign"),
                                     s("cbfSectPrintZero"), s("cbfPrintChart")};
        QWidget* tab = w.proformaTab();
        for (const auto& c : cases) {
            QWidget* clicked = tab->findChild<QWidget*>(QString::fromLatin1(c.click));
            QTest::mouseClick(clicked, Qt::LeftButton);
            for (const QString& memo : memos)
                QCOMPARE(tab->findChild<QWidget*>(memo)->isVisibleTo(tab), memo == QLatin1String(c.memo));
            QVERIFY(child<QPushButton>(tab, c.font)->isVisibleTo(tab));
            for (const QString& option : allOptions)
                QCOMPARE(tab->findChild<QWidget*>(option)->isVisibleTo(tab), c.options.contains(option));
        }

        // Navy (0, 0, 128) marks a part that is printed; grey is the palette's Dark colour.
        const QColor navy(0, 0, 128);
        const QColor grey = tab->palette().color(QPalette::Dark);
        const auto colour = [&](const char* label) {
            return child<QLabel>(tab, label)->palette().color(QPalette::WindowText);
        };
        QCOMPARE(colour("lblITEM1"), navy);
        // Turning item printing off greys both item labels, while the intro label stays navy.
        child<QCheckBox>(tab, "cbfPrintITEM")->click();
        QCOMPARE(colour("lblITEM1"), grey);
        QCOMPARE(colour("lblITEM2"), grey);
        QCOMPARE(colour("lblINTR"), navy);
        // Back to Default prints every part again.
        tab->findChild<QPushButton*>(s("btBackDefault"))->click();
        QCOMPARE(colour("lblITEM2"), navy);
    }

    // The page setup buttons and the "Proforma D/A" and "page #" parts open the print options of their
    // component, on the field they are about.
    void printOptionsOpenWhereAsked()
    {
        Program p;
        TFmSettings& w = p.settings();
        // Each case gives the tab, the control to click, and the dialog's expected title, profile,
        // page and focused field; an empty field name skips the focus check.
        const struct
        {
            int tab;
            const char* control;
            const char* title;
            const char* profile;
            int page;
            const char* focused;
        } cases[] = {
            {2, "btTSPrintOpt", "Tariffs sections - Printing options", "Tariffs_Sections", 0, ""},
            {2, "btDAPrintOpt", "Proforma D/A - Printing options", "Proforma", 0, ""},
            {1, "lblTITLE", "Proforma D/A - Printing options", "Proforma", 1, "headerText"},
            {1, "bbtDATitle", "Proforma D/A - Printing options", "Proforma", 1, "headerText"},
            {1, "lblPageNo", "Proforma D/A - Printing options", "", 2, "pageNumberText"},
            {1, "bbtDAPageNo", "Proforma D/A - Printing options", "", 2, "pageNumberText"},
        };
        // The window is shown so that the dialogs it opens are modal over it and have a focus
        // widget.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (const auto& c : cases) {
            QString title, profile, focused;
            // Starts at -1, so a dialog that never opened fails the page comparison.
            int page = -1;
            answerDialog<PrintOptionsDialog>(&w, [&](PrintOptionsDialog& dialog) {
                title = dialog.windowTitle();
                profile = dialog.findChild<QComboBox*>(s("profiles"))->currentText();
                page = dialog.findChild<QTabWidget*>()->currentIndex();
                focused = dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString();
                dialog.reject();
            });
            w.pcSettings()->setCurrentIndex(c.tab);
            QTest::mouseClick(w.findChild<QWidget*>(QString::fromLatin1(c.control)), Qt::LeftButton);
            QCOMPARE(title, QString::fromLatin1(c.title));
            QCOMPARE(profile, QString::fromLatin1(c.profile));
            QCOMPARE(page, c.page);
            if (*c.focused)
                QCOMPARE(focused, QString::fromLatin1(c.focused));
        }
        w.reject();
    }

    // The tariffs file buttons work on the tariffs window: another default file is opened at once (changes
    // that could not be saved are offered first), "Save As" gives the tariffs a new name; "Reset columns
    // widths" reaches the tariffs window's grids and the stored widths.
    void tariffsFileButtonsAndColumnReset()
    {
        Program p;
        TFmSettings& w = p.settings();
        tariffs::TariffsBook& book = p.tariffs().book();
        const QString other = p.data.filePath(s("Other.trf"));
        // A second tariffs file, copied from the default so that it can be loaded.
        QVERIFY(QFile::copy(p.data.filePath(s("Default.trf")), other));

        // An unsaved change makes the switch ask the save question first.
        book.setSubjectName(s("Sulina")); // a change not yet saved
        // One file answer and one prompt answer are queued; "No" drops the unsaved change.
        p.files.addAnswer(other);
        p.prompt.addAnswer(s("No"));
        child<QPushButton>(&w, "btGetTariffsPath")->click();
        QCOMPARE(p.files.log().back().title, s("Choose the file for current tariffs"));
        QCOMPARE(p.files.log().back().filter, s("Tariffs files (*.trf);;Any file (*)"));
        QCOMPARE(p.files.log().back().startPath, p.data.filePath(s("Default.trf")));
        QCOMPARE(p.prompt.messageTexts(), QStringList{tariffs::TariffsBook::saveQuestion()});
        QCOMPARE(child<QLineEdit>(&w, "efTariffsPath")->text(), other);
        QCOMPARE(book.CurrentTariffsPath(), other);
        QCOMPARE(p.tariffs().windowTitle(), s("Tariffs sections - Other.trf"));
        QCOMPARE(p.windows->FmMain()->tariffsPath(), other);
        // The subject comes from the loaded file, not from the dropped "Sulina".
        QCOMPARE(book.subjectName(), s("Constantza"));

        const QString saved = p.data.filePath(s("Saved.trf"));
        p.files.addAnswer(saved);
        child<QPushButton>(&w, "btTariffsSaveAs")->click();
        // The Save As dialog is a save dialog with the default suffix "trf".
        QCOMPARE(p.files.log().back().mode, TFmSettings::FileRequest::Mode::Save);
        QCOMPARE(p.files.log().back().defaultSuffix, s("trf"));
        QVERIFY(QFileInfo::exists(saved));
        QCOMPARE(book.CurrentTariffsPath(), saved);
        QCOMPARE(p.tariffs().windowTitle(), s("Tariffs sections - Saved.trf"));
        QCOMPARE(p.windows->FmMain()->tariffsPath(), saved);

        // Cancelled dialogs change nothing.
        child<QPushButton>(&w, "btGetTariffsPath")->click();
        child<QPushButton>(&w, "btTariffsSaveAs")->click();
        QCOMPARE(book.CurrentTariffsPath(), saved);

        QTableView* view = p.tariffs().gridView(0);
        // A user width of 300 on column 1 of the first grid.
        view->setColumnWidth(1, 300);
        const auto storedWidth = [] {
            return QSettings().value(s("1.00/Columns/Tariffs/Values/xsgPortAccessColumn1Width")).toString();
        };
        // While the save-widths option keeps its default state, Reset leaves the user's 300; after
        // the option is toggled, Reset sets 53 in the grid and in the store.
        child<QPushButton>(&w, "btResetColWidths")->click(); // the user's widths are kept
        QCOMPARE(view->columnWidth(1), 300);
        QCOMPARE(storedWidth(), s("300"));
        child<QCheckBox>(&w, "cbfSaveColWidths")->click();
        child<QPushButton>(&w, "btResetColWidths")->click();
        QCOMPARE(view->columnWidth(1), 53);
        QCOMPARE(storedWidth(), s("53"));
    }

    // A logo is chosen with the picture dialog; a file that holds no picture is refused; a cancelled dialog
    // changes nothing.
    void logoIsChosenOnlyAsAPicture()
    {
        Program p;
        TFmSettings& w = p.settings();
        // Turns logo printing on so the logo's button is enabled.
        child<QCheckBox>(&w, "cbfTSPrintLogo")->click();
        const QString picture = p.data.filePath(s("logo.png"));
        // A 20×10 red picture; the red centre pixel checked below shows that the preview shows
        // this file.
        QImage logo(20, 10, QImage::Format_RGB32);
        logo.fill(Qt::red);
        QVERIFY(logo.save(picture));
        const QString text = p.data.filePath(s("notes.txt"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("not a picture") > 0);
        file.close();

        // The picture answers the first click and the text file the second; the third click has no
        // answer, so its dialog counts as cancelled.
        p.files.addAnswer(picture);
        p.files.addAnswer(text);
        child<QPushButton>(&w, "btGetTSLogo")->click();
        QCOMPARE(p.files.log().back().title, s("Choose a logo image for printing"));
        QVERIFY(p.files.log().back().filter.contains(s("*.png")));
        QCOMPARE(p.model().text(s("efTSLogoPath")), picture);
        QCOMPARE(child<QLineEdit>(&w, "efTSLogoPath")->text(), picture);
        const QImage shown = child<QLabel>(&w, "imgTSLogo")->pixmap().toImage();
        QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::red));

        child<QPushButton>(&w, "btGetTSLogo")->click();
        // The second dialog starts at the current logo.
        QCOMPARE(p.files.log().back().startPath, picture);
        QVERIFY(
            p.prompt.messageTexts().last().startsWith(s("The file holds no picture that can be printed")));
        // The refused file leaves the stored path as it was.
        QCOMPARE(p.model().text(s("efTSLogoPath")), picture);

        child<QPushButton>(&w, "btGetTSLogo")->click();
        QCOMPARE(p.model().text(s("efTSLogoPath")), picture);
        // The tariffs window's print settings follow the choice: logo printing on and a 20×10
        // logo.
        QVERIFY(p.tariffs().printSettings().printLogo);
        QCOMPARE(p.tariffs().printSettings().logo.size(), QSize(20, 10));
    }

    // The name list buttons forget the names, here and in the store.
    void nameListsAreForgotten()
    {
        Program p;
        inSettingsWindow(p, [&](TFmSettings& w) {
            typeText(child<QComboBox>(&w, "cbxCrtWorkpt")->lineEdit(), s("Delta Agency"));
            w.btOK()->click();
        });
        // The confirmed agency name is kept in the store's list, with an item count of 1.
        QCOMPARE(QSettings().value(s("1.00/MRU/CrtWorkpt/cbxCrtWorkpt/ItemCount")).toString(), s("1"));
        TFmSettings& w = p.settings();
        QCOMPARE(child<QComboBox>(&w, "cbxCrtWorkpt")->count(), 1);
        // The button clears the list in the window, in the model and in the store.
        child<QPushButton>(&w, "btCrtWorkptNoReg")->click();
        QCOMPARE(child<QComboBox>(&w, "cbxCrtWorkpt")->count(), 0);
        QCOMPARE(child<QComboBox>(&w, "cbxCrtWorkpt")->currentText(), QString());
        QCOMPARE(QSettings().value(s("1.00/MRU/CrtWorkpt/cbxCrtWorkpt/ItemCount")).toString(), s("0"));
        QVERIFY(p.model().nameList(s("cbxCrtWorkpt")).selectedItem().isEmpty());
    }

    // With TARVEX_SETTINGS_SHOTS naming a folder: a picture of each tab at the window's default size, to be
    // looked at (run under Xvfb with "-platform xcb").
    void screenshots()
    {
        const QString shots = qEnvironmentVariable("TARVEX_SETTINGS_SHOTS");
        // The test is skipped unless the variable names a folder for the pictures.
        if (shots.isEmpty())
            QSKIP("TARVEX_SETTINGS_SHOTS is not set");
        Program p;
        TFmSettings& w = p.settings();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (int tab = 0; tab < w.pcSettings()->count(); ++tab) {
            w.pcSettings()->setCurrentIndex(tab);
            // Waits for the tab to finish layout and painting before it is grabbed.
            QVERIFY(tarvex::test::settled(w));
            QVERIFY(w.grab().save(shots + QStringLiteral("/settings-tab%1.png").arg(tab + 1)));
        }
        // The sections part of the proforma content with its options, at the default and smallest size.
        w.pcSettings()->setCurrentWidget(w.proformaTab());
        QTest::mouseClick(w.proformaTab()->findChild<QWidget*>(QStringLiteral("bbtDASect")), Qt::LeftButton);
        QVERIFY(tarvex::test::settled(w));
        QVERIFY(w.grab().save(shots + QStringLiteral("/settings-proforma-sections.png")));
        // resize() does not go below the window's minimum size, so 40×40 gives the smallest size
        // allowed.
        w.resize(40, 40);
        QVERIFY(tarvex::test::settled(w));
        QVERIFY(w.grab().save(shots + QStringLiteral("/settings-proforma-sections-smallest.png")));
        w.reject();
    }
};

// The test's entry point, built with the program's GUI test main.
TARVEX_GUI_TEST_MAIN(SettingsWindowTest)
#include "SettingsWindowTest.moc"
