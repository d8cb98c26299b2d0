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
    if (proformaCents != 0) {
        f.percent = 100.0 * double(f.differenceCents) / double(proformaCents < 0 ? -proformaCents : proformaCents);
        f.flagged = std::abs(*f.percent) > thresholdPercent;
    } else {
        f.flagged = f.differenceCents != 0;
    }
    return f;
}

QString VarianceReport::sectionName(int slot)
{
    if (slot < 0 || slot >= calc::SlotCount)
        return QStringLiteral("Other");
    const calc::SlotInfo& info = calc::slotInfo(slot);
    QString name = proforma::ProformaText::tabCaptions().value(info.section);
    const bool perMovement = info.section == calc::section::Pilotage || info.section == calc::section::TugsMooring;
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
    qint64 proformaTotal = 0;
    qint64 finalTotal = 0;
    std::vector<std::pair<qint64, qint64>> sums; // per entry of report.sections
    for (const FinalLine& line : lines) {
        const qint64 proformaCents = line.proformaCents.value_or(0);
        const qint64 finalCents = line.finalCents.value_or(0);
        report.lines.push_back({line, VarianceFigures::of(proformaCents, finalCents, thresholdPercent)});
        proformaTotal += proformaCents;
        finalTotal += finalCents;
        auto found = std::find_if(report.sections.begin(), report.sections.end(),
                                  [&line](const Section& s) { return s.section == line.section; });
        if (found == report.sections.end()) {
            report.sections.push_back({line.section, sectionName(line.section), {}});
            sums.emplace_back(0, 0);
            found = report.sections.end() - 1;
        }
        auto& sum = sums[std::size_t(found - report.sections.begin())];
        sum.first += proformaCents;
        sum.second += finalCents;
    }
    for (std::size_t i = 0; i < report.sections.size(); ++i)
        report.sections[i].figures = VarianceFigures::of(sums[i].first, sums[i].second, thresholdPercent);
    report.total = VarianceFigures::of(proformaTotal, finalTotal, thresholdPercent);
    return report;
}

} // namespace tarvex::history
