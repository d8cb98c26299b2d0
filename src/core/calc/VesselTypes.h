#pragma once

#include <QStringList>

#include <array>

namespace tarvex::calc {

class CellGrid;

// The vessel type list of the particulars page and the two vessel groups.
namespace vessel_types {

// "G.Cargo", ... "Liner" and "Tug", ... "Barge-sp": the members of the groups "Merchant" and "Utilitary".
const QStringList& merchantMembers();
const QStringList& utilitaryMembers();
// "merchant;g.cargo;...;liner;" and "utilitary;tug;...;barge-sp;".
QString merchantMembersText();
QString utilitaryMembersText();

// The type's text in lower case, cut before its first "<", then before its first "(", trimmed:
// "Tanker (LPG) <mer>" gives "tanker".
QString baseType(const QString& type);

// The items of the type list: the built-in types with their tags, and after each group the "Vessel type"
// cells of the tariffs that carry its tag, visited from the agency fees grid back to the port access grid.
// A null grid, or one without a "Vessel type" column, adds nothing.
QStringList buildTypeList(const std::array<const CellGrid*, 9>& sections);

} // namespace vessel_types
} // namespace tarvex::calc
