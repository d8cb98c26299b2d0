/*
 * Checks that a proforma composed from an estimate's calculated model takes its section totals,
 * item values and vessel particulars from that model, and its options, templates and user name
 * from a settings model created in a temporary folder. CalculatedEstimate builds the shared
 * starting point in a fixed order: tariff sections, the call, the vessel name, one calculation
 * pass, then the settings with a selected user. sectionLines keeps only the Section lines, so the
 * totals can be compared as one block. The last test drives AgencyFeeCheck with scripted answers
 * to show when a lowered agency fee is asked about, kept or reset.
 */
#include "ComposerFixture.h"
#include "EstimateFixture.h"

#include "TestText.h"
#include "common/ScriptedPrompt.h"
#include "proforma/AgencyFeeCheck.h"
#include "proforma/ProformaText.h"
#include "settings/SettingsModel.h"

#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvex;
using namespace tarvex::calc;
using namespace tarvex::calc::test;
using namespace tarvex::proforma;

namespace {

using tarvex::testtext::q;

// An estimate calculated by the wizard's model: port access with a floor, pilotage in both movements and
// the agency fees.
struct CalculatedEstimate
{
    // Sections and the call must be in place before calculateAllSections, because the totals come
    // from both. The settings can only be created once the temporary folder exists.
    CalculatedEstimate()
    {
        // The floor lifts the formula value GT*0.15 = 1000 * 0.15 = 150 to 200, which is the Port
        // Access total expected below.
        e.setSection(section::PortAccess, {{.code = "PA10",
                                            .tariff = "GT*0.15",
                                            .chargeBase = "Euro, 200",
                                            .ops = "Port dues",
                                            .remark = "AC"}});
        // The test expects this record's basis line twice and a Pilotage total of 14, that is 7 in
        // each movement.
        e.setSection(section::Pilotage,
                     {{.code = "P10", .tariff = "7", .ops = "pilot", .remark = "AC, FNP"}});
        e.setSection(section::AgencyFees, {{.code = "A10", .tariff = "50", .ops = "agency", .remark = "AC"}});
        // The purpose tag <mer> in the type is printed as "(merchant)" in the particulars line.
        e.enterCall(q("01.03.2005 - 03.03.2005"), 1000, 100, 100, q("Tanker <mer>"));
        e.model->vesselName = q("Aegean Star");
        e.model->calculateAllSections();
        settings.create(folder.path());
        // Index 1 selects the second name of the list, and that name ends the composed proforma.
        settings.setNameList(q("cbxCrtUser"), settings::NameList{{q("A. Popescu"), q("B. Ionescu")}, 1, {}});
    }

