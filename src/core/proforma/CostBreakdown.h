#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace tarvex::calc {
class Totals;
} // namespace tarvex::calc

namespace tarvex::proforma {

// Where a call's money goes: the section subtotals of the totals page and the (adjusted) agency fees, the
// largest first, each with its share of the grand total. Sections of 0 (not paid, nothing to pay) are left
// out.
class CostBreakdown final
{
public:
    struct Part
    {
        QString name;
        double amount = 0;
        double sharePercent = 0; // of the sum of all parts: the grand total
    };

    // `parts` as name and amount, in any order.
    static CostBreakdown of(const std::vector<std::pair<QString, double>>& parts);
    // The eight section boxes and the adjusted agency fees, named by `captions` (nine; the tabs' captions
    // when fewer are given).
    static CostBreakdown of(const calc::Totals& totals, const QStringList& captions = {});

    const std::vector<Part>& parts() const { return m_parts; }
    double total() const { return m_total; }
    bool isEmpty() const { return m_parts.empty(); }
    // "section,amount,share" then one row a part: amounts with two decimals, shares with one.
    QByteArray csv() const;
    // "42.1 %"
    static QString shareText(double percent);

private:
    std::vector<Part> m_parts;
    double m_total = 0;
};

} // namespace tarvex::proforma
