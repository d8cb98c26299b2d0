#include "GuiTestMain.h"
#include "HistoryFixture.h"
#include "ProgramFixture.h"
#include "WizardFixture.h"

#include "app/AppWindows.h"
#include "charts/TChartView.h"
#include "charts/VarianceChart.h"
#include "history/TFmFinalDA.h"
#include "history/TFmHistory.h"
#include "history/THistoryAccuracyPage.h"
#include "wizard/TTotalsPage.h"

#include "TestEnvironment.h"
#include "TestText.h"
#include "common/RegionalSettings.h"
#include "common/ScriptedPrompt.h"
#include "history/HistoryStore.h"
#include "proforma/CostBreakdown.h"
#include "widgets/TFloatEdit.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QComboBox>
#include <QFile>
#include <QGraphicsTextItem>
#include <QHorizontalBarSeries>
#include <QImage>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QProcess>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimeZone>

using namespace tarvex;
using namespace tarvex::gui;
using namespace tarvex::gui::test;

namespace {

using tarvex::testtext::s;

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The bar series of a chart and the names on its category axis, bottom to top.
QAbstractBarSeries* barSeries(QChart* chart)
{
    const QList<QAbstractSeries*> series = chart->series();
    return series.isEmpty() ? nullptr : qobject_cast<QAbstractBarSeries*>(series.first());
}

QStringList categories(QChart* chart)
{
    const QList<QAbstractAxis*> axes = chart->axes(Qt::Vertical);
    auto* axis = axes.isEmpty() ? nullptr : qobject_cast<QBarCategoryAxis*>(axes.first());
    return axis ? axis->categories() : QStringList();
}

QDateTime on(int month, int day)
{
    return QDateTime(QDate(2026, month, day), QTime(10, 0), QTimeZone::utc());
}

// Records the fixture's proforma (PA10 8125.00, PA19 185.00, Q10 6000.00) with final amounts for those
// three lines, closed unless told.
qint64 recordCall(history::HistoryStore& store, const QDateTime& when, std::array<qint64, 3> finals,
                  bool close = true)
{
    history::IssuedProforma issued = history::test::sampleIssued(s("Aegean Star"), s("ana"), when);
    issued.estimate.insert(s("vesselType"), s("B.Carrier <mer>"));
    if (!store.record(issued).ok())
        return 0;
    std::vector<history::FinalLine> lines;
    if (!store.finalLines(issued.id, &lines).ok() || lines.size() < 3)
        return 0;
    for (std::size_t i = 0; i < 3; ++i)
        lines[i].finalCents = finals[i];
    if (!store.saveFinal(issued.id, lines).ok())
        return 0;
    if (close && !store.closeFinal(issued.id).ok())
        return 0;
    return issued.id;
}

// The texts a chart's legend shows, as drawn (a text cut for want of room ends in "...").
QStringList legendTexts(QChart* chart)
{
    QStringList texts;
    QList<QGraphicsItem*> items = chart->legend()->childItems();
    while (!items.isEmpty()) {
        QGraphicsItem* item = items.takeFirst();
        if (item->type() == QGraphicsTextItem::Type && item->isVisible())
            texts << static_cast<QGraphicsTextItem*>(item)->toPlainText();
        items << item->childItems();
    }
    return texts;
}

} // namespace

class ChartsTest final : public QObject
{
    Q_OBJECT

private:
    // Where pictures go when TARVEX_CHART_SHOTS names a folder. Run on a display with a window manager
    // ("-platform xcb"), TARVEX_CHART_SHOTS_SCREEN=1 pictures the whole screen too (ImageMagick's import).
    const QString shots = qEnvironmentVariable("TARVEX_CHART_SHOTS");
    void shoot(QWidget& window, const char* name)
    {
        if (shots.isEmpty())
            return;
        const bool shown = window.isVisible();
        window.show();
        window.raise();
        QVERIFY(tarvex::test::settled(window));
        QTest::qWait(300); // the window manager's frame and the charts' first paint
        QVERIFY(window.grab().save(shots + QLatin1Char('/') + s(name)));
        if (qEnvironmentVariableIsSet("TARVEX_CHART_SHOTS_SCREEN"))
            QProcess::execute(s("import"), {s("-window"), s("root"), shots + s("/screen-") + s(name)});
        if (!shown)
            window.hide();
    }

