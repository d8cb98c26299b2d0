/*
 * Exercises EstimateModel, Totals, TugTotals and WizardFlow on the Estimate fixture. The areas
 * covered are particulars and the call period, vessel type ticks, list refreshes, section totals
 * with clamping and agency fee adjustment, tug totals, wizard pages and buttons, profile names,
 * and finish and cancel. Most tests go through enterCall or setField, because the model recomputes
 * days and lists only once GT, LOA and NT are all set. Messages land in the fixture's
 * ScriptedPrompt log, which the tests clear just before the step they check.
 */
#include "EstimateFixture.h"

#include "TestText.h"
#include "calc/CalcText.h"
#include "calc/TugTotals.h"

#include <gtest/gtest.h>

using namespace tarvex;
using namespace tarvex::calc;
using namespace tarvex::wizard;
using namespace tarvex::calc::test;

namespace {

using tarvex::testtext::q;

} // namespace

TEST(Particulars, PeriodGivesDaysOrAMessage)
{
    // Days include both ends of the period. daysM1 is one less, but stays 1 for a same-day or
    // reversed period. A malformed or impossible date gives 0 for both, plus a format message.
    const struct
    {
        const char* period;
        int days;
        int daysM1;
        const char* message; // "" when none
    } cases[] = {
        {"01.03.2005 - 01.03.2005", 1, 1, ""},
        {"01.03.2005 - 05.03.2005", 5, 4, ""},
        {"05.03.2005 - 01.03.2005", -3, 1,
         "The arrival date is after the departure date.\r\n              Please correct them !"},
        {"01.03.2005-05.03.2005", 0, 0,
         "You have errors in the period of call days!\r\nPlease correct them before going forward.\r\nThe "
         "correct "
         "format (on this computer) is:\r\nDD.MM.YYYY - DD.MM.YYYY\r\nand the format found is:\r\n - "
         ".03.2005-05.03.2005"},
        {"1.3.2005 - 31.2.2005", 0, 0,
         "You have errors in the period of call days!\r\nPlease correct them before going forward.\r\nThe "
         "correct "
         "format (on this computer) is:\r\nDD.MM.YYYY - DD.MM.YYYY\r\nand the format found is:\r\n1.3.2005 - "
         "31.2.2005"},
    };
    for (const auto& c : cases) {
        Estimate e;
        // The period is set first and the log is cleared before NT, so only the message raised
        // when NT completes the particulars is compared.
        e.model->callPeriod = q(c.period);
        e.model->setField(Field::VesselGT, 100);
        e.model->setField(Field::VesselLOA, 50);
        e.prompt.clearLog();
        e.model->setField(Field::VesselNT, 60);
        EXPECT_EQ(e.model->variables().days, c.days) << c.period;
        EXPECT_EQ(e.model->variables().daysM1, c.daysM1) << c.period;
        EXPECT_EQ(e.prompt.messageTexts().join(QLatin1Char('|')), q(c.message)) << c.period;
    }
}

TEST(Particulars, CompletenessRangesAndCaption)
{
    Estimate e;
    EXPECT_FALSE(e.model->setField(Field::VesselLOA, 1000.5)); // above its maximum: refused
    EXPECT_FALSE(e.model->setField(Field::VesselGT, -1));
    e.model->callPeriod = q("01.03.2005 - 03.03.2005");
    e.model->setField(Field::VesselGT, 234.5);
    e.model->setField(Field::VesselLOA, 180);
    // With NT still unset the particulars are incomplete, so the dependent fields stay disabled.
    EXPECT_FALSE(e.model->dependentFieldsEnabled());
    EXPECT_EQ(e.model->variables().days, 0); // nothing refreshed while incomplete
    e.model->setField(Field::VesselNT, 700);
    EXPECT_TRUE(e.model->dependentFieldsEnabled());
    e.model->setField(Field::VesselTCL, 100);
    e.model->setField(Field::VesselTCD, 50);
    e.model->setTypeTicked(e.typeIndex(q("Tanker <mer>")), true);
    e.model->refreshInputValues();
    // GT shows with two decimals, LOA and NT as whole numbers, and TC is TCL + TCD = 100 + 50.
    EXPECT_EQ(e.model->caption(), q("Type: Tanker <mer>, GT: 234.50, LOA: 180, NT: 700, TC: 150, Days: 3"));
    EXPECT_EQ(e.model->variables().tc, 150);
    e.model->setBowThruster(true);
    EXPECT_EQ(e.model->variables().bthr, 0); // follows at the next refresh
    e.model->refreshInputValues();
    EXPECT_EQ(e.model->variables().bthr, 1);
}

