#include "GuiTestMain.h"
#include "ProgramFixture.h"
#include "WizardFixture.h"

#include "AppWindows.h"
#include "TFmMain.h"
#include "TTotalsPage.h"
#include "TVesselPage.h"
#include "WizardProforma.h"
#include "history/HistoryListModel.h"
#include "history/TFmHistory.h"
#include "principals/PrincipalDirectory.h"
#include "principals/TFmPrincipalSettings.h"
#include "principals/TFmPrincipals.h"
#include "print/ProformaPrinter.h"

#include "TestText.h"
#include "common/ScriptedPrompt.h"
#include "history/HistoryStore.h"
#include "history/PrincipalStore.h"
#include "principals/PrincipalSettings.h"
#include "principals/PrincipalTsv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

using namespace tarvex;
using namespace tarvex::gui;
using namespace tarvex::gui::test;

namespace {

using tarvex::testtext::s;

// For the Aegean Star: port dues 8125.00 less 10 %, pilotage less 5 %, the pilot launch at 75.00.
const char* const Agreement = "Principal\tValid\tScope\tKind\tValue\tRemark\n"
                              "Nordic Bulk\t\t\tprefunding\t80\t\n"
                              "Nordic Bulk\t\tPA10\tpercent\t-10\tport dues\n"
                              "Nordic Bulk\t\tPilotage\tpercent\t-5\t\n"
                              "Nordic Bulk\t\tP16\tamount\t75\tlaunch\n"
                              "Aegean Lines\t\t*\tpercent\t-2\t\n";

bool importAgreement(const Program& p, const char* text, bool replace = false)
{
    history::HistoryStore store;
    if (!store.open(history::HistoryConnection::fromSettings(QSettings(), p.data.path())))
        return false;
    std::vector<principals::ImportedPrincipal> read;
    QString error;
    return principals::PrincipalTsv::read(QString::fromUtf8(text), &read, &error) &&
           history::PrincipalStore(store).import(read, replace).ok;
}

// A stand-in for xdg-email on the PATH: it writes its arguments, one a line, into `record`.
QString standInMailProgram(const QString& folder, const QString& record)
{
    const QString program = folder + s("/xdg-email");
    QFile file(program);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record.toUtf8() + "'\n"));
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return program;
}

} // namespace

