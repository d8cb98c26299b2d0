/*
 * These tests drive the tariff editor dialog through the tariffs window as a user would. They
 * select rows, open the editor by button, by a row-header double-click or by Ctrl+Insert, type
 * into its fields and script pane, then confirm or cancel. Program bundles AppWindows over a
 * temporary data folder with a ScriptedPrompt that answers message boxes from queued answers and
 * logs each message. Because the editor runs modally, withEditor runs each test's steps inside the
 * editor's own loop; the test then checks the grid cells, the book's modified flag and the prompt
 * log. One test also saves the tariffs and runs the command line estimate against the saved file.
 */
#include "CommandRegistry.h"
#include "GuiTestMain.h"
#include "TestEnvironment.h"
#include "app/AppWindows.h"
#include "app/DialogFileChooser.h"
#include "common/ScriptedFileChooser.h"
#include "editor/QsciHeaders.h"
#include "editor/TFmTariffEdit.h"
#include "editor/TTariffRecordPage.h"
#include "editor/TTariffScriptPage.h"
#include "tariffs/TFmTariffs.h"

#include "TestText.h"
#include "common/RegionalSettings.h"
#include "common/ScriptedPrompt.h"
#include "datafile/TXStringGrid.h"
#include "settings/SettingsModel.h"
#include "tariffs/TariffRecordFields.h"
#include "tariffs/TariffsBook.h"
#include "tariffscripts/GridScriptTable.h"
#include "tariffscripts/ScriptRecords.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

using namespace tarvex;
using namespace tarvex::gui;

namespace {

using tarvex::testtext::s;

// The program's windows over a data folder of their own, with the default tariffs of a first start.
struct Program
{
    Program()
    {
        // The windows are created before the tariffs window is shown, since every accessor below
        // dereferences what AppWindows holds.
        windows.create();
        tariffs().show();
    }

    TFmTariffs& tariffs() { return *windows.FmTariffs(); }
    TFmTariffEdit& editor() { return *windows.FmTariffEdit(); }
    TTariffRecordPage& record() { return *editor().recordPage(); }
    TTariffScriptPage& script() { return *editor().scriptPage(); }
    tariffs::TariffsBook& book() { return *windows.tariffsBook(); }
    // A tag is a section's tab index. selectRow passes the same number to pcTariffs, gridView and
    // sectionGrid.
    TXStringGrid& grid(int tag) { return book().sectionGrid(tag); }

    // Makes a row of a section current, as a click on it does.
    void selectRow(int tag, int row)
    {
        tariffs().pcTariffs()->setCurrentIndex(tag);
        // Setting the view's current index on column 1 of the row moves the current row the same
        // way a click does.
        tariffs().gridView(tag)->setCurrentIndex(grid(tag).index(row, 1));
    }
    int rowOf(int tag, const char* code)
    {
        // The scan starts after the fixed title rows and returns -1 when no row has the code.
        // Callers check row > 0 before using the result.
        const int column = grid(tag).FindColumnByTitle(s("Code"));
        for (int r = grid(tag).FixedRows(); r < grid(tag).RowCount(); ++r) {
            if (grid(tag).Cells(column, r) == s(code))
                return r;
        }
        return -1;
    }
    tariffs::TariffRowCells cells(int tag, int row) { return tariffs::readRowCells(grid(tag), row); }
    QString scriptOf(const char* code)
    {
        // The script table wraps the book's script grid, and FindScript returns an empty string
        // when no record has the code. Several tests compare against QString() on that basis.
        tariffscripts::GridScriptTable table(book().xsgScripts());
        return tariffscripts::ScriptRecords(table).FindScript(s(code));
    }