TEST(Particulars, TypeSelectionKeepsOneTick)
{
    // Ticking a second type unticks the first, in either order, and the caption names the one
    // left.
    for (bool tankerFirst : {true, false}) {
        Estimate e;
        const int tanker = e.typeIndex(q("Tanker <mer>"));
        const int cargo = e.typeIndex(q("G.Cargo <mer>"));
        e.model->setTypeTicked(tankerFirst ? tanker : cargo, true);
        e.model->setTypeTicked(tankerFirst ? cargo : tanker, true);
        const int second = tankerFirst ? cargo : tanker;
        EXPECT_EQ(e.model->currentVesselTypeIndex(), second);
        EXPECT_FALSE(e.model->isTypeTicked(tankerFirst ? tanker : cargo));
        EXPECT_EQ(e.model->caption(), q("Type: ") + e.model->vesselTypes().at(second));
    }
    Estimate e;
    const int tanker = e.typeIndex(q("Tanker <mer>"));
    e.model->setTypeTicked(tanker, true);
    e.prompt.clearLog();
    // Unticking the only ticked type leaves none and raises exactly one warning.
    e.model->setTypeTicked(tanker, false);
    EXPECT_FALSE(e.model->hasVesselType());
    EXPECT_EQ(e.model->caption(), q("Type: not chosen yet"));
    ASSERT_EQ(e.prompt.log().size(), 1u);
    EXPECT_TRUE(e.prompt.log()[0].message.text.startsWith(q("     CHOOSE (ONLY) ONE TYPE !!!\r\n")));

    e.model->profileLoading = true;
    e.model->setTypeTicked(tanker, true);
    e.model->setTypeTicked(tanker, false);
    EXPECT_EQ(e.prompt.log().size(), 1u); // no warning while a profile loads
}

TEST(Particulars, ARefreshDropsManualTicksAndKeepsAutomaticOnes)
{
    Estimate e;
    e.setSection(section::Quay, {{.code = "Q10", .tariff = "10", .ops = "berth", .remark = "AC"},
                                 {.code = "Q11", .tariff = "20", .ops = "shifting"},
                                 {.code = "Q12", .tariff = "1", .ops = "big only", .tonnage = "1000-5000"}});
    // At GT 500 the Q12 row, limited to tonnage 1000-5000, is left out of the list.
    e.enterCall(q("01.03.2005 - 03.03.2005"), 500, 100, 300, q("Tanker <mer>"));
    ItemList& list = e.model->usualList(slot::Quay);
    ASSERT_EQ(list.size(), 2);
    // A manual tick on Q11 adds 20 to Q10's automatic 10.
    e.model->setItemTicked(slot::Quay, false, 1, true);
    EXPECT_EQ(e.model->subtotal(slot::Quay), 30.0);
    // GT 1500 refreshes the list: Q12 now qualifies, the manual Q11 tick is dropped, and only the
    // AC row Q10 stays ticked.
    e.model->setField(Field::VesselGT, 1500);
    EXPECT_EQ(e.model->usualList(slot::Quay).tickedCodes(), QStringList{q("Q10")});
    EXPECT_EQ(e.model->usualList(slot::Quay).size(), 3);
    EXPECT_EQ(e.model->subtotal(slot::Quay), 0.0); // subtotals cleared by the refresh
}