    Estimate e;
    // Declared before settings, so the folder exists when the constructor creates the settings in
    // it, and it is destroyed after them.
    QTemporaryDir folder;
    settings::SettingsModel settings;
};

// Keeps the document order, including the blank separator line that follows each total.
QStringList sectionLines(const Proforma& p)
{
    QStringList lines;
    for (const ProformaLine& line : p.lines())
        if (line.kind == LineKind::Section)
            lines.append(line.text);
    return lines;
}

TEST(EstimateProforma, TotalsAndItemsComeFromTheModel)
{
    CalculatedEstimate c;
    // With an empty section-name list compose uses the default section titles. The fourth value
    // becomes the proforma's profile name.
    ProformaText::Context context{q("calling the port"), q("Constantza"), {}, q("profile"), {}};
    Proforma p = ProformaText::compose(*c.e.model, c.settings, context);
    // 200 + 14 + 50 = 264. Sections whose total is zero print no block.
    EXPECT_EQ(
        sectionLines(p),
        (QStringList{q(">>  Port Access  =  200.00 Euro"), q(" "), q(">>  Pilotage  =  14.00 Euro"), q(" "),
                     q(">>  Agency  =  50.00 Euro"), q(" "), q(">>  Grand Total  =  264.00 Euro"), q(" ")}));
    const QStringList texts = p.texts();
    // The item shows the formula's own value, before the floor; the FNP tariff its value for a formula.
    EXPECT_TRUE(texts.contains(QString(QChar(0x2022)) + q(" Port dues = 150.00 Euro")));
    // The explicit formula shows the GT value before the formula and turns the charge base's
    // trailing number into a "not less than" clause.
    EXPECT_TRUE(texts.contains(q("         calculated by: 1000.00 GT*0.15 Euro, not less than 200 Euro")));
    EXPECT_EQ(texts.count(q("         calculated by: 7.00 Euro")), 2);
    EXPECT_TRUE(texts.contains(q("- type: Tanker (merchant), GT=1000.00, NT=100.00, LOA=100.00, B=0.00;")));
    EXPECT_EQ(texts.last(), q("B. Ionescu - "));
    EXPECT_EQ(p.profileName, q("profile"));

    // The agency block prints the adjusted fees, and the totals the machine's decimal separator.
    c.e.model->setAdjustedAgencyFees(40);
    c.e.model->settings().regional.decimalSeparator = QLatin1Char(',');
    // The nine names replace the section titles by position, but only the sections with totals
    // print: PA, P and AF.
    context.sectionNames =
        QStringList{q("PA"), q("Q"), q("B"), q("P"), q("TM"), q("NA"), q("SC"), q("PU"), q("AF")};
    p = ProformaText::compose(*c.e.model, c.settings, context);
    // 200 + 14 + 40 = 254, because the adjusted fee replaces the calculated 50.
    EXPECT_EQ(sectionLines(p), (QStringList{q(">>  PA  =  200,00 Euro"), q(" "), q(">>  P  =  14,00 Euro"),
                                            q(" "), q(">>  AF  =  40,00 Euro"), q(" "),
                                            q(">>  Grand Total  =  254,00 Euro"), q(" ")}));
    // Item basis values keep the point, because only the totals follow the regional separator.
    EXPECT_TRUE(p.texts().contains(q("         calculated by: 7.00 Euro")));

    // Each line becomes one object with its kind letter and text. The plain text ends every line
    // with a newline, so the newline count equals the line count.
    const QJsonArray json = ProformaText::toJson(p);
    ASSERT_EQ(json.size(), p.size());
    EXPECT_EQ(json.first().toObject(),
              (QJsonObject{{q("kind"), q("P")}, {q("text"), p.lines().front().text}}));
    EXPECT_EQ(ProformaText::plainText(p).count(QLatin1Char('\n')), p.size());
}

TEST(EstimateProforma, OptionsAndTemplatesComeFromTheSettingsCopies)
{
    CalculatedEstimate c;
    // Options and the currency name reach the next compose without accept. The spaces around the
    // currency name are trimmed, giving "USD".
    c.settings.setValue(q("cbfExplicitFormula"), false);
    c.settings.setValue(q("cbfPrintINTR"), false);
    c.settings.setValue(q("cbfPrintENDG"), false);
    c.settings.setValue(q("efCurrName"), q("  USD "));
    // An edited memo reaches the proforma only once the settings are accepted.
    c.settings.setValue(q("mmSECT"), q("Total <<SECTION_NAME>>: <<SECTION_TOTAL>>"));
    // A default Context, so the default section names are used.
    const ProformaText::Context context;
    QStringList texts = ProformaText::compose(*c.e.model, c.settings, context).texts();
    EXPECT_EQ(texts.first(), QString(QChar(0x2022)) + q(" Port dues = 150.00 USD"));
    // With the explicit formula off, the formula and charge base print as written. "Euro" stays in
    // the charge base, while the amounts use the settings' currency.
    EXPECT_EQ(texts.at(1), q("         calculated by: GT*0.15 Euro, 200"));
    EXPECT_EQ(texts.at(2), q(">>  Port Access  =  200.00 USD"));

    EXPECT_TRUE(c.settings.accept().ok());
    texts = ProformaText::compose(*c.e.model, c.settings, context).texts();
    EXPECT_EQ(texts.at(2), q("Total Port Access: 200.00 USD"));
}

TEST(AgencyFeeCheck, ADiscountNeedsConfirmation)
{
    // A fee below the subtotal of 100 asks for confirmation. "Yes" keeps it, while "No" or no
    // answer resets it to 100 and the proforma does not print. A fee equal to or above the
    // subtotal is accepted without asking.
    const struct
    {
        double adjusted;
        const char* answer;
        bool prints;
        bool asks;
        double adjustedAfter;
    } cases[] = {
        {90, "Yes", true, true, 90}, {90, "No", false, true, 100},
        {90, "", false, true, 100}, // no answer: the focused "&No"
        {100, "", true, false, 100}, {110, "", true, false, 110},
    };
    for (const auto& c : cases) {
        Estimate e;
        // Only the agency subtotal is set, so after refreshTotals the grand total equals the
        // agency fee in force, and it follows any reset.
        e.model->setSubtotal(slot::AgencyFees, 100);
        e.model->refreshTotals();
        e.model->setAdjustedAgencyFees(c.adjusted);
        // An empty answer leaves the prompt with no scripted reply.
        ScriptedPrompt prompt(*c.answer ? QStringList{q(c.answer)} : QStringList{});
        EXPECT_EQ(AgencyFeeCheck::confirm(*e.model, prompt), c.prints) << c.adjusted << c.answer;
        // ASSERT rather than EXPECT, so that front() below is only reached when a question was
        // logged.
        ASSERT_EQ(prompt.log().size(), c.asks ? 1u : 0u);
        EXPECT_EQ(e.model->totals().adjustedAgencyFees(), c.adjustedAfter);
        EXPECT_EQ(e.model->totals().grandTotal(), c.adjustedAfter);
        if (c.asks) {
            const UserMessage& m = prompt.log().front().message;
            EXPECT_EQ(m.text, AgencyFeeCheck::question());
            EXPECT_EQ(m.buttons, DialogButton::Yes | DialogButton::No);
            EXPECT_EQ(m.defaultButton, DialogButton::No);
            EXPECT_EQ(m.style, BoxStyle::ProgramBox);
            EXPECT_EQ(m.kind, MessageKind::Confirmation);
        }
    }
}

} // namespace
