#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace tarvex::calc {

class CellGrid;
class ItemList;

// Fills the two check lists of a section page from the section grid's marked rows.
class SectionListFiller final
{
public:
    // Called with the incoming and outgoing scenario names of a "TS(in,out)" remark (either may be empty).
    using ScenariosNamed = std::function<void(const QString& incoming, const QString& outgoing)>;

    // Rows marked "A", top to bottom: codes beginning with "x" go to `special`, the others to `usual`; a row
    // whose operations text (trimmed) is already in its target list is skipped; "AC" in the remark ticks the
    // new item; with `scenariosNamed` set (the tugs and mooring grid) a "TS(" remark names tugs scenarios.
    // A row without code is left out: it could never be calculated. A grid without the needed columns
    // leaves both lists empty.
    static void fill(const CellGrid& grid, ItemList& usual, ItemList& special,
                     const ScenariosNamed& scenariosNamed = {});

    // The scenario names of a "TS(in,out)" remark, read as every reader of remarks does
    // (tariffs::tugsScenarios, upper case only). Nothing when the remark has no "TS(".
    static std::optional<std::pair<QString, QString>> scenarioNames(const QString& remark);
};

} // namespace tarvex::calc
