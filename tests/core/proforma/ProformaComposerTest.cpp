/*
 * Checks the line structure that ProformaComposer builds from a ProformaSource and
 * ProformaOptions. render turns each line into "kind|text", where P, I, S, N and E mark
 * introduction, item, section, note and ending lines. The table of structure cases edits the
 * short-template options or the sample source and fixes where items and subtotal blocks stand.
 * Further tests check the whole document from the default templates, the reading of zero totals
 * under a comma decimal separator, and the optional basis line that calc::FeeBasis records add
 * under each fee.
 */
#include "ComposerFixture.h"

#include "TestEnvironment.h"
#include "TestText.h"
#include "common/RegionalSettings.h"
#include "proforma/ProformaComposer.h"
#include "proforma/ProformaSource.h"

#include <gtest/gtest.h>

using namespace tarvex;
using namespace tarvex::proforma;
using namespace tarvex::proforma::test;

namespace {

using tarvex::testtext::q;

// Converts string literals through q, keeping their order.
QStringList list(std::initializer_list<const char*> lines)
{
    QStringList out;
    for (const char* line : lines)
        out.append(q(line));
    return out;
}

// Where the sub-total blocks stand, and which parts print, for every option that changes the structure.
struct StructureCase
{
    const char* name;
    void (*change)(ProformaOptions&, ProformaSource&);
    std::initializer_list<const char*> expected;
};

// In the first case the Quay total is zero, so its item Q10 prints but its block does not, and Q10
// falls just before the pilotage items. The grand total is 150 + 200 + 50 = 400.
const StructureCase kStructureCases[] = {
    {"subtotals after the items, zero ones left out",
     [](ProformaOptions&, ProformaSource&) {},
     {"P|Intro Aegean Star", "I|PA10", "S|Port Access 150.00 Euro", "S| ", "I|Q10", "I|P10", "I|P11",
      "S|Pilotage 200.00 Euro", "S| ", "I|A10", "S|Agency 50.00 Euro", "S| ", "S|Grand Total 400.00 Euro",
      "S| ", "N|Note", "E|End A. Popescu"}},
    {"subtotals as titles",
     [](ProformaOptions& o, ProformaSource&) { o.sectionAsTitle = true; },
     {"P|Intro Aegean Star", "S| ", "S|Port Access 150.00 Euro", "I|PA10", "I|Q10", "S| ",
      "S|Pilotage 200.00 Euro", "I|P10", "I|P11", "S| ", "S|Agency 50.00 Euro", "I|A10", "S| ",
      "S|Grand Total 400.00 Euro", "S| ", "N|Note", "E|End A. Popescu"}},
    {"zero subtotals printed",
     [](ProformaOptions& o, ProformaSource&) { o.sectionPrintZero = true; },
     {"P|Intro Aegean Star",
      "I|PA10",
      "S|Port Access 150.00 Euro",
      "S| ",
      "I|Q10",
      "S|Quay 0.00 Euro",
      "S| ",
      "S|Basin 0.00 Euro",
      "S| ",
      "I|P10",
      "I|P11",
      "S|Pilotage 200.00 Euro",
      "S| ",
      "S|Tugs 0.00 Euro",
      "S| ",
      "S|Naval 0.00 Euro",
      "S| ",
      "S|Special Cases 0.00 Euro",
      "S| ",
      "S|Port Utilities 0.00 Euro",
      "S| ",
      "I|A10",
      "S|Agency 50.00 Euro",
      "S| ",
      "S|Grand Total 400.00 Euro",
      "S| ",
      "N|Note",
      "E|End A. Popescu"}},
    {"zero subtotals printed as titles",
     [](ProformaOptions& o, ProformaSource&) {
         // With both options, each block opens with a blank and the total, followed by its items.
         // Zero sections still get a block, and Basin has one with no items.
         o.sectionPrintZero = true;
         o.sectionAsTitle = true;
         o.printIntroduction = o.printNote = o.printEnding = false;
     },
     {"S| ",
      "S|Port Access 150.00 Euro",
      "I|PA10",
      "S| ",
      "S|Quay 0.00 Euro",
      "I|Q10",
      "S| ",
      "S|Basin 0.00 Euro",
      "S| ",
      "S|Pilotage 200.00 Euro",
      "I|P10",
      "I|P11",
      "S| ",
      "S|Tugs 0.00 Euro",
      "S| ",
      "S|Naval 0.00 Euro",
      "S| ",
      "S|Special Cases 0.00 Euro",
      "S| ",
      "S|Port Utilities 0.00 Euro",
      "S| ",
      "S|Agency 50.00 Euro",
      "I|A10",
      "S| ",
      "S|Grand Total 400.00 Euro",
      "S| "}},
    {"no sub-totals: the items and the grand total",
     [](ProformaOptions& o, ProformaSource&) { o.printSections = false; },
     {"P|Intro Aegean Star", "I|PA10", "I|Q10", "I|P10", "I|P11", "I|A10", "S|Grand Total 400.00 Euro", "S| ",
      "N|Note", "E|End A. Popescu"}},
    {"no items",
     [](ProformaOptions& o, ProformaSource&) { o.printItems = false; },
     {"P|Intro Aegean Star", "S|Port Access 150.00 Euro", "S| ", "S|Pilotage 200.00 Euro", "S| ",
      "S|Agency 50.00 Euro", "S| ", "S|Grand Total 400.00 Euro", "S| ", "N|Note", "E|End A. Popescu"}},
    {"nothing chosen still prints the grand total, zero or not",
     [](ProformaOptions& o, ProformaSource& s) {
         // Even with every part off, the grand total and its blank remain. A "0.00" grand total is
         // not dropped the way a zero subtotal is.
         o.printIntroduction = o.printItems = o.printSections = o.printNote = o.printEnding = false;
         s.grandTotal = QStringLiteral("0.00");
     },
     {"S|Grand Total 0.00 Euro", "S| "}},
    {"nothing chosen, titles: a separator before the grand total",
     [](ProformaOptions& o, ProformaSource&) {
         // With titles on, a blank separator still opens before the grand total.
         o.printIntroduction = o.printItems = o.printSections = o.printNote = o.printEnding = false;
         o.sectionAsTitle = true;
     },
     {"S| ", "S|Grand Total 400.00 Euro", "S| "}},
    {"empty templates give no lines; the currency is the settings' one",
     [](ProformaOptions& o, ProformaSource&) {
         // Cleared templates give no lines at all, not empty ones. The note template is kept, so
         // "Note" still prints. Totals take the currency set here.
         o.templates.introduction.clear();
         o.templates.item.clear();
         o.templates.ending.clear();
         o.currencyName = QStringLiteral("USD");
     },
     {"S|Port Access 150.00 USD", "S| ", "S|Pilotage 200.00 USD", "S| ", "S|Agency 50.00 USD", "S| ",
      "S|Grand Total 400.00 USD", "S| ", "N|Note"}},
    {"pilotage applied in one movement only still gets its block after the outgoing slot",
     [](ProformaOptions& o, ProformaSource& s) {
         // Clearing slot 4 removes P11, yet the Pilotage total still prints after P10.
         s.slots[4].records.clear();
         o.printIntroduction = o.printNote = o.printEnding = false;
     },
     {"I|PA10", "S|Port Access 150.00 Euro", "S| ", "I|Q10", "I|P10", "S|Pilotage 200.00 Euro", "S| ",
      "I|A10", "S|Agency 50.00 Euro", "S| ", "S|Grand Total 400.00 Euro", "S| "}},
};

TEST(ProformaComposer, StructureFollowsTheOptions)
{
    // Fresh options and source for each case, so the edits stay local. The case name labels a
    // failure.
    for (const StructureCase& c : kStructureCases) {
        ProformaOptions options = shortTemplates();
        ProformaSource source = sampleSource();
        c.change(options, source);
        EXPECT_EQ(render(ProformaComposer::compose(source, options)), list(c.expected)) << c.name;
    }
}

TEST(ProformaComposer, DefaultTemplatesGiveTheWholeDocument)
{
    const Proforma p = ProformaComposer::compose(sampleSource(), ProformaOptions::defaults());
    const QString bullet = QString(QChar(0x2022));
    // Under the default options the zero Quay section prints its item lines but no subtotal block.
    QStringList expected = list({
        "P|Please find herein the d/a proforma for the vessel Aegean Star calling the port Constantza,",
        "P|given basis 4 days and the following particulars:",
        "P|- type: Tanker (merchant), GT=1000.00, NT=500.00, LOA=120.50, B=20.00;",
        "P|- has bow-thruster - yes, has stern-thruster - no,",
        "P|- cargo name: crude oil, cargo (tons) to operate: loading 1000.00, disch. 250.00",
        "P|- containers units to operate: 15: (load 10, disch. 5).",
        "P|",
        "I|* Port dues = 150.00 Euro",
        "I|         calculated by: 1000.00 GT*0.15 Euro/gtu, not less than 100 Euro",
        "S|>>  Port Access  =  150.00 Euro",
        "S| ",
        "I|* Quay dues = 0.00 Euro",
        "I|         calculated by: 0*4 days Euro/day",
        "I|* Pilot in = 100.00 Euro",
        "I|         calculated by: 1000.00 GT*0.1 Euro/gtu",
        "I|* Pilot out = 100.00 Euro",
        "I|         calculated by: 1000.00 GT*0.1 Euro/gtu",
        "S|>>  Pilotage  =  200.00 Euro",
        "S| ",
        "I|* Agency = 50.00 Euro",
        "I|         calculated by: 50 Euro",
        "S|>>  Agency  =  50.00 Euro",
        "S| ",
        "S|>>  Grand Total  =  400.00 Euro",
        "S| ",
        "E|",
        "E|Looking forward for a good cooperation,",
        "E|Best regards,",
        "E|A. Popescu - Tomis Agency",
    });
    // The default item lines begin with the bullet U+2022, which is written in at index 2 of each
    // "I|* " line.
    for (QString& line : expected)
        if (line.startsWith(QLatin1String("I|* ")))
            line.replace(2, 1, bullet);
    EXPECT_EQ(render(p), expected);
    EXPECT_EQ(p.vesselName, q("Aegean Star"));
    EXPECT_EQ(p.profileName, q("1000.120.1250.Tanker"));
}

// The totals page shows totals with the machine's decimal separator; the zero test reads them so.
TEST(ProformaComposer, ZeroTotalsReadWithTheMachinesDecimalSeparator)
{
    // A decimal comma with a point for thousands. The checks below show that totalText then writes
    // "1234,50" with no thousands separator.
    RegionalSettings comma = RegionalSettings::machine();
    comma.decimalSeparator = QLatin1Char(',');
    comma.thousandsSeparator = QLatin1Char('.');
    const ScopedRegionalSettings scoped(comma);

    const struct
    {
        const char* total;
        bool zero;
    } cases[] = {{"0,00", true}, {"-0,00", true}, {"12,50", false}, {"0,01", false}, {"", true}};
    for (const auto& c : cases)
        EXPECT_EQ(ProformaComposer::isZeroTotal(q(c.total)), c.zero) << c.total;

    EXPECT_EQ(ProformaSource::totalText(1234.5), q("1234,50"));
    // -0.001 rounds to zero and prints without a minus sign.
    EXPECT_EQ(ProformaSource::totalText(-0.001), q("0,00"));

    ProformaSource source = sampleSource();
    // Port Access becomes zero and is dropped. Quay at 0,50 now prints a block, although it was
    // hidden in the default source.
    source.slots[0].total = ProformaSource::totalText(0.0);
    source.slots[1].total = ProformaSource::totalText(0.5);
    ProformaOptions options = shortTemplates();
    options.printIntroduction = options.printItems = options.printNote = options.printEnding = false;
    const QStringList lines = render(ProformaComposer::compose(source, options));
    EXPECT_FALSE(lines.contains(q("S|Port Access 0,00 Euro")));
    EXPECT_TRUE(lines.contains(q("S|Quay 0,50 Euro")));
}

} // namespace

