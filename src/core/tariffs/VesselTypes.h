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
    // The built-in types of a group, in list order, without tags.
    static QStringList builtIn(Group group);

    // The list with tags that the wizard offers. `vesselTypeCells` holds the "Vessel type" cells of the
    // nine section grids, one list per section in section order (Port Access first); cells are taken from
    // the last section to the first, each section's rows top to bottom.
    static QStringList taggedList(const QList<QStringList>& vesselTypeCells);
    // The list shown in the grids' drop-downs and the editor: tags removed, "Merchant" first, "Utilitary"
    // after "P.Service".
    static QStringList shownList(const QStringList& taggedList);
    // `text` without its group tags, trimmed.
    static QString withoutTags(const QString& text);
};

} // namespace tarvex::tariffs
