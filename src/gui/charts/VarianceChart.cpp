/*
 * Draws a variance report as paired horizontal bars, proforma and final, for each section, and
 * writes the per-section figures as CSV. Sections over the threshold get a red final bar and a "*
 * " before their name. marked decides this for both show and csv: a section counts when it or any
 * of its lines is flagged. Sections are added in reverse so that the first one is drawn at the
 * top.
 */
#include "VarianceChart.h"

#include "common/Money.h"
#include "common/NumberText.h"
#include "history/VarianceReport.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QHorizontalBarSeries>
#include <QValueAxis>

#include <algorithm>

namespace tarvex::gui {

namespace {

// The colour of a selected final bar, which is how a marked section shows.
const QColor kOver(0xc0, 0x00, 0x00);

} // namespace

bool VarianceChart::marked(const history::VarianceReport& report, int section)
{
    return std::any_of(report.lines.begin(), report.lines.end(),
                       [section](const history::VarianceReport::Line& l) {
                           // One flagged line is enough to mark its whole section.
                           return l.line.section == section && l.figures.flagged;
                       }) ||
           std::any_of(report.sections.begin(), report.sections.end(),
                       [section](const history::VarianceReport::Section& s) {
                           return s.section == section && s.figures.flagged;
                       });
}

void VarianceChart::show(QChart& chart, const history::VarianceReport& report)
{
    chart.removeAllSeries();
    for (QAbstractAxis* axis : chart.axes())
        chart.removeAxis(axis);
    chart.setTitle(QStringLiteral("Proforma and final per section (* and red: over ") +
                   NumberText::general(report.thresholdPercent) + QStringLiteral(" %)"));
    chart.setMargins(QMargins(4, 4, 4, 4));
    chart.legend()->setVisible(true);
    chart.legend()->setAlignment(Qt::AlignBottom);
    auto* proforma = new QBarSet(QStringLiteral("Proforma"));
    proforma->setColor(QColor(0x9a, 0xb3, 0xcf));
    auto* final = new QBarSet(QStringLiteral("Final"));
    final->setColor(QColor(0x3b, 0x6e, 0xa5));
    final->setSelectedColor(kOver);
    QStringList categories;
    double largest = 0;
    // The first section on top: a horizontal chart draws its first category at the bottom.
    for (auto s = report.sections.rbegin(); s != report.sections.rend(); ++s) {
        // Cents become currency units: 123450 gives 1234.5.
        const double quoted = double(s->figures.proformaCents) / 100;
        const double invoiced = double(s->figures.finalCents) / 100;
        proforma->append(quoted);
        final->append(invoiced);
        const bool over = marked(report, s->section);
        if (over)
            final->selectBar(final->count() - 1);
        // The same mark as the red bar, so it also shows without colour.
        categories << (over ? QStringLiteral("* ") : QString()) + s->name;
        largest = std::max({largest, quoted, invoiced});
    }
    auto* series = new QHorizontalBarSeries;
    series->append(proforma);
    series->append(final);
    series->setBarWidth(0.8);
    chart.addSeries(series);
    auto* names = new QBarCategoryAxis;
    names->append(categories);
    chart.addAxis(names, Qt::AlignLeft);
    series->attachAxis(names);
    auto* amounts = new QValueAxis;
    // 5% headroom; when every amount is zero the axis runs from 0 to 1.
    amounts->setRange(0, largest > 0 ? largest * 1.05 : 1);
    amounts->setLabelFormat(QStringLiteral("%.0f"));
    // Falls back to "Amount" when the report has no currency.
    amounts->setTitleText(report.currency.isEmpty() ? QStringLiteral("Amount") : report.currency);
    amounts->applyNiceNumbers();
    chart.addAxis(amounts, Qt::AlignBottom);
    series->attachAxis(amounts);
}

QByteArray VarianceChart::csv(const history::VarianceReport& report)
{
    QString c = QStringLiteral("section,proforma,final,difference,percent,marked\r\n");
    for (const history::VarianceReport::Section& s : report.sections) {
        const history::VarianceFigures& f = s.figures;
        // The percent has two decimals and is empty when absent; the last column is 1 for a marked
        // section and 0 otherwise.
        c += s.name + QLatin1Char(',') + Money(f.proformaCents).text() + QLatin1Char(',') +
             Money(f.finalCents).text() + QLatin1Char(',') + Money(f.differenceCents).text() +
             QLatin1Char(',') + (f.percent ? NumberText::fixed(*f.percent, 2) : QString()) +
             QLatin1Char(',') + (marked(report, s.section) ? QStringLiteral("1") : QStringLiteral("0")) +
             QStringLiteral("\r\n");
    }
    return c.toUtf8();
}

} // namespace tarvex::gui
