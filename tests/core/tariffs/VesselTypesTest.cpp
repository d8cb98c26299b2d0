/*
 * Tests VesselTypes on its own lists. taggedList builds the built-in vessel types, each carrying a
 * group tag such as <mer>, and adds the tagged types found in tariff cells. shownList turns that
 * tagged list into display entries, with the tags removed and group headings inserted. withoutTags
 * strips tags from a single name.
 */
#include "tariffs/VesselTypes.h"
#include "TestText.h"

#include <gtest/gtest.h>

using tarvex::tariffs::VesselTypes;

namespace {

using tarvex::testtext::s;

// Builds a QStringList from C strings through s, so expected lists can be written as brace lists.
QStringList list(std::initializer_list<const char*> items)
{
    QStringList result;
    for (const char* item : items)
        result.append(s(item));
    return result;
}

} // namespace

TEST(VesselTypes, BuiltInListsWithoutTariffs)
{
    // With no cells, only the built-in types come back, in their fixed group order.
    const QStringList tagged = VesselTypes::taggedList({});
    EXPECT_EQ(tagged,
              list({"G.Cargo <mer>", "B.Carrier <mer>", "Container <mer>", "RoRo-Ferry <mer>", "Tanker <mer>",
                    "Passenger <mer>", "Liner <mer>", "Military <mil>", "P.Service <psv>", "Tug <uti>",
                    "Pusher <uti>", "Floating dock <uti>", "Fishing vessel <uti>", "RiverCargo-np <uti>",
                    "RiverCargo-sp <uti>", "Barge-np <uti>", "Barge-sp <uti>"}));
    // The headings "Merchant" and "Utilitary" are inserted; the military and P.Service entries
    // stand without a heading of their own.
    EXPECT_EQ(VesselTypes::shownList(tagged),
              list({"Merchant", "G.Cargo", "B.Carrier", "Container", "RoRo-Ferry", "Tanker", "Passenger",
                    "Liner", "Military", "P.Service", "Utilitary", "Tug", "Pusher", "Floating dock",
                    "Fishing vessel", "RiverCargo-np", "RiverCargo-sp", "Barge-np", "Barge-sp"}));
}

TEST(VesselTypes, TaggedCellsJoinTheirGroupOnceFromTheLastSection)
{
    // Nine sections, of which only 0, 1 and 8 hold cells; the rest stay empty lists.
    QList<QStringList> cells(9);
    cells[0] = list({"Reefer <mer>", "Tanker", " Frigate <mil> "});
    cells[1] = list({" Reefer <mer>  ", "Pilot boat <psv>", "Dredger <UTI>"}); // listed already
    cells[8] = list({"Tanker (LPG) <mer>", "", "Reefer <mer>", "Container <mer>"});
    // Untagged "Tanker", the empty cell and a repeat of Container are left out. The added merchant
    // types follow section 8's order, and " Reefer <mer>  " from section 1 does not add a second
    // Reefer.
    const QStringList tagged = VesselTypes::taggedList(cells);

    // A cell joins as written, blanks included, as the wizard offers it and a profile stores it; the
    // shown list trims it.
    const QStringList expected =
        list({"G.Cargo <mer>",        "B.Carrier <mer>",     "Container <mer>",     "RoRo-Ferry <mer>",
              "Tanker <mer>",         "Passenger <mer>",     "Liner <mer>",         "Tanker (LPG) <mer>",
              "Reefer <mer>",         "Military <mil>",      " Frigate <mil> ",     "P.Service <psv>",
              "Pilot boat <psv>",     "Tug <uti>",           "Pusher <uti>",        "Floating dock <uti>",
              "Fishing vessel <uti>", "RiverCargo-np <uti>", "RiverCargo-sp <uti>", "Barge-np <uti>",
              "Barge-sp <uti>"});
    EXPECT_EQ(tagged, expected); // "<UTI>" is not the tag "<uti>"

    const QStringList shown = VesselTypes::shownList(tagged);
    EXPECT_EQ(shown.mid(0, 11), list({"Merchant", "G.Cargo", "B.Carrier", "Container", "RoRo-Ferry", "Tanker",
                                      "Passenger", "Liner", "Tanker (LPG)", "Reefer", "Military"}));
    // Frigate is shown trimmed. The Utilitary heading follows P.Service, so the added psv type
    // Pilot boat is listed below it.
    EXPECT_EQ(shown.mid(11, 4), list({"Frigate", "P.Service", "Utilitary", "Pilot boat"}));
}

TEST(VesselTypes, TagsAreRemovedInAnyLetterCase)
{
    // Here a tag in any letter case is removed, and a tag inside the name joins its two parts with
    // no space.
    EXPECT_EQ(VesselTypes::withoutTags(s("Reefer <MER>")), s("Reefer"));
    EXPECT_EQ(VesselTypes::withoutTags(s("Odd<uti>name <psv>")), s("Oddname"));
    // Both headings appear even when the list holds no merchant or utility type.
    EXPECT_EQ(VesselTypes::shownList(list({"p.service <psv>"})),
              list({"Merchant", "p.service", "Utilitary"}));
}