TEST(Totals, MovementsPaysClampingAndTheAdjustedAgencyFees)
{
    Estimate e;
    EstimateModel& m = *e.model;
    // One subtotal per slot, in slot order.
    const double subs[SlotCount] = {10, 20, -30, 40, 50, 60, 70, 80, 90, 100, 100};
    for (int s = 0; s < SlotCount; ++s)
        m.setSubtotal(s, subs[s]);
    // With the outgoing pilotage slot not counted and Quay not paying, pilotage is 40 alone and
    // Quay is struck out at 0. Tugs are 60 + 70 = 130, and the subtotal of 450 leaves agency fees
    // out.
    m.pilotageOutCounted = false;
    m.setPays(section::Quay, false);
    m.refreshTotals();
    const Totals& t = m.totals();
    EXPECT_EQ(t.section(section::PortAccess), 10);
    EXPECT_EQ(t.section(section::Quay), 0);
    EXPECT_TRUE(t.isStruckOut(section::Quay));
    EXPECT_FALSE(t.isStruckOut(section::PortAccess));
    EXPECT_EQ(t.section(section::Basin), 0); // negative shows and counts as 0.00
    EXPECT_EQ(t.section(section::Pilotage), 40);
    EXPECT_EQ(t.section(section::TugsMooring), 130);
    EXPECT_EQ(t.subtotal(), 10 + 40 + 130 + 80 + 90 + 100);
    EXPECT_EQ(t.agencyFees(), 100);
    EXPECT_EQ(t.adjustedAgencyFees(), 100);
    EXPECT_EQ(t.grandTotal(), t.subtotal() + 100);

    // Until the operator sets a value, the adjusted fee follows agency fees; after
    // setAdjustedAgencyFees it survives later refreshes.
    m.setAdjustedAgencyFees(90);
    EXPECT_EQ(t.grandTotal(), t.subtotal() + 90);
    m.setSubtotal(slot::AgencyFees, 120);
    m.refreshTotals();
    EXPECT_EQ(t.adjustedAgencyFees(), 90); // the operator's value stays

    m.setTypeTicked(e.typeIndex(q("Liner <mer>")), true); // choosing a type sets it back to 0
    EXPECT_EQ(t.adjustedAgencyFees(), 0);
    m.setSubtotal(slot::AgencyFees, 120);
    m.refreshTotals();
    EXPECT_EQ(t.adjustedAgencyFees(), 120);

    // 5e12 exceeds Totals::Maximum, so both the section and the grand total are clamped to it.
    m.setSubtotal(slot::PortAccess, 5e12);
    m.refreshTotals();
    EXPECT_EQ(t.section(section::PortAccess), Totals::Maximum);
    EXPECT_EQ(t.grandTotal(), Totals::Maximum);
}

TEST(TugTotals, RowsWithTimeAreTugs)
{
    // The first row is a header. A row with HP but no time, a blank row, and a row whose hours are
    // not a number and whose minutes are empty are not tugs, so 3 of the 6 rows count.
    const TextGrid grid = TextGrid::fromRows({{q("Hours"), q("Minutes"), q("HP"), q("Lines")},
                                              {q("1"), q("60"), q("1200"), q("1")},
                                              {q("1"), q("60"), q("1200"), q("0")},
                                              {q("0"), q("0"), q("3000"), q("0")},
                                              {QString(), QString(), QString(), QString()},
                                              {q("0"), q("30"), q(" 800 "), q("2.5")},
                                              {q("x"), q(""), q("100"), q("3.5")}});
    const TugTotals t = TugTotals::compute(grid);
    EXPECT_EQ(t.tugs, 3);
    EXPECT_DOUBLE_EQ(t.tthrs, 4.5);
    EXPECT_DOUBLE_EQ(t.ttmns, 270);
    EXPECT_DOUBLE_EQ(t.ttls, 1 + 0 + 2);
    // HP ' 800 ' counts as 800 in tthp, but the text copies the cell untrimmed.
    EXPECT_DOUBLE_EQ(t.tthp, 3200);
    EXPECT_TRUE(t.tugValuesText.startsWith(q("\r\ntug[1].hours   := 2.00;\r\ntug[1].minutes := 120.00;\r\n"
                                             "tug[1].hp      := 1200;\r\ntug[1].lines   := 1;\r\n")));
    EXPECT_TRUE(t.tugValuesText.endsWith(q("tug[3].hours   := 0.50;\r\ntug[3].minutes := 30.00;\r\n"
                                           "tug[3].hp      :=  800 ;\r\ntug[3].lines   := 2.5;\r\n")));
}