class PrincipalsWindowsTest final : public QObject
{
    Q_OBJECT

private:
    // Where screenshots go when TARVEX_PRINCIPAL_SHOTS names a folder.
    const QString shots = qEnvironmentVariable("TARVEX_PRINCIPAL_SHOTS");
    void shoot(QWidget& window, const char* name)
    {
        if (shots.isEmpty())
            return;
        const bool shown = window.isVisible();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(200);
        QVERIFY(window.grab().save(shots + QLatin1Char('/') + s(name)));
        if (!shown)
            window.hide();
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!defaultTariffsBuilt())
            QSKIP("the default tariffs are not built");
    }

    // A principal chosen on the wizard's first page: the totals page and the print preview show the agreed
    // lines; "Send by e-mail" hands the PDF and the fund request to the mail program and records the
    // proforma; after the agreement changed, the history opens it exactly as issued.
    void agreedRatesThroughTheWizardAndTheHistory()
    {
        Program p;
        QVERIFY(importAgreement(p, Agreement));
        QStringList previewed;
        p.proforma().showPreview = [&](ProformaPrinter& printer, QWidget*) {
            previewed = printer.layer().lines();
            return 1;
        };
        const QString record = p.data.filePath(s("mail-arguments.txt"));
        QVERIFY(!standInMailProgram(p.data.path(), record).isEmpty());
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", p.data.path().toUtf8() + ':' + path);

        QString plainTotal;
        QString agreedTotal;
        QStringList printed;
        calculateDA(p, [&] {
            TFmCallWzd& w = p.wizard();
            TVesselPage* page = w.vesselPage();
            QCOMPARE(page->cbxPrincipal()->count(), 2); // the stored principals, by name
            QCOMPARE(page->cbxPrincipal()->itemText(0), s("Aegean Lines"));
            typeCall(w, sampleVessels().at(0));
            walkToTotals(w);
            plainTotal = w.totalsPage()->efr_GT()->text();
            QVERIFY(!w.totalsPage()->lblPrincipal()->isVisible());
            w.btStartPage()->click();
            // Typed in another letter case: the stored principal applies to every page at once.
            page->cbxPrincipal()->setEditText(s("nordic bulk"));
            Q_EMIT page->cbxPrincipal()->lineEdit()->editingFinished();
            QVERIFY(page->cbxPrincipal()->styleSheet().isEmpty());
            shoot(w, "principals-wizard.png");
            walkToTotals(w);
            agreedTotal = w.totalsPage()->efr_GT()->text();
            QVERIFY(w.totalsPage()->lblPrincipal()->isVisible());
            QVERIFY2(w.totalsPage()->lblPrincipal()->text().startsWith(s("Principal: Nordic Bulk, 5 line")),
                     qPrintable(w.totalsPage()->lblPrincipal()->text()));
            w.btDebrief()->click(); // printed through the preview
            printed = previewed;
            w.totalsPage()->cbfMailFunds()->setChecked(true);
            w.totalsPage()->btSendMail()->click();
        });
        qputenv("PATH", path);
        QVERIFY2(plainTotal != agreedTotal, qPrintable(plainTotal));
        QVERIFY(printed.contains(s("Principal: Nordic Bulk")));
        QVERIFY2(printed.filter(s("7312.50 Euro *")).size() + printed.filter(s("7,312.50 Euro *")).size() == 1,
                 qPrintable(printed.join(s("\n"))));
        QVERIFY(printed.contains(s("* agreed rate")));

        // The mail program got the proforma and its fund request, both written.
        QFile recorded(record);
        QVERIFY(recorded.open(QIODevice::ReadOnly));
        const QStringList arguments = QString::fromUtf8(recorded.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(arguments.value(0), s("--subject"));
        QVERIFY2(arguments.value(1).contains(s("Aegean Star")), qPrintable(arguments.join(s("|"))));
        QCOMPARE(arguments.count(s("--attach")), 2);
        const QStringList files = arguments.filter(s(".pdf"));
        QCOMPARE(files.size(), 2);
        for (const QString& file : files)
            QVERIFY2(QFile::exists(file), qPrintable(file));
        QVERIFY(files.at(1).endsWith(s(" - request for funds.pdf")));
        QVERIFY2(p.prompt.messageTexts().filter(s("mail")).isEmpty(), qPrintable(p.prompt.messageTexts().join(s("\n"))));

        // The agreement changes; the history still opens the proforma as issued.
        QVERIFY(importAgreement(p, "Principal\tValid\tScope\tKind\tValue\tRemark\n"
                                   "Nordic Bulk\t\tPA10\tpercent\t-50\t\n"));
        TFmHistory& h = *p.windows.FmHistory();
        QVERIFY(h.reload());
        QCOMPARE(h.grdIssued()->model()->rowCount(), 1); // printed and mailed: one issue
        h.grdIssued()->selectRow(0);
        previewed.clear();
        h.btOpen()->click();
        QCOMPARE(previewed, printed);
        // Its request for funds: 80 % of the total as issued.
        previewed.clear();
        h.btFunds()->click();
        QVERIFY2(previewed.contains(s("Principal: Nordic Bulk")), qPrintable(previewed.join(s("\n"))));
        QVERIFY(previewed.contains(s("Pre-funding: 80 %")));
        QVERIFY(!previewed.filter(s("Amount to remit: ")).isEmpty());
    }

    // Without a mail program the operator is told where the files are.
    void noMailProgramIsTold()
    {
        Program p;
        QVERIFY(importAgreement(p, Agreement));
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", p.data.path().toUtf8()); // no xdg-email there
        calculateDA(p, [&] {
            TFmCallWzd& w = p.wizard();
            typeCall(w, sampleVessels().at(0));
            walkToTotals(w);
            w.totalsPage()->btSendMail()->click();
        });
        qputenv("PATH", path);
        const QStringList told = p.prompt.messageTexts().filter(s("No mail program answered"));
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.at(0).contains(s("The files are in ")), qPrintable(told.at(0)));
        QCOMPARE(p.windows.principals()->names().size(), 2);
    }

    // The Principals window: listed, a rule whose formula is wrong shown red and refused, a good one saved,
    // a principal added, renamed and deleted (after asking).
    void principalsWindowEditsTheAgreements()
    {
        Program p;
        QVERIFY(importAgreement(p, Agreement));
        TFmPrincipals& window = *p.windows.FmPrincipals();
        QToolButton* button = p.windows.FmMain()->findChild<QToolButton*>(s("sbtPrincipals"));
        QVERIFY(button && button->isEnabled());
        int listed = -1;
        QTimer::singleShot(0, &window, [&] {
            listed = window.lstPrincipals()->count();
            window.accept();
        });
        button->click();
        QCOMPARE(listed, 2);
        window.lstPrincipals()->setCurrentRow(1);
        QCOMPARE(window.xsgRules()->rowCount(), 3);
        QCOMPARE(window.efPrefunding()->text(), s("80"));

        window.btAddRule()->click();
        const int row = window.xsgRules()->rowCount() - 1;
        window.xsgRules()->item(row, 1)->setText(s("PA11"));
        window.xsgRules()->item(row, 2)->setText(s("formula"));
        window.xsgRules()->item(row, 3)->setText(s("0.2*gt+("));
        QVERIFY(!window.xsgRules()->item(row, 3)->toolTip().isEmpty());
        QCOMPARE(window.xsgRules()->item(row, 3)->background().color(), QColor(255, 190, 190));
        shoot(window, "principals-window.png");
        QVERIFY(!window.save());
        QVERIFY(p.prompt.messageTexts().last().startsWith(s("Rule 4 cannot be kept: the formula")));
        window.xsgRules()->item(row, 3)->setText(s("0.2*gt"));
        QCOMPARE(window.xsgRules()->item(row, 3)->background().style(), Qt::NoBrush);
        QVERIFY(window.save());
        QCOMPARE(p.windows.principals()->find(s("Nordic Bulk"))->rules.size(), 4);

        p.prompt.addAnswer(s("Baltic Chartering"));
        window.btAddClick();
        QCOMPARE(window.lstPrincipals()->count(), 3);
        QCOMPARE(window.lstPrincipals()->currentItem()->text(), s("Baltic Chartering"));
        p.prompt.addAnswer(s("Baltic Charterers"));
        window.btRenameClick();
        QVERIFY(p.windows.principals()->find(s("baltic charterers")).has_value());
        p.prompt.addAnswer(s("No"));
        window.btDeleteClick();
        QCOMPARE(window.lstPrincipals()->count(), 3);
        p.prompt.addAnswer(s("Yes"));
        window.btDeleteClick();
        QCOMPARE(window.lstPrincipals()->count(), 2);

        // Export, and an import with a bad line that changes nothing.
        const QString exported = p.data.filePath(s("principals.tsv"));
        window.pickExportFile = [&] { return exported; };
        window.btExportClick();
        QVERIFY(QFile::exists(exported));
        const QString bad = p.data.filePath(s("bad.tsv"));
        {
            QFile file(bad);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("Principal\tValid\tScope\tKind\tValue\tRemark\nNew Co\t\tPA10\tpercnt\t-1\t\n");
        }
        window.pickImportFile = [&] { return bad; };
        window.btImportClick();
        QVERIFY(p.prompt.messageTexts().last().contains(s("line 2: the kind \"percnt\"")));
        QCOMPARE(window.lstPrincipals()->count(), 2);

        // The settings of work for principals.
        QSettings settings;
        TFmPrincipalSettings dialog(settings);
        dialog.efBank(0)->setText(s("Brantok Shipping Agency SRL"));
        dialog.rbfSideBySide()->setChecked(true);
        dialog.store();
        QVERIFY(principals::PrincipalSettings(settings).sideBySide());
        QCOMPARE(principals::PrincipalSettings(settings).text(s("Beneficiary")), s("Brantok Shipping Agency SRL"));
        shoot(dialog, "principals-settings.png");
    }
};

TARVEX_GUI_TEST_MAIN(PrincipalsWindowsTest)
#include "PrincipalsWindowsTest.moc"
