/*
 * Maps section and slot numbers to their descriptions. Sections come straight from the tariffs
 * table. Slots come from a local table that gives pilotage and tugs and mooring one slot per
 * movement. A slot's list names are built from its suffix, and firstSlotOf searches the table for
 * the first slot of a section.
 */
#include "Sections.h"

namespace tarvex::calc {
namespace {

// Section numbers index the tariffs table directly, so its size must equal SectionCount for
// sectionInfo to reach the right entries.
static_assert(tariffs::kTariffSections.size() == SectionCount);

// The entries must follow the slot:: numbers, because slotInfo indexes this table by slot; for
// example, slot 4 (PilotageOut) is the outgoing pilotage entry with suffix "P2".
constexpr std::array<SlotInfo, SlotCount> Slots{{
    {section::PortAccess, "PA", Movement::Incoming},
    {section::Quay, "Q", Movement::Incoming},
    {section::Basin, "B", Movement::Incoming},
    {section::Pilotage, "P", Movement::Incoming},
    {section::Pilotage, "P2", Movement::Outgoing},
    {section::TugsMooring, "TM", Movement::Incoming},
    {section::TugsMooring, "TM2", Movement::Outgoing},
    {section::NavalAuthority, "NA", Movement::Incoming},
    {section::SpecialCases, "SC", Movement::Incoming},
    {section::PortUtilities, "PU", Movement::Incoming},
    {section::AgencyFees, "AF", Movement::Incoming},
}};

} // namespace

const SectionInfo& sectionInfo(int section)
{
    return tariffs::kTariffSections.at(static_cast<std::size_t>(section));
}

const SlotInfo& slotInfo(int slot)
{
    return Slots.at(static_cast<std::size_t>(slot));
}

QString usualListName(int slot)
{
    return QLatin1String("flcbUO_") + QLatin1String(slotInfo(slot).suffix);
}

QString specialListName(int slot)
{
    return QLatin1String("flcbSC_") + QLatin1String(slotInfo(slot).suffix);
}

int firstSlotOf(int section)
{
    for (int s = 0; s < SlotCount; ++s) {
        if (Slots[static_cast<std::size_t>(s)].section == section)
            return s;
    }
    // A section number that no slot matches yields slot 0 (port access) rather than a failure.
    return 0;
}

bool isTugsSlot(int slot)
{
    return slot == slot::TugsIn || slot == slot::TugsOut;
}

} // namespace tarvex::calc
