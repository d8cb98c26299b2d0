#pragma once

#include <QString>

#include <QStringList>

#include <array>

namespace tarvex::tariffs {

// One of the nine tariffs sections, in their fixed order; `tag` is also the index of the section's page.
struct TariffSection
{
    int tag;
    QLatin1String gridName; // "xsgPortAccess", also the key of the section's grid record
    QLatin1String caption;  // the page caption, "Port Access"
    QLatin1String prefix;   // the code prefix of its tariffs, "PA"
};

inline constexpr std::array<TariffSection, 9> kTariffSections{{
    {0, QLatin1String("xsgPortAccess"), QLatin1String("Port Access"), QLatin1String("PA")},
    {1, QLatin1String("xsgQuay"), QLatin1String("Quay"), QLatin1String("Q")},
    {2, QLatin1String("xsgBasin"), QLatin1String("Basin"), QLatin1String("B")},
    {3, QLatin1String("xsgPilotage"), QLatin1String("Pilotage"), QLatin1String("P")},
    {4, QLatin1String("xsgTugsMooring"), QLatin1String("Tugs and Mooring"), QLatin1String("TM")},
    {5, QLatin1String("xsgNavalAuth"), QLatin1String("Naval Authority"), QLatin1String("NA")},
    {6, QLatin1String("xsgSpecCases"), QLatin1String("Special Cases"), QLatin1String("SC")},
    {7, QLatin1String("xsgPortUtil"), QLatin1String("Port Utilities"), QLatin1String("PU")},
    {8, QLatin1String("xsgAgencyFees"), QLatin1String("Agency"), QLatin1String("A")},
}};

inline constexpr QLatin1String kScriptsGridName("xsgScripts");
// The tag of the tugs and mooring section, the one whose tariffs have tugs scenarios and per-tug values.
inline constexpr int kTugsMooringTag = 4;

// Column titles of a section grid, in their defined order, with their default widths in pixels.
inline constexpr std::array<QLatin1String, 10> kTariffColumnTitles{{
    QLatin1String("A"),
    QLatin1String("Code"),
    QLatin1String("Validity"),
    QLatin1String("Operations or Cargoes"),
    QLatin1String("Vessel type"),
    QLatin1String("Tariff"),
    QLatin1String("Charge base, Not less"),
    QLatin1String("Tonnage Range"),
    QLatin1String("LOA Range"),
    QLatin1String("Remark"),
}};
// The column titles as a list: the title row of a section grid.
inline QStringList tariffColumnTitleList()
{
    QStringList titles;
    for (const QLatin1String title : kTariffColumnTitles)
        titles.append(title);
    return titles;
}
inline constexpr std::array<int, 10> kTariffColumnWidths{12, 53, 147, 169, 96, 151, 131, 103, 62, 66};

// The section whose page caption is `caption` (exact), or nullptr.
const TariffSection* sectionByCaption(const QString& caption);

} // namespace tarvex::tariffs
