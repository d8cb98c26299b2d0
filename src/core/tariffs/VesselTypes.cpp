#include "VesselTypes.h"

#include <algorithm>
#include <iterator>

namespace tarvex::tariffs {
namespace {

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

QString VesselTypes::membersText(Group group)
{
    QString text = groupWord(group) + QLatin1Char(';');
    for (const QString& type : builtIn(group))
        text += type + QLatin1Char(';');
    return text.toLower();
}

QString VesselTypes::baseType(const QString& type)
{
    QString base = type.toLower();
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
    QStringList trimmedItems; // the items without their surrounding blanks, which the cells are compared with
    for (const Group group : kGroups) {
        const QString groupTag = tag(group);
        for (const QString& type : builtIn(group)) {
            list.append(type + QLatin1Char(' ') + groupTag);
            trimmedItems.append(list.last());
        }
        for (auto section = vesselTypeCells.crbegin(); section != vesselTypeCells.crend(); ++section) {
            for (const QString& cell : *section) {
                const QString type = cell.trimmed();
                if (type.isEmpty() || !type.contains(groupTag) || trimmedItems.contains(type))
                    continue;
                list.append(cell);
                trimmedItems.append(type);
            }
        }
    }
    return list;
}

QString VesselTypes::withoutTags(const QString& text)
{
    QString result = text;
    for (const Group group : kGroups)
        result.replace(QLatin1Char(' ') + tag(group), QString(), Qt::CaseInsensitive);
    for (const Group group : kGroups)
        result.replace(tag(group), QString(), Qt::CaseInsensitive);
    return result.trimmed();
}

QStringList VesselTypes::shownList(const QStringList& taggedList)
{
    QStringList shown{groupWord(Group::Merchant)};
    const QString publicService = groupWord(Group::PublicService);
    for (const QString& type : taggedList) {
        const QString name = withoutTags(type);
        shown.append(name);
        if (name.compare(publicService, Qt::CaseInsensitive) == 0)
            shown.append(groupWord(Group::Utility));
    }
    return shown;
}

} // namespace tarvex::tariffs
