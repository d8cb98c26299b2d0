/*
 * Builds the list of vessel types. It keeps the fixed member lists of two groups and makes a
 * lower-case, ';'-joined text of each. It also cuts a type down to a base key without tags or
 * bracketed notes. buildTypeList puts the built-in types next to tariff cells that carry the same
 * tag. It calls addTaggedCells once per tag in a fixed order, and each call skips text already in
 * the list, so a cell repeated across grids, or equal to a built-in item, appears once.
 */
#include "VesselTypes.h"

#include "CellGrid.h"

namespace tarvex::calc::vessel_types {
namespace {

QString membersText(const QString& group, const QStringList& members)
{
    // The group name comes first and every name, the last one too, ends with ';'. For example,
    // "Utilitary" with {"Tug"} gives "utilitary;tug;".
    QString text = group + QLatin1Char(';');
    for (const QString& m : members)
        text += m + QLatin1Char(';');
    return text.toLower();
}

bool listed(const QStringList& items, const QString& text)
{
    // Both sides are compared trimmed, so " Tug <uti>" matches "Tug <uti>"; letter case still
    // counts.
    const QString wanted = text.trimmed();
    for (const QString& item : items) {
        if (item.trimmed() == wanted)
            return true;
    }
    return false;
}

void addTaggedCells(QStringList& items, const std::array<const CellGrid*, 9>& sections, const QString& tag)
{
    // Visits grid 8 down to grid 0, so a cell found in a later grid is listed before the same cell
    // in an earlier one.
    for (int s = 8; s >= 0; --s) {
        const CellGrid* grid = sections[static_cast<std::size_t>(s)];
        if (!grid)
            continue;
        const int col = grid->findColumnByTitle(QStringLiteral("Vessel type"));
        if (col < 0)
            continue;
        // Row 0 is never read.
        for (int r = 1; r < grid->rowCount(); ++r) {
            const QString cell = grid->cell(col, r);
            // The tag test is case-sensitive. A kept cell is appended untrimmed, as it stands in
            // the grid.
            if (cell.trimmed().isEmpty() || !cell.contains(tag) || listed(items, cell))
                continue;
            items.append(cell);
        }
    }
}

} // namespace

const QStringList& merchantMembers()
{
    static const QStringList members{QStringLiteral("G.Cargo"),   QStringLiteral("B.Carrier"),
                                     QStringLiteral("Container"), QStringLiteral("RoRo-Ferry"),
                                     QStringLiteral("Tanker"),    QStringLiteral("Passenger"),
                                     QStringLiteral("Liner")};
    return members;
}

const QStringList& utilitaryMembers()
{
    static const QStringList members{QStringLiteral("Tug"),           QStringLiteral("Pusher"),
                                     QStringLiteral("Floating dock"), QStringLiteral("Fishing vessel"),
                                     QStringLiteral("RiverCargo-np"), QStringLiteral("RiverCargo-sp"),
                                     QStringLiteral("Barge-np"),      QStringLiteral("Barge-sp")};
    return members;
}

QString merchantMembersText()
{
    return membersText(QStringLiteral("Merchant"), merchantMembers());
}

QString utilitaryMembersText()
{
    return membersText(QStringLiteral("Utilitary"), utilitaryMembers());
}

QString baseType(const QString& type)
{
    QString b = type.toLower();
    const qsizetype lt = b.indexOf(QLatin1Char('<'));
    if (lt >= 0)
        b.truncate(lt);
    // A '(' that came after '<' is already gone by this search; a type with neither mark keeps its
    // whole lower-cased text.
    const qsizetype paren = b.indexOf(QLatin1Char('('));
    if (paren >= 0)
        b.truncate(paren);
    return b.trimmed();
}

QStringList buildTypeList(const std::array<const CellGrid*, 9>& sections)
{
    // The order is merchant, military, public service, utilitary. Each group's tariff cells follow
    // its own built-in items directly, before the next group starts.
    QStringList items;
    for (const QString& m : merchantMembers())
        items.append(m + QLatin1String(" <mer>"));
    addTaggedCells(items, sections, QStringLiteral("<mer>"));
    items.append(QStringLiteral("Military <mil>"));
    addTaggedCells(items, sections, QStringLiteral("<mil>"));
    items.append(QStringLiteral("P.Service <psv>"));
    addTaggedCells(items, sections, QStringLiteral("<psv>"));
    for (const QString& m : utilitaryMembers())
        items.append(m + QLatin1String(" <uti>"));
    addTaggedCells(items, sections, QStringLiteral("<uti>"));
    return items;
}

} // namespace tarvex::calc::vessel_types
