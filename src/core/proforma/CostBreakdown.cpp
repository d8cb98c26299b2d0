/*
 * Builds a cost breakdown from named amounts. Parts above zero are kept and summed into the total,
 * ordered largest first and given their share of that total. The totals-based builder collects the
 * eight section subtotals and the agency fees and hands them to the list-based one. `csv` and
 * `shareText` format the result.
 */
#include "CostBreakdown.h"

#include "ProformaText.h"

#include "calc/Totals.h"
#include "common/NumberText.h"

#include <algorithm>

namespace tarvex::proforma {

CostBreakdown CostBreakdown::of(const std::vector<std::pair<QString, double>>& parts)
{
    CostBreakdown breakdown;
    for (const auto& [name, amount] : parts) {
        // Zero and negative amounts are dropped here. So the total sums only positive amounts, and
        // the share loop divides only when at least one part was kept.
        if (amount > 0) {
            breakdown.m_parts.push_back({name, amount, 0});
            breakdown.m_total += amount;
        }
    }
    // The sort is stable, so equal amounts keep their input order.
    std::stable_sort(breakdown.m_parts.begin(), breakdown.m_parts.end(),
                     [](const Part& a, const Part& b) { return a.amount > b.amount; });
    for (Part& part : breakdown.m_parts)
        part.sharePercent = 100.0 * part.amount / breakdown.m_total;
    return breakdown;
}

CostBreakdown CostBreakdown::of(const calc::Totals& totals, const QStringList& captions)
{
    // Fewer than nine captions fall back to the tabs' captions as a whole, not caption by caption.
    const QStringList names = captions.size() >= 9 ? captions : ProformaText::tabCaptions();
    std::vector<std::pair<QString, double>> parts;
    for (int s = 0; s < 8; ++s)
        parts.emplace_back(names.value(s), totals.isStruckOut(s) ? 0.0 : totals.section(s));
    parts.emplace_back(names.value(8), totals.adjustedAgencyFees());
    return of(parts);
}

QString CostBreakdown::shareText(double percent)
{
    return NumberText::fixed(percent, 1) + QStringLiteral(" %");
}

QByteArray CostBreakdown::csv() const
{
    QString c = QStringLiteral("section,amount,share\r\n");
    for (const Part& part : m_parts) {
        QString name = part.name;
        // A name with a comma or quote is wrapped in quotes, with inner quotes doubled: a"b
        // becomes "a""b".
        if (name.contains(QLatin1Char(',')) || name.contains(QLatin1Char('"')))
            name = QLatin1Char('"') + name.replace(QLatin1String("\""), QLatin1String("\"\"")) +
                   QLatin1Char('"');
        c += name + QLatin1Char(',') + NumberText::fixed(part.amount, 2) + QLatin1Char(',') +
             NumberText::fixed(part.sharePercent, 1) + QStringLiteral("\r\n");
    }
    return c.toUtf8();
}

} // namespace tarvex::proforma
