/*
 * Builds the variance between an issued proforma and the final amounts entered for its lines.
 * compute copies the issued proforma's heading fields and gives each line its own figures. It then
 * groups the lines into sections in the order they first appear and sums each section and the
 * whole. VarianceFigures::of derives the difference, percentage and flag for every such sum. Lines
 * without a final amount are counted as pending and kept out of the differences.
 */
#include "VarianceReport.h"

#include "calc/Sections.h"
#include "proforma/ProformaText.h"

#include <cmath>

namespace tarvex::history {

VarianceFigures VarianceFigures::of(qint64 proformaCents, qint64 finalCents, double thresholdPercent)
{
    VarianceFigures f;
    f.proformaCents = proformaCents;
    f.finalCents = finalCents;
    f.differenceCents = finalCents - proformaCents;
    // The percentage is taken against the absolute proforma so its sign follows the difference:
    // proforma -10000 and final -8000 give a difference of 2000 and 20 %. Flagging needs more than
    // the threshold, so at a threshold of 10 exactly 10 % is not flagged.
    if (proformaCents != 0) {
        f.percent =
            100.0 * double(f.differenceCents) / double(proformaCents < 0 ? -proformaCents : proformaCents);
        f.flagged = std::abs(*f.percent) > thresholdPercent;
    } else {
        // A proforma of 0 has no percentage, and any difference at all flags it.
        f.flagged = f.differenceCents != 0;
    }
    return f;
}

QString VarianceReport::sectionName(int slot)
{
    // Every out-of-range slot gets the same name, "Other".
    if (slot < 0 || slot >= calc::SlotCount)
        return QStringLiteral("Other");
    const calc::SlotInfo& info = calc::slotInfo(slot);
    QString name = proforma::ProformaText::tabCaptions().value(info.section);
    // Only the Pilotage and TugsMooring sections are split by movement, getting " in" or " out".
    const bool perMovement =
        info.section == calc::section::Pilotage || info.section == calc::section::TugsMooring;
    if (perMovement)
        name += info.movement == calc::Movement::Incoming ? QStringLiteral(" in") : QStringLiteral(" out");
    return name;
}

VarianceReport VarianceReport::compute(const IssuedProforma& issued, const std::vector<FinalLine>& lines,
                                       double thresholdPercent)
{
    VarianceReport report;
    report.id = issued.id;
    report.vessel = issued.vessel;
    report.callPeriod = issued.callPeriod;
    report.currency = issued.currency;
    report.secondCurrency = issued.secondCurrency;
    report.thresholdPercent = thresholdPercent;
    report.closed = issued.state == IssuedProforma::State::Closed;
    report.issuedGrandTotalCents = issued.grandTotalCents;
    // Per entry of report.sections, then the total: the entered lines' sums and the pending lines'.
    struct Sum
    {
        qint64 proforma = 0;
        qint64 final = 0;
        int pending = 0;
        qint64 pendingProforma = 0;

        void add(const FinalLine& line)
        {
            // A line with no proforma amount counts as quoted at 0. Entered lines add to the sums
            // the difference is taken from, while pending lines add only to the pending count and
            // amount.
            const qint64 quoted = line.proformaCents.value_or(0);
            if (line.finalCents) {
                proforma += quoted;
                final += *line.finalCents;
            } else {
                ++pending;
                pendingProforma += quoted;
            }
        }
        VarianceFigures figures(double threshold) const
        {
            VarianceFigures f = VarianceFigures::of(proforma, final, threshold);
            f.pendingLines = pending;
            f.pendingProformaCents = pendingProforma;
            return f;
        }
    };
    // sums runs parallel to report.sections: a new section and its Sum are pushed together, so the
    // index found in one addresses the other.
    std::vector<Sum> sums;
    Sum total;
    for (const FinalLine& line : lines) {
        const qint64 proformaCents = line.proformaCents.value_or(0);
        VarianceFigures figures;
        if (line.finalCents) {
            figures = VarianceFigures::of(proformaCents, *line.finalCents, thresholdPercent);
        } else {
            figures.proformaCents = proformaCents;
            figures.pendingLines = 1;
            figures.pendingProformaCents = proformaCents;
        }
        report.lines.push_back({line, figures});
        // quotedCents takes in every line, pending or not.
        report.quotedCents += proformaCents;
        total.add(line);
        auto found = std::find_if(report.sections.begin(), report.sections.end(),
                                  [&line](const Section& s) { return s.section == line.section; });
        if (found == report.sections.end()) {
            report.sections.push_back({line.section, sectionName(line.section), {}});
            sums.emplace_back();
            found = report.sections.end() - 1;
        }
        sums[std::size_t(found - report.sections.begin())].add(line);
    }
    for (std::size_t i = 0; i < report.sections.size(); ++i)
        report.sections[i].figures = sums[i].figures(thresholdPercent);
    report.total = total.figures(thresholdPercent);
    return report;
}

} // namespace tarvex::history