TEST(Wizard, PagesAndTheirButtons)
{
    Estimate e;
    WizardFlow& f = *e.flow;
    // The debrief button reads Tariffs on the start page, Debrief on section pages and Print on
    // the totals page.
    EXPECT_EQ(f.debriefCaption(), q("&Tariffs"));
    EXPECT_FALSE(f.next()); // no period, particulars or type
    e.setSection(
        section::PortAccess,
        {{.code = "PA10", .tariff = "0.26", .chargeBase = "Euro/gtu", .ops = "dues", .remark = "AC"}});
    e.enterCall(q("06.04.2026 - 11.04.2026"), 31250, 189.99, 18540, q("B.Carrier <mer>"));
    ASSERT_TRUE(f.next());
    EXPECT_EQ(f.page(), WizardPage::PortAccess);
    EXPECT_EQ(f.debriefCaption(), q("&Debrief"));
    EXPECT_TRUE(f.startPageEnabled());
    // 0.26 × GT 31250 = 8125.00.
    EXPECT_EQ(e.model->subtotalLabel(section::PortAccess), q("8125.00")); // the sample's worked example
    f.goToPage(WizardPage::Totals);
    EXPECT_EQ(f.debriefCaption(), q("&Print"));
    EXPECT_FALSE(f.endPageEnabled());
    // GT 31250, LOA 189.99 rounded to 190, TCL 0 as it is unset, and the type name cut before its
    // bracketed part.
    EXPECT_EQ(f.profileToSave, q("31250.190.0.B.Carrier"));
    EXPECT_EQ(e.model->totals().grandTotal(), 8125.0);
    f.debrief();
    ASSERT_EQ(e.model->checkLists().values().size(), 1);
    EXPECT_EQ(e.model->checkLists().values()[0].fee, q("8125.00"));
    // Once a profile has been loaded, the start and end page buttons stay disabled on the
    // particulars page.
    e.model->profileLoaded = true;
    f.goToPage(WizardPage::VesselPart);
    EXPECT_FALSE(f.endPageEnabled());
    EXPECT_FALSE(f.startPageEnabled());
}

TEST(Wizard, ProposedProfileNames)
{
    Estimate e;
    // Without a pattern, the name is the rounded GT, LOA and TCL followed by the type name: 345.4
    // gives 345, and 999.6 gives 1000.
    e.enterCall(q("01.03.2005 - 03.03.2005"), 345.4, 180, 100, q("Tanker <mer>"));
    e.model->setField(Field::VesselTCL, 150);
    const QDateTime now(QDate(2005, 3, 25), QTime(14, 7));
    EXPECT_EQ(e.flow->proposedProfileName(now), q("345.180.150.Tanker"));
    e.model->setField(Field::VesselGT, 999.6);
    EXPECT_EQ(e.flow->proposedProfileName(now), q("1000.180.150.Tanker"));
    // In a pattern, the MM after HH is minutes and the other MM is the month; TYPE matches in
    // either case.
    e.model->settings().uniqueIdPattern = q("DD.MM.YYYY.HH.MM.TYPE");
    EXPECT_EQ(e.flow->proposedProfileName(now), q("25.03.2005.14.07.Tanker"));
    e.model->settings().uniqueIdPattern = q("MM.DD.YYYY.HH.MM.type");
    EXPECT_EQ(e.flow->proposedProfileName(now), q("03.25.2005.14.07.Tanker"));
}

