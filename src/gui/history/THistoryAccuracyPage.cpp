/*
 * Shows how issued proformas' quotes compared with their closed final D/As. The filter fields and
 * the group-by combo call refresh. refresh opens the store through the optional callback and reads
 * the AccuracyInput that matches filter(). It computes one report for the chosen grouping and a
 * second one always by month. showReport then writes the summary sentence, fills the table from
 * the first report and draws the chart from the monthly one. The chart view's CSV export also
 * reads m_monthly, so it follows the last successful refresh.
 */
#include "THistoryAccuracyPage.h"

#include "charts/AccuracyChart.h"
#include "charts/TChartView.h"

#include "common/Money.h"
#include "common/NumberText.h"
#include "common/PeriodBounds.h"
#include "history/AccuracyExporter.h"
#include "history/HistoryStore.h"

#include <QChart>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvex::gui {
namespace {

using Grouping = history::AccuracyReport::Grouping;

// Captions and groupings in combo order. The grouping travels as the item's int data and is cast
// back in refresh.
const std::pair<const char*, Grouping> kGroupings[] = {{"Month", Grouping::Month},
                                                       {"Vessel type", Grouping::VesselType},
                                                       {"Operator", Grouping::Operator},
                                                       {"Section", Grouping::Section}};

// The table's column headers. Their count sets the table's column count and must equal the eight
// cells built per row in showReport. The empty first header is replaced there by the current
// grouping's caption.
const char* const kColumns[] = {"",       "Calls",         "Quoted",          "Final",
                                "Missed", "Mean |var.| %", "Median |var.| %", "Within %"};

// Uses the exporter's percent text so the page and an export print figures alike.
QString percent(const std::optional<double>& value)
{
    return history::AccuracyExporter::percentText(value);
}

} // namespace

THistoryAccuracyPage::THistoryAccuracyPage(history::HistoryStore& store, std::function<bool()> openStore,
                                           QWidget* parent)
    : QWidget(parent), m_store(store), m_openStore(std::move(openStore))
{
    setObjectName(QStringLiteral("pageAccuracy"));
    // A no-op default, so refresh can report an error even before the owner assigns a handler.
    showError = [](const QString&) {};
    m_lblSummary = new QLabel(this);
    m_lblSummary->setObjectName(QStringLiteral("lblSummary"));
    m_lblSummary->setWordWrap(true);
    m_lblSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // Starts with no rows; showReport sets the row count on each refresh.
    m_grdAccuracy = new QTableWidget(0, int(std::size(kColumns)), this);
    m_grdAccuracy->setObjectName(QStringLiteral("grdAccuracy"));
    m_grdAccuracy->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grdAccuracy->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grdAccuracy->verticalHeader()->hide();
    m_grdAccuracy->horizontalHeader()->setStretchLastSection(false);

    m_chart = new QChart;
    m_chartView = new TChartView(this);
    m_chartView->setObjectName(QStringLiteral("chartAccuracy"));
    m_chartView->setChart(m_chart); // the view owns the chart
    m_chartView->baseName = QStringLiteral("accuracy-per-month");
    // Reads m_monthly when an export is asked for, not when the lambda is made, so it serves
    // whatever report the last refresh computed.
    m_chartView->csvData = [this] { return AccuracyChart::csv(m_monthly); };
    m_chartView->setMinimumHeight(220);
    m_chartView->setMinimumWidth(480); // room for both axes' labels and the legend

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(m_grdAccuracy);
    splitter->addWidget(m_chartView);
    // Equal stretch factors split the width evenly between table and chart.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(makeFilters());
    layout->addWidget(m_lblSummary);
    layout->addWidget(splitter, 1);
}

QLayout* THistoryAccuracyPage::makeFilters()
{
    const auto edit = [this](const char* name, const QString& hint) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setPlaceholderText(hint);
        e->setClearButtonEnabled(true);
        // editingFinished fires on Enter or loss of focus, not per keystroke, so each filter
        // change reads the store once.
        connect(e, &QLineEdit::editingFinished, this, [this] { refresh(); });
        return e;
    };
    m_efPeriod = edit("efAccuracyPeriod", QStringLiteral("any day"));
    m_efPeriod->setToolTip(QStringLiteral("Issued from - to (both days included)"));
    m_efVessel = edit("efAccuracyVessel", QStringLiteral("any vessel"));
    m_efVesselType = edit("efAccuracyVesselType", QStringLiteral("any vessel type"));
    m_efOperator = edit("efAccuracyOperator", QStringLiteral("any operator"));
    m_efTariffs = edit("efAccuracyTariffs", QStringLiteral("any tariffs file"));
    m_efPrincipal = edit("efAccuracyPrincipal", QStringLiteral("any principal"));
    m_cbxGroupBy = new QComboBox(this);
    m_cbxGroupBy->setObjectName(QStringLiteral("cbxGroupBy"));
    // The items are added before currentIndexChanged is connected. The first addItem, which moves
    // the index from -1 to 0, therefore fires no refresh while the page is still being built.
    for (const auto& [caption, grouping] : kGroupings)
        m_cbxGroupBy->addItem(QLatin1String(caption), int(grouping));
    connect(m_cbxGroupBy, &QComboBox::currentIndexChanged, this, [this] { refresh(); });

    auto* grid = new QGridLayout;
    // Each caption goes in an even grid column and its field in the next odd one. setBuddy makes
    // the caption's & letter move focus to the field.
    const auto add = [this, grid](const QString& caption, QWidget* field, int row, int column) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(field);
        grid->addWidget(label, row, column * 2);
        grid->addWidget(field, row, column * 2 + 1);
    };
    add(QStringLiteral("Issued fro&m - to"), m_efPeriod, 0, 0);
    add(QStringLiteral("V&essel"), m_efVessel, 0, 1);
    add(QStringLiteral("Vessel t&ype"), m_efVesselType, 0, 2);
    add(QStringLiteral("Operato&r"), m_efOperator, 1, 0);
    add(QStringLiteral("Tariffs fi&le"), m_efTariffs, 1, 1);
    add(QStringLiteral("&Group by"), m_cbxGroupBy, 1, 2);
    add(QStringLiteral("Pri&ncipal"), m_efPrincipal, 2, 0);
    // Only the odd columns, which hold the fields, stretch; captions keep their natural width.
    for (int column : {1, 3, 5})
        grid->setColumnStretch(column, 1);
    return grid;
}