    // The PNG, SVG and CSV of a chart, saved through its view into `folder`.
    void saveAll(TChartView& view, const QTemporaryDir& folder, const QByteArray& csvHeader)
    {
        QString error;
        const QString png = folder.filePath(s("chart.png"));
        QVERIFY2(view.savePng(png, &error), qPrintable(error));
        QImage image;
        QVERIFY(image.load(png));
        QCOMPARE(image.size(), view.size() * view.devicePixelRatio());
        const QString svg = folder.filePath(s("chart.svg"));
        QVERIFY2(view.saveSvg(svg, &error), qPrintable(error));
        QVERIFY(readAll(svg).contains("<svg"));
        const QString csv = folder.filePath(s("chart.csv"));
        QVERIFY2(view.saveCsv(csv, &error), qPrintable(error));
        QVERIFY(readAll(csv).startsWith(csvHeader));
        // A path that cannot be written is refused with the reason, nothing half written.
        QVERIFY(!view.saveCsv(folder.filePath(s("no/such/folder/chart.csv")), &error));
        QVERIFY(!error.isEmpty());
    }

private Q_SLOTS:
    // The totals page's chart of the sample call: one bar a paid section with an amount, the largest on top,
    // each labelled with its share; the agency fees adjusted by hand change it at once.
    void totalsPageBreakdown()
    {
        if (!defaultTariffsBuilt())
            QSKIP("the default tariffs are not built");
        Program p;
        QTemporaryDir folder;
        calculateDA(p, [&] {
            TFmCallWzd& w = p.wizard();
            typeCall(w, sampleVessels().at(0));
            walkToTotals(w);
            TTotalsPage& page = *w.totalsPage();
            TChartView* view = page.breakdownChart();
            QVERIFY(view);
            const proforma::CostBreakdown before = page.breakdown();
            QVERIFY(before.parts().size() >= 4);
            QCOMPARE(before.total(), page.efr_GT()->text().toDouble());
            QAbstractBarSeries* bars = barSeries(view->chart());
            QVERIFY(bars);
            QCOMPARE(bars->barSets().first()->count(), qsizetype(before.parts().size()));
            QVERIFY(bars->isLabelsVisible());
            QCOMPARE(bars->labelsFormat(), s("@value %"));
            const QStringList names = categories(view->chart());
            QVERIFY2(names.last().startsWith(before.parts().front().name), qPrintable(names.join(s(" | "))));
            QCOMPARE(bars->barSets().first()->at(bars->barSets().first()->count() - 1),
                     std::round(before.parts().front().sharePercent * 10) / 10);
            double shares = 0;
            for (const auto& part : before.parts())
                shares += part.sharePercent;
            QVERIFY(std::abs(shares - 100) < 1e-9);
            w.show();
            shoot(w, "totals-chart.png");

            // The agency fees set to ten times the grand total: now the largest part, on top, over 90 %.
            auto* agency = page.efr_AG();
            const double grand = before.total();
            agency->setFocus();
            agency->setText(QString::number(grand * 10, 'f', 2));
            agency->commit();
            const proforma::CostBreakdown after = page.breakdown();
            QCOMPARE(after.parts().front().name, page.flab(8)->text());
            QVERIFY(after.parts().front().sharePercent > 90);
            QVERIFY(categories(view->chart()).last().startsWith(page.flab(8)->text()));
            view->resize(640, 300);
            saveAll(*view, folder, "section,amount,share\r\n");
            QVERIFY(readAll(folder.filePath(s("chart.csv"))).contains(page.flab(8)->text().toUtf8()));
        });
    }

