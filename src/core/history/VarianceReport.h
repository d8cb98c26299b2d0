#pragma once

#include "FinalLine.h"
#include "IssuedProforma.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvex::history {

// Proforma against final: the amounts, the difference (final less proforma) and the difference in percent
// of the proforma amount. A line without a proforma amount counts as 0 there. A line whose final amount is
// not entered yet is pending: it shows its proforma amount only and is left out of every difference until
// it is entered. The percentage is absent when the proforma amount is 0.
struct VarianceFigures
{
    qint64 proformaCents = 0;
    qint64 finalCents = 0;
    qint64 differenceCents = 0;
    std::optional<double> percent;
    // The difference is beyond the threshold: by more than the threshold percentage, or any difference on
    // a proforma amount of 0 (an added line).
    bool flagged = false;
    // Sections and total: the lines still pending, left out of the figures above, and their proforma amount.
    int pendingLines = 0;
    qint64 pendingProformaCents = 0;

    static VarianceFigures of(qint64 proformaCents, qint64 finalCents, double thresholdPercent);
};

// The variance report of a final D/A: per line, per section (in the order met) and in total. It only reads
// the issued record and its final lines; no figure of the proforma changes.
struct VarianceReport
{
    struct Line
    {
        FinalLine line;
        VarianceFigures figures;
        bool pending() const { return !line.finalCents; }
    };
    struct Section
    {
        int section = 0;
        QString name;
        VarianceFigures figures;
    };

    qint64 id = 0;
    QString vessel;
    QString callPeriod;
    QString currency;
    std::optional<proforma::SecondCurrency> secondCurrency;
    double thresholdPercent = 10;
    bool closed = false;
    std::vector<Line> lines;
    std::vector<Section> sections;
    VarianceFigures total;
    // What the proforma quoted: the proforma amounts of every line, pending ones included; the grand total
    // as issued unless the lines were changed by hand.
    qint64 quotedCents = 0;
    qint64 issuedGrandTotalCents = 0;
    int pendingLines() const { return total.pendingLines; }

    static VarianceReport compute(const IssuedProforma& issued, const std::vector<FinalLine>& lines,
                                  double thresholdPercent);
    // The name of an estimate slot in the report ("Port Access", ..., "Pilotage in", "Pilotage out"), and
    // "Other" for the added lines of codes the proforma does not have.
    static QString sectionName(int slot);
};

} // namespace tarvex::history
