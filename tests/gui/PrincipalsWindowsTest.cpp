#include "GuiTestMain.h"
#include "ProgramFixture.h"
#include "WizardFixture.h"

#include "HistoryFixture.h"
#include "app/AppWindows.h"
#include "app/TFmMain.h"
#include "editor/TFmExprParser.h"
#include "history/HistoryListModel.h"
#include "history/TFmHistory.h"
#include "principals/PrincipalDirectory.h"
#include "principals/TFmPrincipalSettings.h"
#include "principals/TFmPrincipals.h"
#include "print/ProformaPrinter.h"
#include "wizard/TSectionPage.h"
#include "wizard/TTotalsPage.h"
#include "wizard/TVesselPage.h"
#include "wizard/WizardProforma.h"

#include "TestText.h"
#include "common/ScriptedPrompt.h"
#include "history/HistoryStore.h"
#include "history/PrincipalStore.h"
#include "principals/PrincipalSettings.h"
#include "principals/PrincipalTsv.h"
#include "settings/SettingsModel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTimeZone>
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
           history::PrincipalStore(store).import(read, replace).ok();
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

// The letter after a caption's "&" ("&&" is an ampersand), upper case; null without one.
QChar mnemonicOf(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return caption.at(i + 1).toUpper();
    }
    return {};
}

// The captions a window shows now (buttons, labels of a control, tabs), by their mnemonic letter.
QMap<QChar, QStringList> mnemonicsOf(QWidget& window)
{
    QMap<QChar, QStringList> by;
    const auto add = [&by](const QString& caption) {
        if (const QChar letter = mnemonicOf(caption); !letter.isNull())
            by[letter] << caption;
    };
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->isVisibleTo(&window))
            add(button->text());
    }
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->isVisibleTo(&window) && label->buddy())
            add(label->text());
    }
    for (QTabBar* tabs : window.findChildren<QTabBar*>()) {
        for (int i = 0; tabs->isVisibleTo(&window) && i < tabs->count(); ++i)
            add(tabs->tabText(i));
    }
    return by;
}

