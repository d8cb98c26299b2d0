#include "BreakdownChart.h"

#include "common/NumberText.h"
#include "proforma/CostBreakdown.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QHorizontalBarSeries>
#include <QValueAxis>

#include <cmath>

namespace tarvex::gui {

void BreakdownChart::show(QChart& chart, const proforma::CostBreakdown& breakdown)
{
    chart.removeAllSeries();
    for (QAbstractAxis* axis : chart.axes())
        chart.removeAxis(axis);
    // No title: at the totals page's height every line is needed for the sections' names.
    chart.setTitle(QString());
    chart.legend()->hide();
    chart.setMargins(QMargins(4, 4, 4, 4));
    if (breakdown.isEmpty()) {
        chart.setTitle(QStringLiteral("Where the grand total goes: nothing to pay yet"));
        return;
    }
    auto* shares = new QBarSet(QStringLiteral("Share of the grand total"));
    shares->setColor(QColor(0x3b, 0x6e, 0xa5));
    shares->setLabelColor(Qt::black);
    QStringList categories;
    double largest = 0;
    // A horizontal bar chart draws its first category at the bottom: the largest goes last.
    const auto& parts = breakdown.parts();
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        shares->append(std::round(part->sharePercent * 10) / 10);
        categories << part->name + QStringLiteral("  ") + NumberText::fixed(part->amount, 2, u'.', u',');
        largest = std::max(largest, part->sharePercent);
    }
    auto* series = new QHorizontalBarSeries;
    series->append(shares);
    series->setBarWidth(0.7);
    series->setLabelsVisible(true);
    series->setLabelsFormat(QStringLiteral("@value %"));
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    series->setLabelsPrecision(4);
    chart.addSeries(series);

    auto* names = new QBarCategoryAxis;
    names->append(categories);
    // A name a bar, whole: the axis would otherwise cut every name to "..." whatever room it has, and at the
    // page's smallest height a 9-pixel line a bar leaves no name hidden behind its neighbour.
    QFont small = names->labelsFont();
    small.setPixelSize(9);
    names->setLabelsFont(small);
    names->setTruncateLabels(false);
    chart.addAxis(names, Qt::AlignLeft);
    series->attachAxis(names);
    auto* percent = new QValueAxis;
    // Room right of the largest bar for its label.
    percent->setRange(0, std::min(100.0, std::ceil(largest * 1.2 / 10) * 10));
    percent->setLabelFormat(QStringLiteral("%.0f %%"));
    percent->setLabelsFont(small);
    percent->setTitleText(QStringLiteral("Where the grand total goes: share of ") +
                          NumberText::fixed(breakdown.total(), 2, u'.', u','));
    chart.addAxis(percent, Qt::AlignBottom);
    series->attachAxis(percent);
}

} // namespace tarvex::gui
