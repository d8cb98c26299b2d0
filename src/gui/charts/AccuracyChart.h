#pragma once

#include <QByteArray>

class QChart;

namespace tarvex::history {
struct AccuracyReport;
}

namespace tarvex::gui {

// The estimate accuracy month by month as lines: the mean and the median absolute variance (left axis) and
// the share of calls within the threshold (right axis), in percent.
class AccuracyChart final
{
public:
    // Replaces what `chart` shows; `monthly` is grouped by month.
    static void show(QChart& chart, const history::AccuracyReport& monthly);
    // "month,calls,meanAbsVariancePercent,medianAbsVariancePercent,withinThresholdPercent", a row a month.
    static QByteArray csv(const history::AccuracyReport& monthly);
};

} // namespace tarvex::gui
