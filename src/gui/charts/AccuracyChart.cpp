/*
 * Draws the monthly accuracy report onto a given chart as three line series over a date axis, and
 * writes the same figures as CSV. show clears the chart, then adds one point per figure present
 * for each group whose key parses as a month. The mean and median go on a left variance axis. The
 * within-threshold share goes on a fixed 0–100 right axis. csv writes one row per group whatever
 * its key.
 */
#include "AccuracyChart.h"

#include "common/NumberText.h"
#include "history/AccuracyExporter.h"
#include "history/EstimateAccuracy.h"

#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QPen>
#include <QTimeZone>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace tarvex::gui {
namespace {

// The first instant of the month "2026-04" (UTC).
std::optional<qint64> monthMsecs(const QString& key)
{
    // "2026-04" plus "-01" gives "2026-04-01"; a key not shaped "yyyy-MM" gives an invalid date,
    // and show skips that group.
    const QDate first = QDate::fromString(key + QStringLiteral("-01"), Qt::ISODate);
    if (!first.isValid())
        return std::nullopt;
    // Midnight UTC, matching the UTC axis range built from it.
    return QDateTime(first, QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch();
}

QLineSeries* line(const QString& name, const QColor& color, Qt::PenStyle style)
{
    auto* series = new QLineSeries;
    series->setName(name);
    QPen pen(color);
    pen.setWidth(2);
    pen.setStyle(style);
    series->setPen(pen);
    series->setPointsVisible(true);
    return series;
}

} // namespace

void AccuracyChart::show(QChart& chart, const history::AccuracyReport& monthly)
{
    // Old series and axes are removed so that repeated calls do not stack.
    chart.removeAllSeries();
    for (QAbstractAxis* axis : chart.axes())
        chart.removeAxis(axis);
    chart.setMargins(QMargins(4, 4, 4, 4));
    chart.legend()->setAlignment(Qt::AlignBottom);
    chart.setTitle(QStringLiteral("Accuracy per month"));
    if (monthly.groups.empty()) {
        // An empty report shows only this title, with no series or axes.
        chart.setTitle(QStringLiteral("Accuracy per month: no closed final D/A"));
        return;
    }
    QLineSeries* mean = line(QStringLiteral("Mean |variance| %"), QColor(0x3b, 0x6e, 0xa5), Qt::SolidLine);
    QLineSeries* median = line(QStringLiteral("Median |variance| %"), QColor(0x7a, 0x9c, 0xc6), Qt::DashLine);
    // Short enough for the three names to read whole side by side at the History window's default size; the
    // right axis's title says what the third one is measured against.
    QLineSeries* within = line(QStringLiteral("Calls within ") +
                                   NumberText::general(monthly.thresholdPercent) + QStringLiteral(" %"),
                               QColor(0x2e, 0x8b, 0x57), Qt::SolidLine);
    double largest = 0;
    qint64 firstMonth = 0;
    qint64 lastMonth = 0;
    for (const history::AccuracyReport::Group& group : monthly.groups) {
        const std::optional<qint64> at = monthMsecs(group.key);
        if (!at)
            continue;
        // Zero stands for "no month seen yet".
        firstMonth = firstMonth == 0 ? *at : std::min(firstMonth, *at);
        lastMonth = std::max(lastMonth, *at);
        const auto& f = group.figures;
        // A missing figure gives that series no point for the month.
        if (f.meanAbsVariancePercent) {
            mean->append(double(*at), *f.meanAbsVariancePercent);
            largest = std::max(largest, *f.meanAbsVariancePercent);
        }
        if (f.medianAbsVariancePercent) {
            median->append(double(*at), *f.medianAbsVariancePercent);
            largest = std::max(largest, *f.medianAbsVariancePercent);
        }
        // The share stays out of `largest` because it has its own 0–100 axis.
        if (f.withinThresholdPercent)
            within->append(double(*at), *f.withinThresholdPercent);
    }
    for (QLineSeries* series : {mean, median, within})
        chart.addSeries(series);

    auto* months = new QDateTimeAxis;
    months->setFormat(QStringLiteral("MMM yyyy"));
    months->setTitleText(QStringLiteral("Month of issue"));
    const QDateTime from = QDateTime::fromMSecsSinceEpoch(firstMonth, QTimeZone::utc());
    QDateTime to = QDateTime::fromMSecsSinceEpoch(lastMonth, QTimeZone::utc());
    // A single month would give an empty range, so it spans one month: April 2026 alone gives
    // April to May 2026.
    if (to <= from)
        to = from.addMonths(1);
    months->setRange(from, to);
    const int monthCount = int(monthly.groups.size());
    // Between 2 and 12 ticks: one group gives 2, and thirty give 12.
    months->setTickCount(std::clamp(monthCount, 2, 12));
    chart.addAxis(months, Qt::AlignBottom);
    auto* variance = new QValueAxis;
    // 10% headroom, rounded up: a largest of 23.4 gives ceil(25.74) = 26 before the nice numbers;
    // no figures give 0 to 10.
    variance->setRange(0, largest > 0 ? std::ceil(largest * 1.1) : 10);
    variance->setLabelFormat(QStringLiteral("%.0f %%"));
    variance->setTitleText(QStringLiteral("|variance|"));
    variance->applyNiceNumbers();
    chart.addAxis(variance, Qt::AlignLeft);
    auto* share = new QValueAxis;
    share->setRange(0, 100);
    share->setLabelFormat(QStringLiteral("%.0f %%"));
    share->setTitleText(QStringLiteral("calls within the threshold"));
    chart.addAxis(share, Qt::AlignRight);
    for (QLineSeries* series : {mean, median, within}) {
        series->attachAxis(months);
        // The share line is scaled on the right axis, and both variance lines on the left one.
        series->attachAxis(series == within ? share : variance);
    }
}

QByteArray AccuracyChart::csv(const history::AccuracyReport& monthly)
{
    using history::AccuracyExporter;
    QString c = QStringLiteral(
        "month,calls,meanAbsVariancePercent,medianAbsVariancePercent,withinThresholdPercent\r\n");
    for (const history::AccuracyReport::Group& group : monthly.groups) {
        const auto& f = group.figures;
        // Absent figures become whatever percentText makes of an empty optional; rows follow the
        // report's group order.
        c += group.key + QLatin1Char(',') + QString::number(f.calls) + QLatin1Char(',') +
             AccuracyExporter::percentText(f.meanAbsVariancePercent) + QLatin1Char(',') +
             AccuracyExporter::percentText(f.medianAbsVariancePercent) + QLatin1Char(',') +
             AccuracyExporter::percentText(f.withinThresholdPercent) + QStringLiteral("\r\n");
    }
    // CRLF line ends, encoded as UTF-8.
    return c.toUtf8();
}

} // namespace tarvex::gui
