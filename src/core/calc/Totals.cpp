/*
 * Works out the totals page from the section subtotals. Each paid section's box takes its slot
 * subtotal, with pilotage and tugs adding their two movement slots when ticked. Unpaid sections
 * hold 0 and are struck out. The subtotal sums the eight section boxes, and the grand total adds
 * the adjusted agency fees, which keep an earlier value unless it is 0.
 */
#include "Totals.h"

#include <algorithm>
#include <cmath>

namespace tarvex::calc {

double Totals::boxValue(double value)
{
    // NaN and infinities show as 0; for example, 12.346 becomes 12.35 and -3 becomes 0.
    if (!std::isfinite(value))
        return 0.0;
    return std::round(std::clamp(value, 0.0, Maximum) * 100.0) / 100.0;
}

void Totals::clear()
{
    m_sections.fill(0);
    m_struck.fill(false);
    m_subtotal = m_agency = m_adjusted = m_grand = 0;
}

void Totals::refresh(const Input& in)
{
    const auto paid = [&](int s) { return in.pays.at(static_cast<std::size_t>(s)); };
    const auto sub = [&](int slotIndex) { return in.subtotals.at(static_cast<std::size_t>(slotIndex)); };
    for (int s = 0; s < SectionCount; ++s)
        m_struck.at(static_cast<std::size_t>(s)) = !paid(s);

    // Indexed by section: -1 marks pilotage and tugs, which never read it because their branches
    // come first.
    const int singleSlots[] = {slot::PortAccess,     slot::Quay,         slot::Basin,        -1, -1,
                               slot::NavalAuthority, slot::SpecialCases, slot::PortUtilities};
    for (int s = 0; s < 8; ++s) {
        double v = 0.0;
        if (!paid(s))
            v = 0.0;
        else if (s == section::Pilotage)
            v = (in.pilotageIn ? sub(slot::PilotageIn) : 0.0) +
                (in.pilotageOut ? sub(slot::PilotageOut) : 0.0);
        else if (s == section::TugsMooring)
            v = (in.tugsIn ? sub(slot::TugsIn) : 0.0) + (in.tugsOut ? sub(slot::TugsOut) : 0.0);
        else
            v = sub(singleSlots[s]);
        m_sections.at(static_cast<std::size_t>(s)) = boxValue(v);
    }
    m_agency = boxValue(paid(section::AgencyFees) ? sub(slot::AgencyFees) : 0.0);
    // Agency fees have no section box: their subtotal fills m_agency and, while the adjusted box
    // still holds 0, m_adjusted, which the grand total uses.
    if (m_adjusted == 0.0 && paid(section::AgencyFees))
        m_adjusted = boxValue(sub(slot::AgencyFees));
    double sum = 0.0;
    for (double v : m_sections)
        sum += v;
    m_subtotal = boxValue(sum);
    m_grand = boxValue(m_subtotal + m_adjusted);
}

} // namespace tarvex::calc