TEST(Wizard, FinishAndCancel)
{
    Estimate e;
    // The hooks count their calls, and goOn is the value the save hook returns.
    int saves = 0, exports = 0;
    bool goOn = true;
    e.flow->hooks.saveProfile = [&] {
        ++saves;
        return goOn;
    };
    e.flow->hooks.exportProforma = [&] { ++exports; };
    e.model->settings().exportOnFinish = true;
    e.model->setSubtotal(slot::AgencyFees, 100);
    e.model->refreshTotals();
    // A name of blanks counts as no name: nothing is saved and a message asks for a name, yet the
    // export still runs and the result is Ok.
    e.flow->profileToSave = q("  ");
    e.flow->finish();
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(exports, 1);
    EXPECT_EQ(e.prompt.messageTexts().last(), q("You have to name this profile before saving it !"));
    EXPECT_EQ(e.model->totals().adjustedAgencyFees(), 0);
    EXPECT_EQ(e.flow->result(), WizardFlow::Result::Ok);

    e.flow->profileToSave = q("Atlantic");
    EXPECT_TRUE(e.flow->finish());
    EXPECT_EQ(saves, 1);

    // The operator would rather rename than replace another profile: the wizard stays open, unexported.
    goOn = false;
    e.model->setAdjustedAgencyFees(90);
    EXPECT_FALSE(e.flow->finish());
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(exports, 2);
    EXPECT_EQ(e.model->totals().adjustedAgencyFees(), 90);

    e.setSection(section::Quay, {{.code = "Q10", .tariff = "1", .ops = "x"}});
    e.enterCall(q("01.03.2005 - 03.03.2005"), 100, 100, 100, q("Tanker <mer>"));
    EXPECT_EQ(e.grids[section::Quay].cell(0, 1), q("A"));
    const int clears = e.scripts.clears;
    // Cancel clears the mark in column 1 of the Quay grid's first row and resets the scripts, the
    // caption and the last calculated slot.
    e.flow->cancel();
    EXPECT_EQ(e.grids[section::Quay].cell(0, 1), QString());
    EXPECT_GT(e.scripts.clears, clears);
    EXPECT_EQ(e.model->caption(), q("Type: cancelled"));
    EXPECT_EQ(e.model->lastCalculatedSlot(), -1);
    EXPECT_EQ(e.flow->result(), WizardFlow::Result::Cancel);
}

TEST(Wizard, CalculateAllSectionsUsesEachMovementsTugs)
{
    Estimate e;
    e.setSection(
        section::TugsMooring,
        {{.code = "TM10", .tariff = "100", .chargeBase = "Euro/tug", .ops = "towage", .remark = "AC"},
         {.code = "TM11",
          .tariff = "10",
          .chargeBase = "Euro/tughour",
          .ops = "per tug hour",
          .remark = "AC"}});
    e.setSection(section::Pilotage, {{.code = "P10", .tariff = "7", .ops = "pilot", .remark = "AC"}});
    e.enterCall(q("01.03.2005 - 03.03.2005"), 100, 100, 100, q("Tanker <mer>"));
    TextGrid& out = e.model->tugsGrid(Movement::Outgoing);
    // 100 per tug plus 10 per tug hour for 2 hours gives 100 + 2 × 10 = 120 for the outgoing tugs.
    out.setCell(0, 1, q("2"));
    e.model->pilotageOutCounted = false;
    e.model->calculateAllSections();
    // Incoming: the reset zeroed its grid, so no tugs. Outgoing: one tug of 2 hours.
    EXPECT_EQ(e.model->subtotal(slot::TugsIn), 0.0);
    EXPECT_EQ(e.model->subtotal(slot::TugsOut), 100.0 + 20.0);
    EXPECT_EQ(e.model->subtotal(slot::PilotageOut), 7.0);
    // After calculating every slot, the model is left with the tug movement at Incoming.
    EXPECT_EQ(e.model->tugsMovement(), Movement::Incoming);
    EXPECT_EQ(e.model->totals().section(section::Pilotage), 7.0);
    // Grand total: tugs 0 + 120 plus pilotage 7.
    EXPECT_EQ(e.model->totals().grandTotal(), 127.0);
    EXPECT_EQ(e.model->slotResult(slot::TugsOut).fees.cell(5, 2), q("(10)*(2.00+0.00+0.00)"));
}