// "Print the basis of each line": one line under the template lines of each fee, from the fee's own basis;
// a record without the basis of its code gets none. Off, nothing changes.
TEST(ProformaComposer, BasisLineUnderEachFee)
{
    ProformaSource source = sampleSource();
    // The basis reads rate 0.15 per GT over a quantity of 1000 GT, value 150 and floor 100. It
    // prints as "0.15 Euro per GT × 1 000 GT = 150.00, not less than 100.00".
    calc::FeeBasis pa10;
    pa10.code = q("PA10");
    pa10.formula = q("0.15");
    pa10.rate = 0.15;
    pa10.value = 150;
    pa10.currency = q("Euro");
    pa10.chargeBase = q("per GT");
    pa10.quantity = {{q("GT"), 1000}};
    pa10.floor = 100;
    // No rate, currency or quantity is set, so the line is only the value and the charge base:
    // "50.00 per call".
    calc::FeeBasis a10;
    a10.code = q("A10");
    a10.formula = q("50");
    a10.value = 50;
    a10.chargeBase = q("per call");
    source.slots[0].bases = {pa10};
    source.slots[3].bases = {a10}; // P10's record: another code, no line
    // Slot 10 holds the A10 record, so the agency item gets its basis line.
    source.slots[10].bases = {a10};

    ProformaOptions options = shortTemplates();
    const QStringList without = render(ProformaComposer::compose(source, options));
    options.printBasis = true;
    const QStringList with = render(ProformaComposer::compose(source, options));
    const QString indent = q("I|         ");
    QStringList expected = without;
    // Each basis line is inserted right after its item's template line, with the item indent.
    expected.insert(expected.indexOf(q("I|PA10")) + 1,
                    indent + q("0.15 Euro per GT × 1 000 GT = 150.00, not less than 100.00"));
    expected.insert(expected.indexOf(q("I|A10")) + 1, indent + q("50.00 per call"));
    EXPECT_EQ(with, expected);
    // The sample source has no bases, so turning the option on changes nothing.
    EXPECT_EQ(render(ProformaComposer::compose(sampleSource(), options)), without);
}