    // With day-month-year order in force, a typed validity such as 31.12.2027 reads as the 31st of
    // December.
    ScopedRegionalSettings regional{tarvex::test::dayMonthYear()};
    QTemporaryDir data;
    ScriptedPrompt prompt;
    // Declared after data and prompt, so both already exist when AppWindows is built from them.
    // Destruction runs in reverse, so windows goes first.
    AppWindows windows{prompt, data.path(), {}};
};

// Runs `open`, which shows the editor modally, and `drive` inside the editor's modal loop as soon as the
// editor is up; the editor is closed as Cancel closes it (without asking) if `drive` left it open.
void withEditor(Program& p, const std::function<void()>& open, const std::function<void()>& drive)
{
    bool driven = false;
    QTimer poll;
    // open() blocks inside the editor's modal loop, and this timer's timeouts are what run the
    // test's steps inside that loop.
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &p.editor(), [&] {
        // Nothing happens until the editor is the active modal widget. The driven flag makes drive
        // run only once, even if another timeout was already queued.
        if (driven || QApplication::activeModalWidget() != &p.editor())
            return;
        driven = true;
        poll.stop();
        p.editor().activateWindow();
        // A failed QVERIFY returns from this lambda, so drive is skipped.
        QVERIFY(QTest::qWaitForWindowActive(&p.editor()));
        drive();
        // done(Rejected) closes the dialog directly, without the question that the Cancel button
        // asks.
        if (p.editor().isVisible())
            p.editor().done(QDialog::Rejected);
    });
    poll.start();
    open();
    // If the editor never became modal, this waits until the QTRY timeout runs out and then fails.
    QTRY_VERIFY(driven);
    QTRY_VERIFY(!p.editor().isVisible());
}

void typeInto(QWidget* w, const QString& text)
{
    // The widget's text is replaced as a user would do it: select all, Delete, then type. Passing
    // an empty text simply clears the field.
    w->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(w))
        line->selectAll();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        memo->selectAll();
    QTest::keyClick(w, Qt::Key_Delete);
    QTest::keyClicks(w, text);
}

// The last line of the output pane, and whether some line starts with `start`.
bool hasLineStarting(const QStringList& lines, const char* start)
{
    // True when any line begins with the text that s gives for start; an empty list gives false.
    return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(s(start)); });
}

// Tab indexes of two sections, used as tags throughout.
constexpr int kPortAccess = 0;
constexpr int kQuay = 1;

} // namespace

