/*
 * Checks how tariff rows are judged against a call and turned into pick lists. ApplicabilityMarker
 * tests each row's vessel type, tonnage, length and validity cells and writes "A" into column 0 of
 * the rows that apply. SectionListFiller then reads only marked rows into the usual and special
 * item lists. The marker can keep a TariffTextReadings cache across runs, and it reports
 * unreadable dates or broken column titles through the prompt. VesselTypes builds the type list
 * from built-in groups plus the types the section grids name.
 */
#include "EstimateFixture.h"
#include "TariffRows.h"

#include "TestEnvironment.h"
#include "TestText.h"
#include "calc/ApplicabilityMarker.h"
#include "calc/ItemList.h"
#include "calc/SectionListFiller.h"
#include "calc/TariffTextReadings.h"
#include "common/RegionalSettings.h"
#include "common/ScriptedPrompt.h"
#include "tariffs/VesselTypes.h"

#include <gtest/gtest.h>

using namespace tarvex;
using namespace tarvex::calc;
using namespace tarvex::calc::test;

namespace {

using tarvex::testtext::q;

} // namespace

// A cell can match in several ways: by the full type, by its base name before the bracket, by any
// entry of a semicolon list (empty entries are skipped), or by the group its tag names, such as
// "Merchant" for <mer> or "P.Service" for <psv>. Matching ignores letter case, and an empty cell
// matches every type.
TEST(Applicability, VesselTypeRules)
{
    const struct
    {
        const char* type;
        const char* cell;
        bool passes;
    } cases[] = {
        {"Tanker (LPG) <mer>", "Tanker", true},
        {"Tanker (LPG) <mer>", "Tanker (LPG) <mer>", true},
        {"Tanker (LPG) <mer>", "Container; Tanker", true},
        {"Tanker (LPG) <mer>", "Merchant", true},
        {"Tanker (LPG) <mer>", "", true},
        {"Tanker (LPG) <mer>", "Tanker (LNG) <mer>", false},
        {"Tanker (LPG) <mer>", "Utilitary", false},
        {"Frigate <mil>", "Military", true},
        {"Frigate <mil>", "Merchant", false},
        {"Pilot boat <psv>", "P.Service", true},
        {"Pilot boat <psv>", "p.service", true},
        {"RiverCargo-sp <uti>", "Utilitary", true},
        {"G.Cargo <mer>", "G.Cargo; B.Carrier;", true},
        {"B.Carrier <mer>", "G.Cargo;;B.Carrier;", true},
        {"Liner <mer>", "G.Cargo; B.Carrier;", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApplicabilityMarker::testVesselType(q(c.cell), q(c.type)), c.passes)
            << c.type << " / " << c.cell;
}

// A range includes its lower end and excludes its upper one: 500 fails "0-500" but passes "GT:
// 500-900". A "GT:", "NT:" or "TC:" prefix picks the measure, and gross tonnage is used otherwise.
// An empty cell passes, and "-5000" still passes 4999. A lone number, an open upper end, or text
// that is no number fails in these cases.
TEST(Applicability, TonnageAndLengthRanges)
{
    const struct
    {
        const char* cell;
        double gt, nt, tc;
        bool passes;
    } tonnage[] = {
        {"0-500", 500, 0, 0, false},
        {"0-500", 499.99, 0, 0, true},
        {"GT: 500-900", 500, 0, 0, true},
        {"NT: 0-100", 5000, 99, 0, true},
        {"NT: 0-100", 50, 100, 0, false},
        {"TC: 100-900", 0, 0, 150, true},
        {"tc: 100-900", 150, 0, 0, false},
        {"1000", 5000, 0, 0, false},
        {"", 5000, 0, 0, true},
        {"1000-", 5000, 0, 0, false},
        {"-5000", 4999, 0, 0, true},
        {"GT: 300 - 1000000", 31250, 0, 0, true},
        {"abc-def", 0, 0, 0, false},
    };
    for (const auto& c : tonnage)
        EXPECT_EQ(ApplicabilityMarker::testTonnage(q(c.cell), c.gt, c.nt, c.tc), c.passes)
            << c.cell << " " << c.gt;

    EXPECT_TRUE(ApplicabilityMarker::testLength(q("100-200"), 100));
    EXPECT_FALSE(ApplicabilityMarker::testLength(q("100-200"), 200));
    EXPECT_TRUE(ApplicabilityMarker::testLength(q("  "), 200));
    // A lone number does not pass a length equal to it.
    EXPECT_FALSE(ApplicabilityMarker::testLength(q("150"), 150));
}

TEST(Applicability, MarkingStopsAtAnUnreadableDateAndReportsMissingColumns)
{
    ScopedRegionalSettings rs(dayMonthYear());
    // Q12's validity uses a slash instead of " - ", so it cannot be read. Marking of the quay
    // section stops there, leaving Q13 unmarked although it has no restriction.
    TextGrid quay = sectionGrid({
        {.code = "Q10", .validity = "01.03.2005 - 31.03.2005"},
        {.code = "Q11", .vesselType = "Container"},
        {.code = "Q12", .validity = "01.03.2005/10.03.2005"},
        {.code = "Q13"},
    });
    // With only the titles "A" and "Code", the basin grid lacks the columns the marker reads and
    // is reported as corrupt.
    TextGrid basin = TextGrid::fromRows({{q("A"), q("Code")}, {QString(), q("B10")}});
    TextGrid pilot = sectionGrid({{.code = "P10", .tonnage = "0-100"}, {.code = "P11"}});
    std::array<CellGrid*, SectionCount> grids{};
    grids[section::Quay] = &quay;
    grids[section::Basin] = &basin;
    grids[section::Pilotage] = &pilot;
    // Column 0 holds the mark and row 0 the titles, so this marks P10, which its tonnage range
    // should not keep.
    pilot.setCell(0, 1, q("A")); // a stale mark is cleared first

    ScriptedPrompt prompt;
    ApplicabilityMarker marker(grids, prompt);
    QList<int> positions;
    int maximum = -1;
    marker.setProgress([&](int pos, int max, const QString&) {
        positions.append(pos);
        maximum = max;
    });
    // The call runs 10 to 12 March 2005 for a "Tanker <mer>" of 1000 GT. Q10 passes on its dates,
    // Q11 fails on its "Container" type, and P10 fails its 0-100 tonnage range.
    marker.markApplicableTariffs(
        {QDate(2005, 3, 10), QDate(2005, 3, 12), 1000, 500, 0, 100, q("Tanker <mer>")});

    EXPECT_EQ(quay.cell(0, 1), q("A"));
    EXPECT_EQ(quay.cell(0, 2), QString());
    EXPECT_EQ(quay.cell(0, 3), QString());
    EXPECT_EQ(quay.cell(0, 4), QString()); // below the bad date: left unmarked
    EXPECT_EQ(pilot.cell(0, 1), QString());
    EXPECT_EQ(pilot.cell(0, 2), q("A")); // the next section is marked as usual
    // The maximum is the row count of the three present sections: 4 quay, 1 basin and 2 pilotage
    // rows. The last report sets the position back to 0.
    EXPECT_EQ(maximum, 4 + 1 + 2);
    EXPECT_EQ(positions.last(), 0);

    // The date problem comes first and offers only Abort; the column problem follows as an error.
    ASSERT_EQ(prompt.log().size(), 2u);
    EXPECT_EQ(prompt.log()[0].message.text,
              q("Invalid calendar dates found in QUAY !\r\n       Please review/correct them !"));
    EXPECT_EQ(prompt.log()[0].message.buttons, DialogButtons(DialogButton::Abort));
    EXPECT_EQ(prompt.log()[1].message.text,
              q("Corrupt column titles found in BASIN !\r\n    The database should be restored !"));
    EXPECT_EQ(prompt.log()[1].message.kind, MessageKind::Error);
}

// The texts one marking read are kept for the next (an estimate session's, a matrix worker's) by the text
// itself: a cell changed in between, or a change of the machine's date format, is read anew.
TEST(Applicability, KeptReadingsFollowChangedCellsAndTheDateFormat)
{
    // One row, valid 1 to 10 March 2005, for 0-2000 GT.
    TextGrid quay =
        sectionGrid({{.code = "Q10", .validity = "01.03.2005 - 10.03.2005", .tonnage = "0-2000"}});
    std::array<CellGrid*, SectionCount> grids{};
    grids[section::Quay] = &quay;
    ScriptedPrompt prompt;
    TariffTextReadings readings;
    // Each run builds a fresh marker on the same readings, so only the cache carries over between
    // runs. The lambda returns whether row 1 came out marked.
    const auto marked = [&](const QDate& from, double gt) {
        ApplicabilityMarker marker(grids, prompt);
        marker.setReadings(&readings);
        marker.markApplicableTariffs({from, from.addDays(1), gt, 500, 0, 100, q("Tanker <mer>")});
        return quay.cell(0, 1) == q("A");
    };
    {
        const ScopedRegionalSettings rs(dayMonthYear());
        EXPECT_TRUE(marked(QDate(2005, 3, 5), 1000));
        EXPECT_FALSE(marked(QDate(2005, 3, 5), 3000));
        // Editing the cell must make the kept reading stale: 3000 GT, refused under 0-2000, now
        // passes under 0-5000.
        quay.setCell(quay.findColumnByTitle(q("Tonnage Range")), 1, q("0-5000"));
        EXPECT_TRUE(marked(QDate(2005, 3, 5), 3000));
        EXPECT_FALSE(marked(QDate(2005, 6, 15), 1000));
    }
    // Month first: the row is valid from 3 January to 3 October.
    RegionalSettings monthDayYear = dayMonthYear();
    // The cached day-first reading must not survive the format change, since 15 June passes only
    // if the text is read again.
    monthDayYear.shortDateFormat = q("MM.dd.yyyy");
    const ScopedRegionalSettings rs(monthDayYear);
    EXPECT_TRUE(marked(QDate(2005, 6, 15), 1000));
    EXPECT_FALSE(marked(QDate(2005, 11, 15), 1000));
    // Neither format met an unreadable date, so no message was shown.
    EXPECT_TRUE(prompt.log().empty());
}

TEST(Applicability, ListsTakeTheFirstRowOfAnOperationAndTickAutomatically)
{
    TextGrid grid = sectionGrid({
        {.code = "TM10", .ops = "Towage", .remark = "AC, TS(in1,out1)"},
        {.code = "TM11", .ops = " Towage "},            // same operation: skipped with its code
        {.code = "TM12", .ops = "Mooring", .mark = ""}, // not marked
        {.code = "x12", .ops = "Night", .remark = "AC"},
        {.code = "xTMR13", .ops = "Towage"}, // the special list has its own texts
        {.code = "", .ops = "No code"},
        {.code = "TM14", .ops = ""},
        {.code = "TM15", .ops = ""}, // an empty text is never "already listed"
    });
    markAll(grid);
    // Row 3 is TM12, so clearing its mark after markAll keeps it out of both lists.
    grid.setCell(0, 3, QString());
    ItemList usual, special;
    // The stale "old" entry must be gone, because the filled lists hold only the rows below.
    usual.append(q("old"), q("OLD"), true);
    QStringList named;
    // The callback receives the two names from TM10's remark "TS(in1,out1)".
    SectionListFiller::fill(grid, usual, special,
                            [&](const QString& in, const QString& out) { named << in << out; });

    // Codes starting with "x" go to the special list and the rest to the usual one. Within a list,
    // a repeated operation is dropped, comparing trimmed text, and a row with no code is left out.
    // Only the rows whose remark holds AC, TM10 and x12, come ticked.
    const QList<ItemList::Item> expectedUsual{
        {q("Towage"), q("TM10"), true}, {QString(), q("TM14"), false}, {QString(), q("TM15"), false}};
    const QList<ItemList::Item> expectedSpecial{{q("Night"), q("x12"), true},
                                                {q("Towage"), q("xTMR13"), false}};
    EXPECT_EQ(usual.items(), expectedUsual);
    EXPECT_EQ(special.items(), expectedSpecial);
    EXPECT_EQ(named, (QStringList{q("in1"), q("out1")}));

    // The two names inside TS(...) come back in order; a remark without a TS part gives nothing.
    const auto names = SectionListFiller::scenarioNames(q("FNP, TS(harbour2,harbour1)"));
    ASSERT_TRUE(names);
    EXPECT_EQ(names->first, q("harbour2"));
    EXPECT_EQ(names->second, q("harbour1"));
    EXPECT_FALSE(SectionListFiller::scenarioNames(q("AC")));
}

TEST(VesselTypes, ListOrderAndBaseType)
{
    Estimate e;
    e.setSection(section::AgencyFees, {{.code = "A10", .vesselType = "Frigate <mil>"},
                                       {.code = "A11", .vesselType = "Tanker (LPG) <mer>"}});
    e.setSection(section::PortAccess, {{.code = "PA10", .vesselType = " Tanker (LPG) <mer> "},
                                       {.code = "PA11", .vesselType = "Dredger <uti>"},
                                       {.code = "PA12", .vesselType = "Tanker"}});
    const QStringList list = e.model->vesselTypes();
    // The 20 entries are 7 built-in merchant types, the tariffs' Tanker (LPG), Military, the
    // tariffs' Frigate, P.Service, 8 built-in utility types and the tariffs' Dredger. The padded
    // duplicate " Tanker (LPG) <mer> " and the tagless "Tanker" add no entry.
    ASSERT_EQ(list.size(), 7 + 1 + 1 + 1 + 1 + 8 + 1);
    EXPECT_EQ(list.at(0), q("G.Cargo <mer>"));
    EXPECT_EQ(list.at(7), q("Tanker (LPG) <mer>"));
    EXPECT_EQ(list.at(8), q("Military <mil>"));
    EXPECT_EQ(list.at(9), q("Frigate <mil>"));
    EXPECT_EQ(list.at(10), q("P.Service <psv>"));
    EXPECT_EQ(list.at(11), q("Tug <uti>"));
    EXPECT_EQ(list.last(), q("Dredger <uti>"));

    using tariffs::VesselTypes;
    // The base type is lowercased and loses both the bracketed detail and the group tag.
    EXPECT_EQ(VesselTypes::baseType(q("Tanker (LPG) <mer>")), q("tanker"));
    EXPECT_EQ(VesselTypes::baseType(q("Military <mil>")), q("military"));
    EXPECT_EQ(VesselTypes::membersText(VesselTypes::Group::Merchant),
              q("merchant;g.cargo;b.carrier;container;roro-ferry;tanker;passenger;liner;"));
    EXPECT_EQ(VesselTypes::membersText(VesselTypes::Group::Utility),
              q("utilitary;tug;pusher;floating dock;fishing "
                "vessel;rivercargo-np;rivercargo-sp;barge-np;barge-sp;"));
}
