#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tarvex::tariffs {

// The vessel type vocabulary: four groups, each marked by a tag after the type's name, with their built-in
// types; the user adds types by writing a name and a tag in any "Vessel type" cell of the tariffs.
class VesselTypes final
{
public:
    enum class Group { Merchant, Military, PublicService, Utility };

    // "<mer>", "<mil>", "<psv>", "<uti>".
    static QString tag(Group group);
    // "Merchant", "Military", "P.Service", "Utilitary".
    static QString groupWord(Group group);
    // Whether `entry` is one of the four group words, written exactly so.
    static bool isGroupWord(const QString& entry);
    // The built-in types of a group, in list order, without tags.
    static QStringList builtIn(Group group);
    // The group's word and its built-in types in lower case, each followed by ";":
    // "merchant;g.cargo;...;liner;". The applicability rules look a base type up in it.
    static const QString& membersText(Group group);
    // The type's text in lower case, cut before its first "<", then before its first "(", trimmed:
    // "Tanker (LPG) <mer>" gives "tanker".
    static QString baseType(const QString& type);

    // The list with tags that the wizard offers. `vesselTypeCells` holds the "Vessel type" cells of the
    // nine section grids, one list per section in section order (Port Access first); cells are taken from
    // the last section to the first, each section's rows top to bottom. A cell is added whole, as written,
    // unless it is blank or equals an item already listed (both compared without surrounding blanks).
    static QStringList taggedList(const QList<QStringList>& vesselTypeCells);
    // The list shown in the grids' drop-downs and the editor: tags removed, "Merchant" first, "Utilitary"
    // after "P.Service".
    static QStringList shownList(const QStringList& taggedList);
    // `text` without its group tags, trimmed.
    static QString withoutTags(const QString& text);
};

} // namespace tarvex::tariffs