history::AccuracyFilter THistoryAccuracyPage::filter() const
{
    history::AccuracyFilter f;
    f.vessel = m_efVessel->text().trimmed();
    f.vesselType = m_efVesselType->text().trimmed();
    f.operatorName = m_efOperator->text().trimmed();
    f.tariffs = m_efTariffs->text().trimmed();
    f.principal = m_efPrincipal->text().trimmed();
    // The free-text period is split into its two days; per the tooltip both bounds are included.
    const PeriodBounds period = PeriodBounds::read(m_efPeriod->text());
    f.from = period.from;
    f.to = period.to;
    return f;
}

bool THistoryAccuracyPage::refresh()
{
    // With no callback the store is used as it is. A false from the callback ends here, leaving
    // the previous report, table and chart on screen.
    if (m_openStore && !m_openStore())
        return false;
    const history::AccuracyFilter f = filter();
    const auto grouping = Grouping(m_cbxGroupBy->currentData().toInt());
    history::AccuracyInput input;
    // A failed read likewise leaves m_report and m_monthly unchanged.
    if (const Result<void> read = m_store.accuracy(f, &input); !read) {
        showError(read.message());
        return false;
    }
    // The threshold is read from the settings on each refresh, so a change made in the settings
    // window counts from the next refresh on.
    const double threshold = history::HistorySettings::varianceThreshold(QSettings());
    m_report = history::AccuracyReport::compute(input, f, grouping, threshold);
    // When the table already groups by month its report doubles as the chart's. Otherwise a second
    // compute by month feeds the chart, which always shows months.
    m_monthly = grouping == Grouping::Month
                    ? m_report
                    : history::AccuracyReport::compute(input, f, Grouping::Month, threshold);
    showReport();
    return true;
}

void THistoryAccuracyPage::showReport()
{
    const history::AccuracyFigures& s = m_report.summary;
    QString summary;
    // With no calls, the summary is just the report's reason plus a full stop; the table and chart
    // are still redrawn below.
    if (s.calls == 0) {
        summary = m_report.emptyReason() + QLatin1Char('.');
    } else {
        // %2 adds the plural: 1 call reads "1 closed final D/A", 3 calls read "3 closed final
        // D/As".
        summary =
            QStringLiteral("%1 closed final D/A%2: quoted %3, final %4; mean |variance| %5 %, median %6 %, "
                           "%7 % within %8 %.")
                .arg(s.calls)
                .arg(s.calls == 1 ? QString() : QStringLiteral("s"))
                .arg(Money(s.quotedCents).text(), Money(s.finalCents).text(),
                     percent(s.meanAbsVariancePercent), percent(s.medianAbsVariancePercent),
                     percent(s.withinThresholdPercent), NumberText::general(m_report.thresholdPercent));
        // Each most-missed entry is shown as its name followed by its missed amount, joined with
        // commas.
        QStringList missed;
        for (const auto& m : m_report.mostMissed)
            missed << m.name + QStringLiteral(" ") + Money(m.figures.missedCents).text();
        if (!missed.isEmpty())
            summary +=
                QStringLiteral(" Missing most: ") + missed.join(QStringLiteral(", ")) + QLatin1Char('.');
        if (m_report.openFinals > 0)
            summary += QStringLiteral(" %1 not closed yet, left out.").arg(m_report.openFinals);
        // Money is built here from cents alone, so the totals carry no currency. The sentence
        // warns when the report names more than one.
        if (m_report.currencies.size() > 1)
            summary += QStringLiteral(" The totals mix currencies: ") +
                       m_report.currencies.join(QStringLiteral(", ")) + QLatin1Char('.');
    }
    m_lblSummary->setText(summary);

    QStringList headers;
    for (const char* column : kColumns)
        headers << QLatin1String(column);
    // The first header names the grouping now selected, e.g. "Vessel type".
    headers[0] = m_cbxGroupBy->currentText();
    m_grdAccuracy->setHorizontalHeaderLabels(headers);
    // Resetting the row count drops the previous rows and their items before the new ones are set.
    m_grdAccuracy->setRowCount(int(m_report.groups.size()));
    for (int row = 0; row < int(m_report.groups.size()); ++row) {
        const history::AccuracyReport::Group& group = m_report.groups[std::size_t(row)];
        const auto& f = group.figures;
        const QStringList cells{group.key,
                                QString::number(f.calls),
                                Money(f.quotedCents).text(),
                                Money(f.finalCents).text(),
                                Money(f.missedCents).text(),
                                percent(f.meanAbsVariancePercent),
                                percent(f.medianAbsVariancePercent),
                                percent(f.withinThresholdPercent)};
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            // Figures are right-aligned; the group key in column 0 keeps the default alignment.
            if (column > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grdAccuracy->setItem(row, column, item);
        }
    }
    // Widths are recomputed after every fill because they follow the current contents.
    m_grdAccuracy->resizeColumnsToContents();
    // The chart always draws the monthly report, whatever the table is grouped by.
    AccuracyChart::show(*m_chart, m_monthly);
}

} // namespace tarvex::gui
