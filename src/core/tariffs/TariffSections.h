#pragma once

#include <QString>

#include <QStringList>

#include <array>

namespace tarvex::tariffs {

// One of the nine tariffs sections, in their fixed order; `tag` is also the index of the section's page.
// The one description of the sections: the estimate's section table (calc::sectionInfo) reads it.
struct TariffSection
{
    int tag;
    QLatin1String gridName;    // "xsgPortAccess", also the key of the section's grid record
    QLatin1String caption;     // the page caption, "Port Access"
    QLatin1String prefix;      // the code prefix of its tariffs, "PA"
    QLatin1String pageSuffix;  // the suffix of its wizard page's controls, "PA" ("AF" for the agency)
    QLatin1String markingName; // shown while its rows are marked, "port access"
};

inline constexpr std::array<TariffSection, 9> kTariffSections{{
    {0, QLatin1String("xsgPortAccess"), QLatin1String("Port Access"), QLatin1String("PA"),
     QLatin1String("PA"), QLatin1String("port access")},
    {1, QLatin1String("xsgQuay"), QLatin1String("Quay"), QLatin1String("Q"), QLatin1String("Q"),
     QLatin1String("quay")},
    {2, QLatin1String("xsgBasin"), QLatin1String("Basin"), QLatin1String("B"), QLatin1String("B"),
     QLatin1String("basin")},
    {3, QLatin1String("xsgPilotage"), QLatin1String("Pilotage"), QLatin1String("P"), QLatin1String("P"),
     QLatin1String("pilotage")},
    {4, QLatin1String("xsgTugsMooring"), QLatin1String("Tugs and Mooring"), QLatin1String("TM"),
     QLatin1String("TM"), QLatin1String("tugs/mooring")},
    {5, QLatin1String("xsgNavalAuth"), QLatin1String("Naval Authority"), QLatin1String("NA"),
     QLatin1String("NA"), QLatin1String("naval authority")},
    {6, QLatin1String("xsgSpecCases"), QLatin1String("Special Cases"), QLatin1String("SC"),
     QLatin1String("SC"), QLatin1String("special cases")},
    {7, QLatin1String("xsgPortUtil"), QLatin1String("Port Utilities"), QLatin1String("PU"),
     QLatin1String("PU"), QLatin1String("port utilities")},
    {8, QLatin1String("xsgAgencyFees"), QLatin1String("Agency"), QLatin1String("A"), QLatin1String("AF"),
     QLatin1String("agency fees")},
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

// The columns of a section grid by their place in kTariffColumnTitles. A grid read from a file finds each
// by its title: `grid.FindColumnByTitle(columnTitle(column::Code))`.
namespace column {
enum : int { Mark, Code, Validity, Operations, VesselType, Tariff, ChargeBase, Tonnage, Loa, Remark };
}
// The title of a section grid's column (a `column` value).
const QString& columnTitle(int column);

// The section whose page caption is `caption` (exact), or nullptr.
const TariffSection* sectionByCaption(const QString& caption);

} // namespace tarvex::tariffs
