/*
 * Applies one JSON call description to a fixture estimate with four small tariff sections. It then
 * checks the reported problems and the figures that the model and the JSON report end up with.
 * apply returns one message for each rejected key or value and keeps applying the rest. Afterwards
 * the wizard stands on the totals page.
 */
#include "EstimateFixture.h"

#include "TestText.h"
#include "wizard/CallDescription.h"
#include "wizard/EstimateReport.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace tarvex;
using namespace tarvex::calc;
using namespace tarvex::wizard;
using namespace tarvex::calc::test;

namespace {

using tarvex::testtext::q;

// Parses the literal text. A text that is not a JSON object gives an empty object.
QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

} // namespace

TEST(CallDescription, AppliesParticularsTicksTugsAndSwitches)
{
    Estimate e;
    e.setSection(section::PortAccess,
                 {{.code = "PA10", .tariff = "0.1", .chargeBase = "Euro/gtu", .ops = "dues", .remark = "AC"},
                  {.code = "PA11", .tariff = "100", .ops = "light dues"}});
    e.setSection(
        section::TugsMooring,
        {{.code = "TM10", .tariff = "10", .chargeBase = "Euro/tughour", .ops = "towage", .remark = "AC"}});
    e.setSection(section::NavalAuthority, {{.code = "NA10", .tariff = "40", .ops = "visa", .remark = "AC"}});
    e.setSection(section::AgencyFees, {{.code = "A10", .tariff = "300", .ops = "agency", .remark = "AC"}});
    const QStringList problems = CallDescription::apply(json(R"({
        "efVesselName": "Test", "efCallPeriod": "01.03.2027 - 05.03.2027", "vesselType": "Tanker <mer>",
        "efVesselGT": 1000, "efVesselLOA": 100, "efVesselNT": "600", "efVesselBEAM": 5000,
        "ticks": {"flcbUO_PA": ["PA11", "PA99"], "flcbXX": []},
        "xsgTugs": [[1, 30, 1200, 1], ["", " ", 0, 0]], "xsgTugs2": [[2, 0, 1000, 1]],
        "cbfApply_NA": false, "cbfTMSTOut": false, "efr_AG": 250, "bogus": 1
    })"),
                                                        *e.wizard);
    // BEAM 5000 is over its range and refused, PA99 is not in the section, flcbXX names no list,
    // and bogus is an unknown key. The NT given as the text "600" is still accepted.
    EXPECT_EQ(
        problems,
        (QStringList{q("unknown key bogus"), q("efVesselBEAM: the value is not a number from 0 to 1000"),
                     q("flcbUO_PA: no applicable tariff PA99"), q("ticks: unknown list flcbXX")}));
    const EstimateModel& m = *e.model;
    // The day count includes both ends of 01.03 to 05.03, giving 5.
    EXPECT_EQ(m.variables().days, 5);
    EXPECT_EQ(m.variables().nt, 600);
    EXPECT_EQ(m.usualList(slot::PortAccess).tickedCodes(), (QStringList{q("PA10"), q("PA11")}));
    // PA10 is ticked by its AC remark and PA11 by the tick list: 0.1 × GT 1000 + 100 = 200.
    EXPECT_EQ(m.subtotal(slot::PortAccess), 200.0);
    // Incoming tugs: 1 hour and 30 minutes is 1.5 tug hours × 10 = 15, and the row of blanks and
    // zeros adds nothing. Outgoing: 2 hours × 10 = 20.
    EXPECT_EQ(m.subtotal(slot::TugsIn), 15.0);
    EXPECT_EQ(m.subtotal(slot::TugsOut), 20.0);
    EXPECT_EQ(m.subtotal(slot::NavalAuthority), 40.0);
    const Totals& t = m.totals();
    // cbfTMSTOut false leaves the outgoing 20 out of the section. cbfApply_NA false zeroes the
    // naval authority section, although its slot still shows 40.
    EXPECT_EQ(t.section(section::TugsMooring), 15.0);
    EXPECT_EQ(t.section(section::NavalAuthority), 0.0);
    EXPECT_EQ(t.agencyFees(), 300.0);
    // The adjusted agency fee of 250 from efr_AG, not the 300 subtotal, enters the grand total:
    // 200 + 15 + 250 = 465.
    EXPECT_EQ(t.grandTotal(), 200.0 + 15.0 + 250.0);
    EXPECT_EQ(e.flow->page(), WizardPage::Totals);

    const QJsonObject report = EstimateReport::toJson(m, &e.prompt);
    EXPECT_EQ(report.value(q("vesselType")).toString(), q("Tanker <mer>"));
    EXPECT_EQ(report.value(q("variables")).toObject().value(q("DAYS")).toInt(), 5);
    EXPECT_EQ(report.value(q("totals")).toObject().value(q("efr_GT")).toString(), q("465.00"));
    const QJsonArray slots = report.value(q("slots")).toArray();
    ASSERT_EQ(slots.size(), SlotCount);
    const QJsonObject portAccess = slots.at(0).toObject();
    EXPECT_EQ(portAccess.value(q("subtotal")).toString(), q("200.00"));
    const QJsonArray fees = portAccess.value(q("fees")).toArray();
    ASSERT_EQ(fees.size(), 2);
    // The expression shows the tariff in brackets times the GT with two decimals.
    EXPECT_EQ(fees.at(0).toObject().value(q("expression")).toString(), q("(0.1)*1000.00"));
    EXPECT_EQ(portAccess.value(q("applied")).toArray().at(1).toObject().value(q("name")).toString(),
              q("light dues"));
    EXPECT_EQ(slots.at(slot::TugsOut)
                  .toObject()
                  .value(q("fees"))
                  .toArray()
                  .at(0)
                  .toObject()
                  .value(q("fee"))
                  .toString(),
              q("20.00"));
}
