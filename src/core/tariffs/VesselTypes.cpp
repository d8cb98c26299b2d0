/*
 * Supplies the fixed vessel-type vocabulary of four groups and turns the types written in tariff
 * cells into the lists the wizard and grids offer. kGroups fixes the group order everywhere.
 * taggedList lists each group's built-in types with its tag, followed by the user's cells carrying
 * that tag. shownList strips those tags for display, while membersText and baseType give the
 * lower-case forms that type lookups compare.
 */
#include "VesselTypes.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <iterator>

namespace tarvex::tariffs {
namespace {

// This order sets the order of groups in taggedList and the slot of each group's text in
// membersText.
constexpr VesselTypes::Group kGroups[] = {VesselTypes::Group::Merchant, VesselTypes::Group::Military,
                                          VesselTypes::Group::PublicService, VesselTypes::Group::Utility};

} // namespace

QString VesselTypes::tag(Group group)
{
    switch (group) {
    case Group::Merchant:
        return QStringLiteral("<mer>");
    case Group::Military:
        return QStringLiteral("<mil>");
    case Group::PublicService:
        return QStringLiteral("<psv>");
    case Group::Utility:
        return QStringLiteral("<uti>");
    }
    // Reached only for a value outside the enum, which gives an empty string.
    return {};
}

QString VesselTypes::groupWord(Group group)
{
    switch (group) {
    case Group::Merchant:
        return QStringLiteral("Merchant");
    case Group::Military:
        return QStringLiteral("Military");
    case Group::PublicService:
        return QStringLiteral("P.Service");
    case Group::Utility:
        return QStringLiteral("Utilitary");
    }
    return {};
}

bool VesselTypes::isGroupWord(const QString& entry)
{
    // Exact, case-sensitive comparison: "merchant" or " Merchant" is not a group word.
    return std::any_of(std::begin(kGroups), std::end(kGroups),
                       [&](Group group) { return entry == groupWord(group); });
}

QStringList VesselTypes::builtIn(Group group)
{
    switch (group) {
    case Group::Merchant:
        return {QStringLiteral("G.Cargo"),    QStringLiteral("B.Carrier"), QStringLiteral("Container"),
                QStringLiteral("RoRo-Ferry"), QStringLiteral("Tanker"),    QStringLiteral("Passenger"),
                QStringLiteral("Liner")};
    case Group::Military:
        return {QStringLiteral("Military")};
    case Group::PublicService:
        return {QStringLiteral("P.Service")};
    case Group::Utility:
        return {QStringLiteral("Tug"),           QStringLiteral("Pusher"),
                QStringLiteral("Floating dock"), QStringLiteral("Fishing vessel"),
                QStringLiteral("RiverCargo-np"), QStringLiteral("RiverCargo-sp"),
                QStringLiteral("Barge-np"),      QStringLiteral("Barge-sp")};
    }
    return {};
}

const QString& VesselTypes::membersText(Group group)
{
    // Made once, then only read.
    static const std::array<QString, std::size(kGroups)> texts = [] {
        std::array<QString, std::size(kGroups)> made;
        for (std::size_t g = 0; g < made.size(); ++g) {
            QString text = groupWord(kGroups[g]) + QLatin1Char(';');
            for (const QString& type : builtIn(kGroups[g]))
                text += type + QLatin1Char(';');
            made[g] = text.toLower();
        }
        return made;
    }();
    const auto at = std::find(std::begin(kGroups), std::end(kGroups), group);
    return texts[static_cast<std::size_t>(at - std::begin(kGroups))];
}

QString VesselTypes::baseType(const QString& type)
{
    QString base = type.toLower();
    // Cutting at "<" and then at "(" drops a tag and a parenthesised note: "Barge-sp <uti>" gives
    // "barge-sp".
    const qsizetype lt = base.indexOf(QLatin1Char('<'));
    if (lt >= 0)
        base.truncate(lt);
    const qsizetype paren = base.indexOf(QLatin1Char('('));
    if (paren >= 0)
        base.truncate(paren);
    return base.trimmed();
}

QStringList VesselTypes::taggedList(const QList<QStringList>& vesselTypeCells)
{
    QStringList list;
    // The items without their surrounding blanks, which the cells are compared with.
    QSet<QString> trimmedItems;
    // The cells that may name a group (a tag begins with '<'), trimmed, in the order they are taken: the
    // last section first.
    QList<std::pair<QString, const QString*>> tagged;
    // Pointers into the input cells are kept so each cell can later be added exactly as written;
    // they are used only within this call.
    for (auto section = vesselTypeCells.crbegin(); section != vesselTypeCells.crend(); ++section) {
        for (const QString& cell : *section) {
            if (cell.contains(QLatin1Char('<')))
                tagged.append({cell.trimmed(), &cell});
        }
    }
    // For each group, the built-in items such as "Tug <uti>" come first, followed by the user's
    // cells carrying that tag, such as "Dredger <uti>".
    for (const Group group : kGroups) {
        const QString groupTag = tag(group);
        for (const QString& type : builtIn(group)) {
            list.append(type + QLatin1Char(' ') + groupTag);
            trimmedItems.insert(list.last());
        }
        for (const auto& [type, cell] : std::as_const(tagged)) {
            // The tag test is case-sensitive, so "<MER>" adds nothing. A cell holding two tags is
            // listed under the first in kGroups order and later skipped as already listed. A cell
            // whose trimmed text equals a built-in item, such as "Tanker <mer>", is skipped.
            if (type.isEmpty() || !type.contains(groupTag) || trimmedItems.contains(type))
                continue;
            list.append(*cell);
            trimmedItems.insert(type);
        }
    }
    return list;
}

QString VesselTypes::withoutTags(const QString& text)
{
    QString result = text;
    // The tag with its leading blank is removed first so a tag between words leaves one blank:
    // "Tug <uti> A" gives "Tug A". The second pass removes tags without a blank, as in "Tug<UTI>".
    for (const Group group : kGroups)
        result.replace(QLatin1Char(' ') + tag(group), QString(), Qt::CaseInsensitive);
    for (const Group group : kGroups)
        result.replace(tag(group), QString(), Qt::CaseInsensitive);
    return result.trimmed();
}

QStringList VesselTypes::shownList(const QStringList& taggedList)
{
    // "Merchant" heads the list even when taggedList is empty; the only other group word added
    // here is Utilitary.
    QStringList shown{groupWord(Group::Merchant)};
    const QString publicService = groupWord(Group::PublicService);
    for (const QString& type : taggedList) {
        const QString name = withoutTags(type);
        shown.append(name);
        // Utilitary follows each item equal to "P.Service", ignoring case.
        if (name.compare(publicService, Qt::CaseInsensitive) == 0)
            shown.append(groupWord(Group::Utility));
    }
    return shown;
}

} // namespace tarvex::tariffs