    // The variance page's chart: proforma and final per section side by side; Quay, invoiced 10.5 % over,
    // is marked (its final bar in red, "*" before its name), Port Access within 10 % is not.
    void varianceChart()
    {
        QTemporaryDir folder;
        history::HistoryStore store;
        QVERIFY(store.open(history::HistoryConnection::sqlite(folder.filePath(s("history.sqlite")))).ok());
        const qint64 id = recordCall(store, on(4, 6), {850000, 18500, 663000}, false);
        history::IssuedProforma issued;
        QVERIFY(store.load(id, &issued).ok());
        ScriptedPrompt prompt;
        TFmFinalDA window(prompt, store, issued, 10);
        QVERIFY(window.load());
        window.tabs()->setCurrentIndex(1);
        TChartView* view = window.varianceChart();
        QAbstractBarSeries* bars = barSeries(view->chart());
        QVERIFY(bars);
        QCOMPARE(bars->barSets().size(), 2);
        const QString portAccess = history::VarianceReport::sectionName(0);
        const QString quay = history::VarianceReport::sectionName(1);
        // Bottom to top: the report's last section first.
        QCOMPARE(categories(view->chart()), (QStringList{s("* ") + quay, portAccess}));
        QBarSet* proformaBars = bars->barSets().at(0);
        QBarSet* finalBars = bars->barSets().at(1);
        QCOMPARE(proformaBars->at(0), 6000.0);
        QCOMPARE(finalBars->at(0), 6630.0);
        QCOMPARE(finalBars->at(1), 8685.0);
        QCOMPARE(finalBars->selectedBars(), QList<int>{0});
        QVERIFY(VarianceChart::marked(window.report(), 1));
        QVERIFY(!VarianceChart::marked(window.report(), 0));
        shoot(window, "variance-chart.png");
        view->resize(500, 300);
        saveAll(*view, folder, "section,proforma,final,difference,percent,marked\r\n");
        QVERIFY(readAll(folder.filePath(s("chart.csv")))
                    .contains((quay + s(",6000.00,6630.00,630.00,10.50,1\r\n")).toUtf8()));
    }

    // The History window's "Accuracy" page over three closed finals in two months and an open one: the table
    // follows the grouping, the chart has a point a month, the summary names what was left out; an empty
    // history says so.
    void accuracyPage()
    {
        ScopedRegionalSettings regional{tarvex::test::dayMonthYear()};
        QTemporaryDir folder;
        history::HistoryStore store;
        QVERIFY(store.open(history::HistoryConnection::sqlite(folder.filePath(s("history.sqlite")))).ok());
        QStringList errors;
        THistoryAccuracyPage page(store, [] { return true; });
        page.showError = [&errors](const QString& message) { errors << message; };
        page.resize(980, 460);
        QVERIFY(page.refresh());
        QVERIFY2(page.lblSummary()->text().startsWith(s("No closed final D/A matches")),
                 qPrintable(page.lblSummary()->text()));
        QCOMPARE(page.grdAccuracy()->rowCount(), 0);

        // Quoted 14310.00 each: April as quoted (0 %) and 1431.00 over (10 %), May 2862.00 over (20 %).
        recordCall(store, on(4, 6), {812500, 18500, 600000});
        recordCall(store, on(4, 20), {812500, 18500, 743100});
        recordCall(store, on(5, 4), {812500, 18500, 886200});
        recordCall(store, on(5, 18), {900000, 18500, 600000}, false);
        QVERIFY(page.refresh());
        QCOMPARE(page.report().summary.calls, 3);
        QVERIFY2(page.lblSummary()->text().contains(s("1 not closed yet, left out")),
                 qPrintable(page.lblSummary()->text()));
        QTableWidget* grid = page.grdAccuracy();
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->item(0, 0)->text(), s("2026-04"));
        QCOMPARE(grid->item(0, 5)->text(), s("5.00"));   // mean of 0 and 10
        QCOMPARE(grid->item(0, 7)->text(), s("100.00")); // both within 10 %
        QCOMPARE(grid->item(1, 5)->text(), s("20.00"));
        QCOMPARE(grid->item(1, 7)->text(), s("0.00"));
        const QList<QAbstractSeries*> lines = page.chartView()->chart()->series();
        QCOMPARE(lines.size(), 3);
        QCOMPARE(qobject_cast<QLineSeries*>(lines.at(0))->count(), 2);
        QCOMPARE(qobject_cast<QLineSeries*>(lines.at(0))->at(1).y(), 20.0);
        if (!shots.isEmpty() && defaultTariffsBuilt()) {
            // In the History window, as the operator sees it.
            Program p;
            TFmHistory& h = *p.windows.FmHistory();
            h.setConnection(history::HistoryConnection::sqlite(folder.filePath(s("history.sqlite"))));
            QVERIFY(h.reload());
            h.tabs()->setCurrentIndex(1);
            QCOMPARE(h.accuracyPage()->report().summary.calls, 3);
            shoot(h, "accuracy-page.png");
        }

