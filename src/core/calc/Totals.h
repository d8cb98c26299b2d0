#pragma once

#include "Sections.h"

#include <array>

namespace tarvex::calc {

// The totals page: one box per section, the subtotal, the calculated and the adjusted agency fees and the
// grand total. Every box holds a value from 0 to 999999999 with two decimals: a value set outside that
// range is held as the nearest bound, so a negative page subtotal shows and counts as 0.00.
class Totals final
{
public:
    static constexpr double Maximum = 999999999.0;

    struct Input
    {
        std::array<double, SlotCount> subtotals{};
        std::array<bool, SectionCount> pays{};      // the "Pays" box of each section page
        bool pilotageIn = true, pilotageOut = true; // cbfPSTIn, cbfPSTOut
        bool tugsIn = true, tugsOut = true;         // cbfTMSTIn, cbfTMSTOut
    };

    // Fills every box from the subtotals; `efr_AG` takes the agency fees subtotal when it holds 0 and the
    // agency fees are paid, and keeps a value the operator typed otherwise.
    void refresh(const Input& input);
    // What a box holds for a value: clamped to the range and rounded to two decimals.
    static double boxValue(double value);

    // Sections 0 to 7 (port access to port utilities): the box efr_PA ... efr_PU.
    double section(int sectionIndex) const { return m_sections.at(static_cast<std::size_t>(sectionIndex)); }
    double subtotal() const { return m_subtotal; }           // efr_ST
    double agencyFees() const { return m_agency; }           // efr_AF
    double adjustedAgencyFees() const { return m_adjusted; } // efr_AG
    double grandTotal() const { return m_grand; }            // efr_GT
    // The operator's (or a profile's) value for efr_AG; the caller refreshes the totals afterwards.
    void setAdjustedAgencyFees(double value) { m_adjusted = boxValue(value); }
    // A section label is struck out when its page is not paid.
    bool isStruckOut(int sectionIndex) const { return m_struck.at(static_cast<std::size_t>(sectionIndex)); }
    void clear();

private:
    std::array<double, 8> m_sections{};
    std::array<bool, SectionCount> m_struck{};
    double m_subtotal = 0, m_agency = 0, m_adjusted = 0, m_grand = 0;
};

} // namespace tarvex::calc