// "F: Issued &from - to | Request for &funds" for each letter two captions share.
QString sharedMnemonics(QWidget& window)
{
    QStringList shared;
    const QMap<QChar, QStringList> by = mnemonicsOf(window);
    for (auto it = by.cbegin(); it != by.cend(); ++it) {
        if (it.value().size() > 1)
            shared << QString(it.key()) + QStringLiteral(": ") + it.value().join(QStringLiteral(" | "));
    }
    return shared.join(QLatin1Char('\n'));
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

    // The pictures of the principals' windows for the eye, each at its default and at its smallest size:
    // `prefix` and the name in TARVEX_PRINCIPAL_SHOTS. On a display with a window manager (-platform xcb)
    // the window is taken with its frame (ImageMagick's import), else grabbed.
    void picture(QWidget& window, const QString& name)
    {
        window.show();
        window.raise();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(400); // the window manager's frame and the first paint
        const QString path = shots + QLatin1Char('/') + name + s(".png");
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            QCOMPARE(QProcess::execute(s("import"),
                                       {s("-window"), QString::number(window.winId()), s("-frame"), path}),
                     0);
        else
            QVERIFY(window.grab().save(path));
    }
    void bothSizes(QWidget& window, const QString& name)
    {
        picture(window, name + s("-default"));
        const QSize size = window.size();
        window.resize(40, 40);
        QTest::qWait(300);
        picture(window, name + s("-smallest"));
        window.resize(size);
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
        QVERIFY2(printed.filter(s("7312.50 Euro *")).size() + printed.filter(s("7,312.50 Euro *")).size() ==
                     1,
                 qPrintable(printed.join(s("\n"))));
        QVERIFY(printed.contains(s("* agreed rate")));

        // The mail program got the proforma and its fund request, both written.
        QFile recorded(record);
        QVERIFY(recorded.open(QIODevice::ReadOnly));
        const QStringList arguments =
            QString::fromUtf8(recorded.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(arguments.value(0), s("--subject"));
        QVERIFY2(arguments.value(1).contains(s("Aegean Star")), qPrintable(arguments.join(s("|"))));
        QCOMPARE(arguments.count(s("--attach")), 2);
        const QStringList files = arguments.filter(s(".pdf"));
        QCOMPARE(files.size(), 2);
        for (const QString& file : files)
            QVERIFY2(QFile::exists(file), qPrintable(file));
        QVERIFY(files.at(1).endsWith(s(" - request for funds.pdf")));
        QVERIFY2(p.prompt.messageTexts().filter(s("mail")).isEmpty(),
                 qPrintable(p.prompt.messageTexts().join(s("\n"))));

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
        p.files.addAnswer(exported);
        window.btExportClick();
        QVERIFY(QFile::exists(exported));
        const QString bad = p.data.filePath(s("bad.tsv"));
        {
            QFile file(bad);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("Principal\tValid\tScope\tKind\tValue\tRemark\nNew Co\t\tPA10\tpercnt\t-1\t\n");
        }
        p.files.addAnswer(bad);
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
        QCOMPARE(principals::PrincipalSettings(settings).text(s("Beneficiary")),
                 s("Brantok Shipping Agency SRL"));
        shoot(dialog, "principals-settings.png");
    }

    // Pictures only: the Principals window, its settings, the wizard with a principal, the print preview of
    // a proforma with agreed lines (and the cost breakdown chart on its last page), the fund request's
    // preview and its PDF as mailed.
    void pictures()
    {
        if (shots.isEmpty())
            QSKIP("TARVEX_PRINCIPAL_SHOTS names no folder");
        const QString prefix = qEnvironmentVariable("TARVEX_PRINCIPAL_SHOTS_PREFIX");
        Program p;
        QVERIFY(importAgreement(p, Agreement));
        {
            QSettings settings;
            principals::PrincipalSettings values(settings);
            values.setText(s("Beneficiary"), s("Brantok Shipping Agency SRL"));
            values.setText(s("Bank"), s("Banca Transilvania, Constanta branch"));
            values.setText(s("Account"), s("RO49 BTRL 0130 1202 A123 45XX"));
            values.setText(s("Swift"), s("BTRLRO22"));
            values.setText(s("Reference"), s("PDA <<ID>> <<VESSEL_NAME>> / <<PRINCIPAL>>"));
        }
        TFmPrincipals& window = *p.windows.FmPrincipals();
        QVERIFY(window.reload());
        window.lstPrincipals()->setCurrentRow(1);
        bothSizes(window, prefix + s("principals-window"));
        window.hide();
        {
            QSettings settings;
            TFmPrincipalSettings dialog(settings, p.windows.FmMain());
            bothSizes(dialog, prefix + s("principal-settings"));
        }

        p.windows.settingsModel()->setValue(s("cbfPrintChart"), true);
        const auto previewPictures = [&](ProformaPrinter& printer, QWidget* parent, const QString& name,
                                         bool lastPage) {
            std::unique_ptr<QPrintPreviewDialog> dialog = printer.layer().createPreview(parent);
            dialog->setWindowState(dialog->windowState() | Qt::WindowMaximized);
            picture(*dialog, name + s("-default"));
            if (lastPage) {
                auto* view = dialog->findChild<QPrintPreviewWidget*>();
                view->setCurrentPage(view->pageCount());
                picture(*dialog, name + s("-last-page"));
                view->setCurrentPage(1);
            }
            dialog->setWindowState(Qt::WindowNoState);
            dialog->resize(40, 40);
            QTest::qWait(300);
            picture(*dialog, name + s("-smallest"));
            dialog->hide();
        };
        p.proforma().showPreview = [&](ProformaPrinter& printer, QWidget* parent) {
            previewPictures(printer, parent, prefix + s("proforma-preview"), true);
            return 1;
        };
        const QString record = p.data.filePath(s("mail-arguments.txt"));
        QVERIFY(!standInMailProgram(p.data.path(), record).isEmpty());
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", p.data.path().toUtf8() + ':' + path);
        calculateDA(p, [&] {
            TFmCallWzd& w = p.wizard();
            typeCall(w, sampleVessels().at(0));
            TVesselPage* page = w.vesselPage();
            page->cbxPrincipal()->setEditText(s("Nordic Bulk"));
            Q_EMIT page->cbxPrincipal()->lineEdit()->editingFinished();
            bothSizes(w, prefix + s("wizard-principal"));
            walkToTotals(w);
            picture(w, prefix + s("wizard-totals-principal"));
            w.btDebrief()->click();
            w.totalsPage()->cbfMailFunds()->setChecked(true);
            w.totalsPage()->btSendMail()->click();
        });
        qputenv("PATH", path);

        TFmHistory& h = *p.windows.FmHistory();
        QVERIFY(h.reload());
        h.grdIssued()->selectRow(0);
        p.proforma().showPreview = [&](ProformaPrinter& printer, QWidget* parent) {
            previewPictures(printer, parent, prefix + s("fund-request-preview"), false);
            return 0;
        };
        h.btFunds()->click();

        // The PDFs as they went to the mail program.
        QFile recorded(record);
        QVERIFY(recorded.open(QIODevice::ReadOnly));
        const QStringList files =
            QString::fromUtf8(recorded.readAll()).split(QLatin1Char('\n')).filter(s(".pdf"));
        QCOMPARE(files.size(), 2);
        QCOMPARE(
            QProcess::execute(s("pdftoppm"), {s("-r"), s("80"), s("-png"), s("-singlefile"), files.at(1),
                                              shots + QLatin1Char('/') + prefix + s("fund-request-pdf")}),
            0);
        QCOMPARE(QProcess::execute(s("pdftoppm"),
                                   {s("-r"), s("80"), s("-png"), s("-f"), s("1"), s("-singlefile"),
                                    files.at(0), shots + QLatin1Char('/') + prefix + s("proforma-pdf")}),
                 0);
    }

    // Every command of the principals' windows reachable: the main window's menu item and button, each
    // window's captions by a letter of their own, buttons enabled only when they have something to act on,
    // and a changed principal never left without asking.
    void everyCommandIsWired()
    {
        Program p;
        TFmMain& main = *p.windows.FmMain();
        QAction* menuItem = main.findChild<QAction*>(s("mopPrincipals"));
        QVERIFY(menuItem && menuItem->isEnabled());
        QVERIFY(!menuItem->associatedObjects().isEmpty()); // in a menu

        // No principal yet: only adding and importing make sense.
        TFmPrincipals& window = *p.windows.FmPrincipals();
        QVERIFY(window.reload());
        QCOMPARE(window.lstPrincipals()->count(), 0);
        QVERIFY(!window.btRename()->isEnabled());
        QVERIFY(!window.btDelete()->isEnabled());
        QVERIFY(!window.btExport()->isEnabled());
        QVERIFY(!window.btAddRule()->isEnabled());
        QVERIFY(!window.btDeleteRule()->isEnabled());
        QVERIFY(importAgreement(p, Agreement));
        QVERIFY(window.reload());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY2(sharedMnemonics(window).isEmpty(), qPrintable(sharedMnemonics(window)));
        window.lstPrincipals()->setCurrentRow(1);
        QVERIFY(window.btRename()->isEnabled());
        QVERIFY(window.btDelete()->isEnabled());
        QVERIFY(window.btExport()->isEnabled());
        QVERIFY(window.btAddRule()->isEnabled());
        window.xsgRules()->setCurrentCell(-1, -1);
        QVERIFY(!window.btDeleteRule()->isEnabled()); // no rule chosen
        window.xsgRules()->setCurrentCell(0, 1);
        QVERIFY(window.btDeleteRule()->isEnabled());

        // A changed principal: leaving it asks; Cancel stays with the change, Yes saves it, No drops it.
        int pa10 = -1;
        for (int row = 0; row < window.xsgRules()->rowCount(); ++row) {
            if (window.xsgRules()->item(row, 1)->text() == s("PA10"))
                pa10 = row;
        }
        QVERIFY(pa10 >= 0);
        window.xsgRules()->item(pa10, 3)->setText(s("-12"));
        QVERIFY(window.isModified());
        p.prompt.addAnswer(s("Cancel"));
        window.lstPrincipals()->setCurrentRow(0);
        QCOMPARE(window.lstPrincipals()->currentItem()->text(), s("Nordic Bulk"));
        QCOMPARE(window.xsgRules()->item(pa10, 3)->text(), s("-12"));
        QVERIFY(p.prompt.messageTexts().last().startsWith(s("Save the changes to Nordic Bulk?")));
        p.prompt.addAnswer(s("Yes"));
        window.lstPrincipals()->setCurrentRow(0);
        QCOMPARE(window.lstPrincipals()->currentItem()->text(), s("Aegean Lines"));
        const QList<principals::AgreedRule> saved = p.windows.principals()->find(s("Nordic Bulk"))->rules;
        QVERIFY(std::any_of(saved.cbegin(), saved.cend(),
                            [](const principals::AgreedRule& rule) { return rule.value == s("-12"); }));
        window.efTerms()->setText(s("30 days"));
        Q_EMIT window.efTerms()->textEdited(s("30 days"));
        p.prompt.addAnswer(s("No"));
        window.reject();
        QVERIFY(!window.isVisible());
        QVERIFY(p.windows.principals()->find(s("Aegean Lines"))->terms.isEmpty());

        // The settings for principals: a letter a caption, each caption on its control.
        QSettings settings;
        TFmPrincipalSettings dialog(settings);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY2(sharedMnemonics(dialog).isEmpty(), qPrintable(sharedMnemonics(dialog)));
        for (QLabel* label : dialog.findChildren<QLabel*>())
            QVERIFY2(label->buddy(), qPrintable(label->text()));
        dialog.reject();

        // The History window: "Request for funds" and "Send by e-mail" act on the proforma chosen.
        {
            history::HistoryStore store;
            QVERIFY(store.open(history::HistoryConnection::fromSettings(QSettings(), p.data.path())).ok());
            history::IssuedProforma issued = history::test::sampleIssued(
                s("Aegean Star"), s("ana"), QDateTime(QDate(2026, 4, 6), QTime(10, 0), QTimeZone::utc()));
            QVERIFY(store.record(issued).ok());
        }
        TFmHistory& h = *p.windows.FmHistory();
        QVERIFY(h.reload());
        h.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h));
        QVERIFY2(sharedMnemonics(h).isEmpty(), qPrintable(sharedMnemonics(h)));
        h.grdIssued()->clearSelection();
        QVERIFY(!h.btFunds()->isEnabled());
        QVERIFY(!h.btSendMail()->isEnabled());
        h.grdIssued()->selectRow(0);
        QVERIFY(h.btFunds()->isEnabled());
        QVERIFY(h.btSendMail()->isEnabled());
        // The request's preview is headed by its own title, not the proforma's.
        QString header;
        QStringList requested;
        p.proforma().showPreview = [&](ProformaPrinter& printer, QWidget*) {
            header = printer.layer().options().headerText;
            requested = printer.layer().lines();
            return 0;
        };
        h.btFunds()->click();
        QVERIFY2(requested.contains(s("Vessel: Aegean Star")), qPrintable(requested.join(s("\n"))));
        QCOMPARE(header, s("Request for funds"));
        h.close();

        // The wizard's "Principal": its rules change the lines at once, the check window names the rule
        // of each agreed line. The totals page: "Send by e-mail" and its check box by letters no other
        // caption of the wizard has.
        QString pa10Remark;
        QStringList checked;
        p.onCheckWindow = [&](TFmExprParser& check) {
            QTableWidget* values = check.xsgValues();
            for (int row = 0; row < values->rowCount(); ++row) {
                const QString code = values->item(row, 1) ? values->item(row, 1)->text() : QString();
                const QString remark = values->item(row, 4) ? values->item(row, 4)->text() : QString();
                checked << code + QLatin1Char('=') + remark;
                if (code == s("PA10"))
                    pa10Remark = remark;
            }
        };
        calculateDA(p, [&] {
            TFmCallWzd& w = p.wizard();
            typeCall(w, sampleVessels().at(0));
            w.btNextClick();
            const double plain = w.sectionPage(calc::section::PortAccess)->totLbl()->text().toDouble();
            w.btStartPage()->click();
            TVesselPage* page = w.vesselPage();
            page->cbxPrincipal()->setEditText(s("Nordic Bulk"));
            Q_EMIT page->cbxPrincipal()->lineEdit()->editingFinished();
            w.btNextClick();
            // PA10 8125.00 less 12 % (as saved above): 975.00 off the page's subtotal.
            QCOMPARE(w.sectionPage(calc::section::PortAccess)->totLbl()->text().toDouble(), plain - 975.00);
            w.btDebrief()->click();
            walkToTotals(w);
            const QMap<QChar, QStringList> by = mnemonicsOf(w);
            for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
                     w.totalsPage()->btSendMail(), w.totalsPage()->cbfMailFunds()}) {
                const QChar letter = mnemonicOf(button->text());
                QVERIFY2(!letter.isNull(), qPrintable(button->text()));
                QCOMPARE(by.value(letter), QStringList{button->text()});
                QVERIFY(button->isEnabled());
            }
        });
        QVERIFY2(pa10Remark.contains(s("agreed: PA10 percent -12, tariff 8125.00")),
                 qPrintable(checked.join(s(" | "))));
    }
};

TARVEX_GUI_TEST_MAIN(PrincipalsWindowsTest)
#include "PrincipalsWindowsTest.moc"