        page.cbxGroupBy()->setCurrentIndex(3); // by section: the table changes, the chart stays per month
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->item(1, 0)->text(), history::VarianceReport::sectionName(1));
        QCOMPARE(qobject_cast<QLineSeries*>(page.chartView()->chart()->series().at(0))->count(), 2);
        page.efPeriod()->setText(s("01.05.2026 - 31.05.2026"));
        const history::AccuracyFilter filter = page.filter();
        QCOMPARE(filter.from, std::optional<QDate>(QDate(2026, 5, 1)));
        QCOMPARE(filter.to, std::optional<QDate>(QDate(2026, 5, 31)));
        page.efPrincipal()->setText(s(" Nordic Bulk "));
        QCOMPARE(page.filter().principal, s("Nordic Bulk"));
        QVERIFY(page.refresh());
        QCOMPARE(page.report().summary.calls, 0); // the calls were issued without a principal
        page.efPrincipal()->clear();
        page.efVesselType()->setText(s("tanker"));
        QVERIFY(page.refresh());
        QCOMPARE(page.report().summary.calls, 0);
        QVERIFY(errors.isEmpty());
        page.resize(500, 300);
        saveAll(*page.chartView(), folder, "month,calls,meanAbsVariancePercent");
    }

    // The accuracy chart's legend names each line whole in the History window at its default size.
    void accuracyLegendReadsWhole()
    {
        if (!defaultTariffsBuilt())
            QSKIP("the default tariffs are not built");
        QTemporaryDir folder;
        {
            history::HistoryStore store;
            QVERIFY(
                store.open(history::HistoryConnection::sqlite(folder.filePath(s("history.sqlite")))).ok());
            recordCall(store, on(4, 6), {812500, 18500, 600000});
            recordCall(store, on(5, 4), {812500, 18500, 886200});
        }
        Program p;
        TFmHistory& h = *p.windows.FmHistory();
        h.setConnection(history::HistoryConnection::sqlite(folder.filePath(s("history.sqlite"))));
        QVERIFY(h.reload());
        h.tabs()->setCurrentIndex(1);
        h.show();
        QVERIFY(tarvex::test::settled(h));
        QChart* chart = h.accuracyPage()->chartView()->chart();
        QStringList labels;
        for (QLegendMarker* marker : chart->legend()->markers())
            labels << marker->label();
        QCOMPARE(labels.size(), 3);
        QStringList shown = legendTexts(chart);
        shown.sort();
        labels.sort();
        QCOMPARE(shown, labels);
        h.close();
    }
};

TARVEX_GUI_TEST_MAIN(ChartsTest)
#include "ChartsTest.moc"
