#pragma once

#include "EstimateMatrix.h"

#include "tariffs/TariffsDifference.h"

#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

namespace tarvex::wizard {

// What a change of tariffs does to a set of calls: each call estimated over the old and the new tariffs,
// the totals, the sections and the fee lines that moved, each line with the row difference behind it.
struct TariffsImpact
{
    struct Line
    {
        int section = 0;
        QString code;
        double oldFee = 0;
        double newFee = 0;
        // The row difference behind the change, when the tariffs say one: indices into `difference.rows`
        // and `difference.scripts`, -1 for none.
        int rowChange = -1;
        int scriptChange = -1;
    };
    struct Call
    {
        QString name;
        QString error; // either estimate failed: no figures
        QStringList problems;
        double oldTotal = 0;
        double newTotal = 0;
        std::array<double, calc::SectionCount> oldSections{};
        std::array<double, calc::SectionCount> newSections{};
        std::vector<Line> lines;

        double difference() const { return newTotal - oldTotal; }
        // The difference in percent of the old total; nothing when the old total is 0.
        std::optional<double> percent() const;
    };
    struct Summary
    {
        int calls = 0;
        int failed = 0;
        int changed = 0; // calls whose total moved
        double meanDifference = 0;
        double meanPercent = 0; // over the calls with a percent
        int largest = -1;       // the call of the largest change (by its absolute amount), -1 when none
        int overThreshold = 0;  // calls whose percent, either way, is above the threshold
    };

    tariffs::TariffsDifference difference;
    std::vector<Call> calls;
    double threshold = 10; // percent

    // From the cells of a matrix whose tariffs were the old (0) and the new one (1).
    static TariffsImpact from(const QList<MatrixCall>& calls, const std::vector<MatrixCell>& cells,
                              tariffs::TariffsDifference difference, double threshold);
    Summary summary() const;

    // {"calls": [{"name", "oldTotal", "newTotal", "difference", "percent", "sections": [...],
    //  "lines": [...], "error"?, "problems"?}], "summary": {...}, "threshold"}; amounts rounded to cents.
    QJsonObject toJson() const;
    QString toText() const;
    QString toCsv() const;
    QString toHtml() const;
};

// An amount rounded to cents, as the reports give it.
double cents(double amount);

} // namespace tarvex::wizard
