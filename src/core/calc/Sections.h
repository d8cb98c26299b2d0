#pragma once

#include "tariffs/TariffSections.h"

#include <QString>

#include <array>

namespace tarvex::calc {

// The nine tariffs sections in their fixed order (tags 0 to 8) and the eleven section slots of an
// estimate (0 to 10): pilotage and tugs and mooring are calculated once per movement of the vessel.
inline constexpr int SectionCount = 9;
inline constexpr int SlotCount = 11;

enum class Movement { Incoming, Outgoing };

namespace section {
inline constexpr int PortAccess = 0;
inline constexpr int Quay = 1;
inline constexpr int Basin = 2;
inline constexpr int Pilotage = 3;
inline constexpr int TugsMooring = 4;
inline constexpr int NavalAuthority = 5;
inline constexpr int SpecialCases = 6;
inline constexpr int PortUtilities = 7;
inline constexpr int AgencyFees = 8;
} // namespace section

namespace slot {
inline constexpr int PortAccess = 0;
inline constexpr int Quay = 1;
inline constexpr int Basin = 2;
inline constexpr int PilotageIn = 3;
inline constexpr int PilotageOut = 4;
inline constexpr int TugsIn = 5;
inline constexpr int TugsOut = 6;
inline constexpr int NavalAuthority = 7;
inline constexpr int SpecialCases = 8;
inline constexpr int PortUtilities = 9;
inline constexpr int AgencyFees = 10;
} // namespace slot

// A section as the tariffs describe it (tariffs::kTariffSections).
using SectionInfo = tariffs::TariffSection;

struct SlotInfo
{
    int section;
    const char* suffix; // "PA", "P2", "TM2" ...
    Movement movement;
};

const SectionInfo& sectionInfo(int section);
const SlotInfo& slotInfo(int slot);
// "flcbUO_" + suffix and "flcbSC_" + suffix.
QString usualListName(int slot);
QString specialListName(int slot);
// The slot of the incoming (or only) calculation of a section.
int firstSlotOf(int section);
bool isTugsSlot(int slot);

} // namespace tarvex::calc