// Each slot builds a fresh Program, so rows, scripts and the prompt log start from the default
// tariffs every time.
class TariffEditorTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // "&Edit" opens the current row; each kind of field is changed as a user does; "&OK" writes the row.
    void editsEveryKindOfFieldAndOKWritesTheRow()
    {
        Program p;
        const int row = p.rowOf(kQuay, "Q10");
        // row > 0 rules out both the -1 for a missing code and the title row 0.
        QVERIFY(row > 0);
        p.selectRow(kQuay, row);
        QVERIFY(p.tariffs().btEdit()->isEnabled());
        // The row is captured before editing so its operations text can be compared with what the
        // editor shows.
        const tariffs::TariffRowCells before = p.cells(kQuay, row);
        withEditor(
            p, [&] { p.tariffs().btEdit()->click(); },
            [&] {
                TTariffRecordPage& r = p.record();
                QCOMPARE(p.editor().windowTitle(), s("Tariff - Editor Assistant"));
                QCOMPARE(r.efCodeSect()->text(), s("Q"));
                QCOMPARE(r.efCodeNo()->text(), s("10"));
                QCOMPARE(r.mmOp()->toPlainText(), before.operations);
                QCOMPARE(r.cbxGroupNo()->count(), 26);
                QVERIFY(!r.cbfTugsScen()->isVisibleTo(&r));
                QCOMPARE(p.editor().pcEdit()->currentIndex(), 0);

                // A code another row has is refused.
                typeInto(r.efCodeNo(), s("11"));
                // 11 is already used, because Q11 is another row of the section; 99 is free and
                // clears the red mark and the label.
                QVERIFY(TTariffRecordPage::isRed(r.efCodeNo()));
                QVERIFY(r.lblCodeExists()->isVisibleTo(&r));
                typeInto(r.efCodeNo(), s("99"));
                QVERIFY(!TTariffRecordPage::isRed(r.efCodeNo()));
                QVERIFY(!r.lblCodeExists()->isVisibleTo(&r));

                r.cbfIsRate()->click();
                // Checking the rate box turns the code section from Q into xQR, and that becomes
                // part of the stored code xQR99.
                QCOMPARE(r.efCodeSect()->text(), s("xQR"));
                r.cbfFNP()->click();
                typeInto(r.efValidity(), s("01.01.2027 - 31.12.2027"));
                typeInto(r.mmOp(), s("Quay dues, edited"));
                r.clbVesselType()->setFocus();
                const auto tanker = r.clbVesselType()->findItems(s("Tanker"), Qt::MatchExactly);
                QCOMPARE(tanker.size(), 1);
                r.clbVesselType()->setCurrentItem(tanker.first());
                // Space toggles the check of the current item in the checked list, which marks
                // Tanker.
                QTest::keyClick(r.clbVesselType(), Qt::Key_Space);
                typeInto(r.efTonnRange(), s("GT: 100 - 5000"));
                typeInto(r.efLOARange(), s("0 - 250"));
                typeInto(r.mmTariff(), s("0.5*gt"));
                // The charge base becomes the insertion target when it gets the focus.
                typeInto(r.efChBase(), s("Euro"));
                // With the charge base as the insertion target, Return on a list item appends that
                // item's unit, so Euro becomes Euro/NTU.
                QCOMPARE(r.insertionTarget(), TTariffRecordPage::Target::ChargeBase);
                const auto nt =
                    r.lbfBorrow()->findItems(s("vessel:    Net Tonnage  {NT, NTU}"), Qt::MatchExactly);
                QCOMPARE(nt.size(), 1);
                r.lbfBorrow()->setFocus();
                r.lbfBorrow()->setCurrentItem(nt.first());
                QTest::keyClick(r.lbfBorrow(), Qt::Key_Return);
                QCOMPARE(r.efChBase()->text(), s("Euro/NTU"));
                typeInto(r.efNotLess(), s("150"));
                QVERIFY(!r.hasFillingErrors());
                p.editor().btOK()->click();
            });
        const tariffs::TariffRowCells after = p.cells(kQuay, row);
        QCOMPARE(after.code, s("xQR99"));
        QCOMPARE(after.validity, s("01.01.2027 - 31.12.2027"));
        QCOMPARE(after.operations, s("Quay dues, edited"));
        QVERIFY(after.vesselType.contains(s("Tanker")));
        QCOMPARE(after.tonnage, s("GT: 100 - 5000"));
        QCOMPARE(after.loa, s("0 - 250"));
        QCOMPARE(after.tariff, s("0.5*gt"));
        // The not-less value 150 is stored in the charge base cell after a comma.
        QCOMPARE(after.chargeBase, s("Euro/NTU, 150"));
        // The FNP box ends up as text in the remark.
        QVERIFY(after.remark.contains(s("FNP")));
        QVERIFY(p.book().TariffsModified());
        QVERIFY(p.tariffs().btSave()->isEnabled());
        // Save is enabled after the write, but nothing has been saved yet.
        QVERIFY(p.prompt.log().empty());
    }

    // A double-click on a row's header opens the editor on that row (a double-click on a cell edits it).
    void aDoubleClickOnARowHeaderOpensTheEditor()
    {
        Program p;
        const int row = p.rowOf(kQuay, "Q11");
        p.tariffs().pcTariffs()->setCurrentIndex(kQuay);
        QHeaderView* header = p.tariffs().gridView(kQuay)->verticalHeader();
        // QTRY waits until layout has given the row's header section a height.
        QTRY_VERIFY(header->sectionSize(row) > 0);
        // This aims at the middle of the row's header section, in viewport coordinates.
        const QPoint inRow(header->width() / 2,
                           header->sectionViewportPosition(row) + header->sectionSize(row) / 2);
        QString shown;
        withEditor(
            p, [&] { QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, inRow); },
            [&] { shown = p.record().efCodeSect()->text() + p.record().efCodeNo()->text(); });
        QCOMPARE(shown, s("Q11"));
    }

    // A bad formula is red; "&OK" then asks, Yes goes back, Cancel leaves the row; No writes it anyway.
    void refusesABadFormulaInRedAndCancelLeavesTheRow()
    {
        Program p;
        const int row = p.rowOf(kQuay, "Q10");
        p.selectRow(kQuay, row);
        const QStringList before = p.grid(kQuay).RowCells(row);
        withEditor(
            p, [&] { p.tariffs().btEdit()->click(); },
            [&] {
                TTariffRecordPage& r = p.record();
                typeInto(r.mmTariff(), QString());
                QVERIFY(TTariffRecordPage::isRed(r.mmTariff()));
                QVERIFY(r.panWarning()->isVisibleTo(&r));
                QCOMPARE(r.panWarning()->text(), s("Tariff's value or formula ?"));
                typeInto(r.mmTariff(), s("2GT"));
                QVERIFY(TTariffRecordPage::isRed(r.mmTariff()));
                QVERIFY(!r.panWarning()->isVisibleTo(&r));
                typeInto(r.efTonnRange(), s("500"));
                QVERIFY(TTariffRecordPage::isRed(r.efTonnRange()));
                // The Yes is queued before OK is pressed. It answers the filling-errors question,
                // and Yes keeps the editor open for corrections.
                p.prompt.addAnswer(s("Yes"));
                p.editor().btOK()->click();
                QVERIFY(p.editor().isVisible());
                QCOMPARE(p.prompt.log().size(), size_t(1));
                const UserMessage& asked = p.prompt.log().back().message;
                QCOMPARE(asked.text, TFmTariffEdit::fillingErrorsQuestion());
                QCOMPARE(asked.kind, MessageKind::Warning);
                QCOMPARE(asked.buttons, DialogButtons(DialogButton::Yes | DialogButton::No));
                QCOMPARE(asked.effectiveDefault(), DialogButton::Yes);
                // This answer goes to Cancel's discard question, so the edits are dropped and the
                // row stays as captured.
                p.prompt.addAnswer(s("Yes")); // discard the changes
                p.editor().btCancel()->click();
            });
        QCOMPARE(p.grid(kQuay).RowCells(row), before);
        QVERIFY(!p.book().TariffsModified());

        withEditor(
            p, [&] { p.tariffs().btEdit()->click(); },
            [&] {
                typeInto(p.record().mmTariff(), s("2GT"));
                // With No, the row is written despite the bad formula, which marks the book
                // modified.
                p.prompt.addAnswer(s("No"));
                p.editor().btOK()->click();
            });
        QCOMPARE(p.cells(kQuay, row).tariff, s("2GT"));
        QVERIFY(p.book().TariffsModified());
    }

    // "C&ancel", Esc and closing the window drop a changed record or script only when the user agrees
    // ("&No", the default, keeps the editor open with what was typed); an unchanged one closes at once.
    void cancelAsksBeforeDroppingAChangedRecordOrScript()
    {
        Program p;
        const int row = p.rowOf(kQuay, "Q10");
        p.selectRow(kQuay, row);
        const QStringList before = p.grid(kQuay).RowCells(row);
        const QString question = TFmTariffEdit::discardChangesQuestion();
        withEditor(
            p, [&] { p.tariffs().btEdit()->click(); },
            [&] {
                // Nothing was changed, so Cancel closes at once and the log stays empty.
                p.editor().btCancel()->click();
                QVERIFY(!p.editor().isVisible());
            });
        QVERIFY(p.prompt.log().empty());

        struct Case
        {
            const char* name;
            std::function<void()> change;
            std::function<void()> cancel;
        };
        // Each case pairs one kind of change with one way of leaving. Esc is sent to whichever
        // widget has focus.
        const Case cases[] = {
            {"formula, C&ancel", [&] { typeInto(p.record().mmTariff(), s("0.05*GT")); },
             [&] { p.editor().btCancel()->click(); }},
            {"script, window closed",
             [&] {
                 p.editor().pcEdit()->setCurrentIndex(1);
                 p.script().mmScript()->setFocus();
                 QTest::keyClicks(p.script().mmScript(), s("// a note"));
             },
             [&] { p.editor().close(); }},
            {"description, Esc", [&] { typeInto(p.record().mmOp(), s("Quay dues")); },
             [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
        };
        for (const Case& c : cases) {
            p.prompt.clearLog();
            withEditor(
                p, [&] { p.tariffs().btEdit()->click(); },
                [&] {
                    c.change();
                    // No answers the first leave attempt and keeps the editor open; the queued Yes
                    // then lets the second attempt close it. That gives exactly two logged
                    // questions per case.
                    p.prompt.addAnswer(s("No"));
                    c.cancel();
                    QVERIFY2(p.editor().isVisible(), c.name);
                    QVERIFY2(p.prompt.messageTexts() == QStringList{question}, c.name);
                    QCOMPARE(p.prompt.log().back().message.defaultButton, DialogButton::No);
                    p.prompt.addAnswer(s("Yes"));
                    c.cancel();
                    QVERIFY2(!p.editor().isVisible(), c.name);
                });
            QCOMPARE(p.prompt.log().size(), size_t(2));
            QCOMPARE(p.grid(kQuay).RowCells(row), before);
            // Q10 has no script record, and dropping the typed script must not create one.
            QCOMPARE(p.scriptOf("Q10"), QString());
        }
        QVERIFY(!p.book().TariffsModified());
    }

    // Ctrl+Insert adds a row and opens the editor on it; the row is filled there.
    void insertsARowAndFillsItInTheEditor()
    {
        Program p;
        // Row 1 is the first data row. The inserted row is expected at index 2, right after it.
        p.selectRow(kQuay, 1);
        const int rows = p.grid(kQuay).RowCount();
        QTableView* view = p.tariffs().gridView(kQuay);
        withEditor(
            p, [&] { QTest::keyClick(view, Qt::Key_Insert, Qt::ControlModifier); },
            [&] {
                TTariffRecordPage& r = p.record();
                QCOMPARE(r.efCodeSect()->text(), s("Q"));
                // A new row starts with code number 0 and the settings' currency. The warning
                // shows because the formula is empty.
                QCOMPARE(r.efCodeNo()->text(), s("0"));
                QCOMPARE(r.efChBase()->text(), s("Euro")); // the currency of the settings
                QVERIFY(r.panWarning()->isVisibleTo(&r));
                typeInto(r.efCodeNo(), s("77"));
                typeInto(r.mmOp(), s("Mooring buoy"));
                typeInto(r.mmTariff(), s("120"));
                p.editor().btOK()->click();
            });
        QCOMPARE(p.grid(kQuay).RowCount(), rows + 1);
        const tariffs::TariffRowCells added = p.cells(kQuay, 2);
        QCOMPARE(added.code, s("Q77"));
        QCOMPARE(added.operations, s("Mooring buoy"));
        QCOMPARE(added.tariff, s("120"));
        QCOMPARE(added.chargeBase, s("Euro"));
    }

    // "&New" makes the tariff a script; "&Test the script" shows its output and a compiler error with the
    // caret on its line; after "&OK" and "&Save", the command line's estimate uses the script's result.
    void aScriptTariffRunsInTheNextEstimate()
    {
        Program p;
        const int row = p.rowOf(kPortAccess, "PA10");
        QVERIFY(row > 0);
        p.selectRow(kPortAccess, row);
        withEditor(
            p, [&] { p.tariffs().btEdit()->click(); },
            [&] {
                TTariffRecordPage& r = p.record();
                TTariffScriptPage& sp = p.script();
                QVERIFY(sp.scriptText().isEmpty());
                // Checking scripting sets the tariff text to SCRIPT and switches to the script
                // page. That page holds a 50-line CRLF template named after the code.
                r.cbfScripting()->click();
                QCOMPARE(r.mmTariff()->toPlainText(), s("SCRIPT"));
                QCOMPARE(p.editor().pcEdit()->currentWidget(), &sp);
                QVERIFY(sp.scriptText().startsWith(s("program PA10;\r\n\r\n// Scripting Version: 1.3")));
                QCOMPARE(sp.scriptText().split(s("\r\n")).size(), 50);
                QVERIFY(sp.btCompile()->isEnabled());

                // The caret stands in the main area: what is typed there is the calculation.
                int line = 0, index = 0;
                // The caret already stands on the placeholder line, so the typed text is inserted
                // there.
                sp.mmScript()->getCursorPosition(&line, &index);
                QVERIFY(sp.mmScript()->text(line).contains(s("add your calculations here")));
                QTest::keyClicks(sp.mmScript(), s("res := 12.345; "));
                QVERIFY(sp.testScript());
                // The script's result is printed as the last output line.
                QCOMPARE(sp.outputLines().last(), s("12.345"));

                // A compiler error: the lines of the output pane, the caret on the wrong line.
                sp.mmScript()->setCursorPosition(line, 4);
                QTest::keyClicks(sp.mmScript(), s("res := ; "));
                QVERIFY(!sp.testScript());
                const QStringList out = sp.outputLines();
                QVERIFY(hasLineStarting(out, "Compiler: [Error] ("));
                QCOMPARE(out.last(), s("Script error(s)"));
                int errorLine = -1;
                sp.mmScript()->getCursorPosition(&errorLine, &index);
                QCOMPARE(errorLine, line);
                // Ctrl+Z removes only the last typing, leaving the good statement at the start of
                // the line.
                QTest::keyClick(sp.mmScript(), Qt::Key_Z, Qt::ControlModifier);
                QVERIFY(sp.mmScript()->text(line).startsWith(s("    res := 12.345; //")));
                QVERIFY(sp.testScript());
                p.editor().btOK()->click();
            });
        QCOMPARE(p.cells(kPortAccess, row).tariff, s("SCRIPT"));
        const QString stored = p.scriptOf("PA10");
        QVERIFY(stored.startsWith(s("program PA10;")));
        QVERIFY(stored.contains(s("res := 12.345;")));
        QVERIFY(p.book().TariffsModified());
        // Save writes Default.trf into the data folder; the command line below reads that file.
        p.tariffs().btSave()->click();
        QVERIFY(!p.book().TariffsModified());

        // Danube Pioneer, a general cargo ship of 4460 GT: PA10 is 12.35 (two decimals) per GT.
        const QString call = p.data.filePath(s("call.json"));
        QFile file(call);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"efVesselName": "Danube Pioneer", "vesselType": "G.Cargo <mer>",
            "efCallPeriod": "29.12.2026 - 04.01.2027", "efVesselGT": 4460, "efVesselNT": 2580,
            "efVesselLOA": 99.95, "efVesselBEAM": 16.5, "efVesselHP": 3600})");
        file.close();
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        cli::CliContext context{outStream, errStream};
        // The estimate runs in-process, with output captured in strings. Any error text becomes
        // the failure message.
        const int code = cli::runCli({s("estimate"), s("--tariffs"), p.data.filePath(s("Default.trf")),
                                      s("--call"), call, s("--data-dir"), p.data.path(), s("--json")},
                                     context);
        outStream.flush();
        errStream.flush();
        QVERIFY2(code == 0, qPrintable(err));
        QString fee;
        const QJsonObject report = QJsonDocument::fromJson(out.toUtf8()).object();
        // The search goes through every slot's fees for PA10; if the code appears more than once,
        // the last match wins.
        for (const QJsonValue slot : report.value(s("slots")).toArray()) {
            for (const QJsonValue f : slot.toObject().value(s("fees")).toArray()) {
                if (f.toObject().value(s("code")).toString() == s("PA10"))
                    fee = f.toObject().value(s("fee")).toString();
            }
        }
        // 12.345 at two decimals is 12.35, and 12.35 × 4460 GT = 55081.00.
        QCOMPARE(fee, s("55081.00"));
    }

    // Confirming a script tariff untouched changes nothing; clearing its script box after a change of its
    // code deletes its script record under both codes.
    void theScriptRecordFollowsTheTariff()
    {
        Program p;
        // Port utilities is at tab index 7.
        const int portUtilities = 7;
        const int row = p.rowOf(portUtilities, "PU30");
        p.selectRow(portUtilities, row);
        const QString script = p.scriptOf("PU30");
        withEditor(
            p, [&] { p.tariffs().btEdit()->click(); },
            [&] {
                QVERIFY(p.record().cbfScripting()->isChecked());
                QCOMPARE(p.script().scriptText(), script);
                QVERIFY(!p.script().scriptChanged());
                // Pressing OK on an untouched script tariff leaves rowChanged false, the book
                // unmodified and the script record unchanged.
                p.editor().btOK()->click();
            });
        QVERIFY(!p.editor().rowChanged());
        QVERIFY(!p.book().TariffsModified());
        QCOMPARE(p.scriptOf("PU30"), script);

        withEditor(
            p, [&] { p.tariffs().btEdit()->click(); },
            [&] {
                // Changing the code number renames the program line of the script to PU31.
                typeInto(p.record().efCodeNo(), s("31"));
                QVERIFY(p.script().scriptText().startsWith(s("program PU31;\r\n")));
                // Unchecking scripting empties the tariff box. After OK, no script record is left
                // under either PU30 or PU31.
                p.record().cbfScripting()->click();
                QCOMPARE(p.record().mmTariff()->toPlainText(), QString());
                typeInto(p.record().mmTariff(), s("100"));
                p.editor().btOK()->click();
            });
        QCOMPARE(p.cells(portUtilities, row).code, s("PU31"));
        QCOMPARE(p.scriptOf("PU30"), QString());
        QCOMPARE(p.scriptOf("PU31"), QString());
        QVERIFY(p.book().TariffsModified());
    }

    // Saving a script to a file and loading it back gives the same bytes: Windows-1252, CRLF kept.
    void scriptFilesKeepTheirBytes()
    {
        Program p;
        // The bytes include CRLF line ends and one non-ASCII byte; the copy must match them
        // exactly.
        const QByteArray bytes = "program Q10;\r\nbegin\r\n  writeln('Caf\xe9');\r\nend.\r\n";
        const QString source = p.data.filePath(s("Source.spt"));
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        p.selectRow(kQuay, p.rowOf(kQuay, "Q10"));
        withEditor(
            p, [&] { p.tariffs().btEdit()->click(); },
            [&] {
                TTariffScriptPage& sp = p.script();
                p.editor().pcEdit()->setCurrentWidget(&sp);
                // The list starts with an empty item, and Load stays disabled until a file is
                // chosen. Files are listed by name without the .spt suffix.
                QCOMPARE(sp.cbxScriptFiles()->itemText(0), QString());
                QVERIFY(!sp.btLoad()->isEnabled());
                sp.cbxScriptFiles()->setCurrentIndex(sp.cbxScriptFiles()->findText(s("Source")));
                QVERIFY(sp.btLoad()->isEnabled());
                sp.btLoad()->click();
                QVERIFY(sp.scriptChanged());
                ScriptedFileChooser files;
                // While useFiles lives, the Save As dialog is answered from the queue. The log
                // records the start path, which is named after the row's code.
                const ScopedFileChooser useFiles(files);
                files.addAnswer(p.data.filePath(s("Copy.spt")));
                sp.btSaveAs()->click();
                QCOMPARE(QFileInfo(files.log().back().startPath).fileName(), s("Q10.spt"));
                QCOMPARE(sp.cbxScriptFiles()->currentText(), s("Copy"));
            });
        QFile copy(p.data.filePath(s("Copy.spt")));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), bytes);
    }

    // "&Library" hands the address of the setting to the system: by default the reference page that the
    // build writes with the data files.
    void libraryOpensTheAddressOfTheSetting()
    {
        Program p;
        QList<QUrl> opened;
        // The address is recorded instead of being opened; returning true reports success, so no
        // message is raised.
        p.script().openAddress = [&](const QUrl& url) {
            opened.append(url);
            return true;
        };
        p.script().btLibrary()->click();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().fileName(), s("ScriptReference.html"));
        QVERIFY2(QFileInfo::exists(opened.first().toLocalFile()), qPrintable(opened.first().toString()));
        // The next click uses the changed setting instead of the local reference page.
        p.windows.settingsModel()->setValue(s("efScriptLibURL"), s("https://example.org/scripts"));
        p.script().btLibrary()->click();
        QCOMPARE(opened.last(), QUrl(s("https://example.org/scripts")));
        QVERIFY(p.prompt.log().empty());
    }

    // With the keyboard only: a row inserted and filled, then made a script and tested.
    void aPersonCanDoItWithTheKeyboard()
    {
        Program p;
        // The window must be active for the key clicks below to reach the grid.
        p.tariffs().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&p.tariffs()));
        p.selectRow(kQuay, 1);
        QTableView* view = p.tariffs().gridView(kQuay);
        view->setFocus();
        withEditor(
            p, [&] { QTest::keyClick(view, Qt::Key_Insert, Qt::ControlModifier); },
            [&] {
                TFmTariffEdit& e = p.editor();
                // QTRY waits until the code number field takes the focus after the editor appears.
                QTRY_COMPARE(QApplication::focusWidget(), p.record().efCodeNo());
                QTest::keyClicks(QApplication::focusWidget(), s("88"));
                // Tab walks the fields in their order; the formula is reached and filled.
                for (int k = 0; k < 40 && QApplication::focusWidget() != p.record().mmTariff(); ++k)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                // The Tab loop stops at 40 presses, so an unreachable formula ends in this failure
                // instead of looping forever.
                QCOMPARE(QApplication::focusWidget(), p.record().mmTariff());
                QTest::keyClicks(QApplication::focusWidget(), s("100"));
                // The script box by Tab and Space, then "&Test the script" by its mnemonic.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                // Tab order puts the scripting box right after the formula.
                QCOMPARE(QApplication::focusWidget(), p.record().cbfScripting());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
                // Space checks the box, which switches the editor to the script tab at index 1.
                QCOMPARE(e.pcEdit()->currentIndex(), 1);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
                QTRY_VERIFY(!p.script().outputLines().isEmpty());
                // The unchanged template prints 0.
                QCOMPARE(p.script().outputLines().last(), s("0"));
                // A mnemonic clicks its button after the click animation.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
                // QTRY waits for the delayed click of the OK mnemonic to close the editor.
                QTRY_VERIFY(!e.isVisible());
            });
        const tariffs::TariffRowCells added = p.cells(kQuay, 2);
        QCOMPARE(added.code, s("Q88"));
        QCOMPARE(added.tariff, s("SCRIPT"));
        QVERIFY(p.scriptOf("Q88").startsWith(s("program Q88;")));
    }
};

TARVEX_GUI_TEST_MAIN(TariffEditorTest)
#include "TariffEditorTest.moc"
