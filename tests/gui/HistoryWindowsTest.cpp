#include "GuiTestMain.h"
#include "ProgramFixture.h"
#include "WizardFixture.h"

#include "app/AppWindows.h"
#include "app/TFmMain.h"
#include "history/FinalLinesModel.h"
#include "history/HistoryListModel.h"
#include "history/HistoryRecorder.h"
#include "history/TFmFinalDA.h"
#include "history/TFmHistory.h"
#include "history/TFmHistoryCompare.h"
#include "print/ProformaPrinter.h"
#include "wizard/TTotalsPage.h"
#include "wizard/WizardProforma.h"

#include "TestText.h"
#include "common/ScriptedPrompt.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

using namespace tarvex;
using namespace tarvex::gui;
using namespace tarvex::gui::test;

namespace {

using tarvex::testtext::s;

// Selects the list rows whose vessel column reads `vessel` and whose "issued by" column reads `method`.
void selectRows(TFmHistory& window, const QList<std::pair<QString, QString>>& rows)
{
    QTableView* grid = window.grdIssued();
    grid->clearSelection();
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
        const QString vessel = grid->model()->index(r, HistoryListModel::Vessel).data().toString();
        const QString method = grid->model()->index(r, HistoryListModel::Method).data().toString();
        if (rows.contains({vessel, method}))
            grid->selectionModel()->select(grid->model()->index(r, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

} // namespace

class HistoryWindowsTest final : public QObject
{
    Q_OBJECT

private:
    // Where screenshots go when TARVEX_HISTORY_SHOTS names a folder.
    const QString shots = qEnvironmentVariable("TARVEX_HISTORY_SHOTS");
    void shoot(QWidget& window, const char* name)
    {
        if (shots.isEmpty())
            return;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.grab().save(shots + QLatin1Char('/') + s(name)));
        window.hide();
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!defaultTariffsBuilt())
            QSKIP("the default tariffs are not built");
    }

    // Two calls estimated in the program: the first printed with a second currency, exported at another
    // rate and finished unchanged (the same issue: not recorded again), the second printed. Each is in the
    // history window, opened from the main window; the list filters and sorts; a proforma opens exactly as it
    // was printed; two are compared; the final D/A of the first is entered, imported, saved, closed and its
    // variance report exported.
    void issuedProformasThroughTheWindows()
    {
        Program p;
        QStringList previewed;
        p.proforma().showPreview = [&](ProformaPrinter& printer, QWidget*) {
            previewed = printer.layer().lines();
            return 1;
        };
        QStringList firstPrinted;
        calculateDA(p, [&] {
            TFmCallWzd& w = p.wizard();
            typeCall(w, sampleVessels().at(0));
            walkToTotals(w);
            w.totalsPage()->efSecondCurrency()->setText(s("USD"));
            w.totalsPage()->efSecondRate()->setText(s("1.0875"));
            w.btDebrief()->click();
            firstPrinted = previewed;
            w.totalsPage()->efSecondRate()->setText(s("1.2"));
            w.totalsPage()->btExportAsFormat()->click(); // TXT
            w.totalsPage()->cbfProfileToSave()->setEditText(s("Aegean"));
            w.btFinish()->click();
        });
        QVERIFY(firstPrinted.filter(s("USD)")).size() > 2);
        calculateDA(p, [&] {
            TFmCallWzd& w = p.wizard();
            // The rate of the last call is not carried into the next one.
            QVERIFY(w.totalsPage()->efSecondCurrency()->text().isEmpty());
            QVERIFY(w.totalsPage()->efSecondRate()->text().isEmpty());
            typeCall(w, sampleVessels().at(1));
            walkToTotals(w);
            w.btDebrief()->click();
        });
        QVERIFY2(p.prompt.messageTexts().filter(s("recorded")).isEmpty(),
                 qPrintable(p.prompt.messageTexts().join(s("\n"))));

        // The main window's button opens the window with the three issued proformas, newest first.
        TFmHistory& h = *p.windows.FmHistory();
        QToolButton* button = p.windows.FmMain()->findChild<QToolButton*>(s("sbtHistory"));
        QVERIFY(button && button->isEnabled());
        int listed = -1;
        QTimer::singleShot(0, &h, [&] {
            listed = h.grdIssued()->model()->rowCount();
            h.accept();
        });
        button->click();
        QCOMPARE(listed, 3);
        const QString secondVessel = sampleVessels().at(1).at(0);
        QCOMPARE(h.grdIssued()->model()->index(0, HistoryListModel::Vessel).data().toString(), secondVessel);
        shoot(h, "history-window.png");
        // Printed and exported at another rate, one estimate is recorded twice with one grand total, each
        // with its second currency in the list.
        QSet<QString> firstTotals;
        QSet<QString> seconds;
        for (int r = 0; r < 3; ++r) {
            const QAbstractItemModel* list = h.grdIssued()->model();
            if (list->index(r, HistoryListModel::Vessel).data().toString() != secondVessel) {
                firstTotals.insert(list->index(r, HistoryListModel::GrandTotal).data().toString());
                seconds.insert(
                    list->index(r, HistoryListModel::SecondCurrency).data(Qt::ToolTipRole).toString());
            }
        }
        QCOMPARE(firstTotals.size(), 1);
        QCOMPARE(seconds.size(), 2);
        for (const QString& second : seconds)
            QVERIFY2(second.contains(s(" USD at 1.")), qPrintable(second));

        // Filters by vessel and by text; sorting by the grand total puts the smaller first.
        h.efVessel()->setText(secondVessel.left(4).toLower());
        QCOMPARE(h.grdIssued()->model()->rowCount(), 1);
        h.efVessel()->clear();
        h.efText()->setText(s("USD"));
        QCOMPARE(h.grdIssued()->model()->rowCount(), 2);
        h.efText()->clear();
        h.efOperator()->setText(s("nobody such"));
        QCOMPARE(h.grdIssued()->model()->rowCount(), 0);
        h.efOperator()->clear();
        h.grdIssued()->sortByColumn(HistoryListModel::GrandTotal, Qt::AscendingOrder);
        const auto total = [&h](int row) {
            return h.grdIssued()
                ->model()
                ->index(row, HistoryListModel::GrandTotal)
                .data()
                .toString()
                .toDouble();
        };
        QVERIFY(total(0) <= total(2));

        // Opened as issued: the very lines printed.
        const QString firstVessel = sampleVessels().at(0).at(0);
        selectRows(h, {{firstVessel, s("print")}});
        previewed.clear();
        h.btOpen()->click();
        QCOMPARE(previewed, firstPrinted);

        // Compared: the print and the export of one estimate differ in the rate's line alone (the amounts in
        // the second currency follow from it); two calls differ.
        int changes = -1;
        h.showDialog = [&](QDialog& dialog) {
            auto& compare = dynamic_cast<TFmHistoryCompare&>(dialog);
            changes = compare.leftChanges() + compare.rightChanges();
            if (compare.leftChanges() > 0)
                shoot(compare, "history-compare.png");
        };
        selectRows(h, {{firstVessel, s("print")}, {firstVessel, s("export")}});
        QVERIFY(h.btCompare()->isEnabled());
        h.btCompare()->click();
        QCOMPARE(changes, 2);
        selectRows(h, {{firstVessel, s("print")}, {secondVessel, s("print")}});
        h.btCompare()->click();
        QVERIFY(changes > 0);

        // The final D/A: one amount typed, invoice lines imported (one code of the proforma, one new),
        // saved, closed; the variance report exported as CSV.
        const QString invoice = p.data.filePath(s("invoice.tsv"));
        QString csv;
        h.showDialog = [&](QDialog& dialog) {
            auto& fin = dynamic_cast<TFmFinalDA&>(dialog);
            FinalLinesModel* lines = fin.linesModel();
            QVERIFY(lines->rowCount() > 2);
            const QString firstCode = lines->index(0, FinalLinesModel::Code).data().toString();
            QVERIFY(!lines->setData(lines->index(1, FinalLinesModel::Final), s("abc")));
            QVERIFY(lines->setData(lines->index(1, FinalLinesModel::Final), s("12.5")));
            {
                QFile file(invoice);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(
                    (s("code\tamount\tremark\n") + firstCode + s("\t999.99\tinvoice 7\nXTRA\t50\tlaunch\n"))
                        .toUtf8());
            }
            p.files.addAnswer(invoice);
            fin.btImport()->click();
            QCOMPARE(lines->index(0, FinalLinesModel::Final).data().toString(), s("999.99"));
            QCOMPARE(lines->index(lines->rowCount() - 1, FinalLinesModel::Code).data().toString(), s("XTRA"));
            const history::VarianceReport report = fin.report();
            QCOMPARE(report.total.finalCents, 99999 + 1250 + 5000);
            fin.tabs()->setCurrentIndex(1);
            QVERIFY(fin.variance()->toPlainText().contains(s("XTRA")));
            shoot(fin, "variance-report.png");
            fin.tabs()->setCurrentIndex(0);
            shoot(fin, "final-da-entry.png");
            // Lines left without a final amount are pending: closing asks, naming them.
            p.prompt.addAnswer(s("Yes"));
            QVERIFY(fin.closeFinal());
            QVERIFY2(p.prompt.log().back().message.text.contains(s("have no final amount yet")),
                     qPrintable(p.prompt.log().back().message.text));
            QVERIFY(!fin.btSave()->isEnabled());
            QVERIFY(!(lines->flags(lines->index(0, FinalLinesModel::Final)) & Qt::ItemIsEditable));
            fin.cbxReportFormat()->setCurrentIndex(3); // CSV
            csv = p.data.filePath(s("variance.csv"));
            p.files.addAnswer(csv);
            fin.btExportReport()->click();
        };
        selectRows(h, {{firstVessel, s("export")}});
        h.btFinalDA()->click();
        QFile report(csv);
        QVERIFY(report.open(QIODevice::ReadOnly));
        QVERIFY(report.readAll().contains("XTRA"));
        selectRows(h, {{firstVessel, s("export")}});
        const QModelIndex finalState =
            h.grdIssued()->selectionModel()->selectedRows(HistoryListModel::FinalDA).value(0);
        QCOMPARE(finalState.data().toString(), s("closed"));
    }

    // A proforma is recorded once per issue: a preview closed without printing issues nothing; printed, then
    // printed and exported again unchanged, it is one record; changed (another rate), it is a new one. The
    // store is the one the settings name in the data folder.
    void recordedOncePerIssue()
    {
        Program p;
        int result = QDialog::Rejected;
        p.proforma().showPreview = [&](ProformaPrinter&, QWidget*) { return result; };
        std::vector<std::size_t> counts;
        const auto count = [&p] {
            history::HistoryStore store;
            std::vector<history::IssuedSummary> rows;
            if (!store.open(history::HistoryConnection::fromSettings(QSettings(), p.data.path())) ||
                !store.list({}, &rows))
                return std::size_t(999);
            return rows.size();
        };
        calculateDA(p, [&] {
            TFmCallWzd& w = p.wizard();
            typeCall(w, sampleVessels().at(0));
            walkToTotals(w);
            w.btDebrief()->click(); // preview closed
            counts.push_back(count());
            result = QDialog::Accepted;
            w.btDebrief()->click(); // printed
            counts.push_back(count());
            w.btDebrief()->click();
            w.totalsPage()->btExportAsFormat()->click();
            w.totalsPage()->btExportAsFormat()->click();
            counts.push_back(count());
            w.totalsPage()->efSecondCurrency()->setText(s("USD"));
            w.totalsPage()->efSecondRate()->setText(s("1.0875"));
            w.totalsPage()->btExportAsFormat()->click();
            counts.push_back(count());
        });
        QCOMPARE(counts, (std::vector<std::size_t>{0, 1, 1, 2}));
        QVERIFY2(p.prompt.messageTexts().filter(s("recorded")).isEmpty(),
                 qPrintable(p.prompt.messageTexts().join(s("\n"))));
    }

    // A history that cannot be written never loses the proforma: it is printed, and the operator is told.
    void failureToRecordIsToldAndThePrintStands()
    {
        Program p;
        QStringList previewed;
        p.proforma().showPreview = [&](ProformaPrinter& printer, QWidget*) {
            previewed = printer.layer().lines();
            return 1;
        };
        // A folder where the SQLite file should be: the store cannot open.
        const QString blocked = p.data.filePath(s("blocked.sqlite"));
        QVERIFY(QDir().mkpath(blocked));
        p.proforma().recorder().setConnection(history::HistoryConnection::sqlite(blocked));
        calculateDA(p, [&] {
            TFmCallWzd& w = p.wizard();
            typeCall(w, sampleVessels().at(0));
            walkToTotals(w);
            w.btDebrief()->click();
        });
        QVERIFY(!previewed.isEmpty());
        QVERIFY2(p.prompt.messageTexts().filter(s("could not be recorded in the history")).size() == 1,
                 qPrintable(p.prompt.messageTexts().join(s("\n"))));
    }
};

TARVEX_GUI_TEST_MAIN(HistoryWindowsTest)
#include "HistoryWindowsTest.moc"
