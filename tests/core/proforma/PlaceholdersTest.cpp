/*
 * Checks placeholder substitution in proforma template lines at three levels. General lines take
 * vessel, call and user values from a ProformaSource. Section lines take a name, a total and a
 * currency. Item lines take a tariff record through ReadableTerms and ProformaOptions. Each table
 * case starts from sampleSource and may edit it through a function pointer before substitution.
 * The ReadableTerms tests fix how formula variables are rewritten as worded quantities, and how a
 * charge base's trailing number becomes a minimum clause.
 */
#include "ComposerFixture.h"

#include "TestText.h"
#include "proforma/Placeholders.h"
#include "proforma/ReadableTerms.h"

#include <gtest/gtest.h>

using namespace tarvex;
using namespace tarvex::proforma;
using namespace tarvex::proforma::test;

namespace {

using tarvex::testtext::q;

// A template line, an edit applied to a fresh sample source, and the line expected after
// substitution.
struct GeneralCase
{
    const char* line;
    void (*change)(ProformaSource&);
    const char* expected;
};

void none(ProformaSource&) {}

const GeneralCase kGeneralCases[] = {
    {"<<VESSEL_TYPE>>", none, "Tanker (merchant)"},
    // Without "<<" nothing is replaced, not even a purpose tag.
    {"Type <mer>", none, "Type <mer>"},
    {"<<DAYS>> days <uti> <psv> <mil>", none, "4 days (utilitary) (public serv.) <mil>"},
    {"<<VESSEL_TYPE>>", [](ProformaSource& s) { s.vesselType = QStringLiteral("Frigate <mil>"); },
     "Frigate <mil>"},
    {"[<<VESSEL_TYPE>>|<<VESSEL_NAME>>|<<USER_NAME>>]",
     [](ProformaSource& s) {
         // Empty values replace their placeholders with nothing, which leaves "[||]".
         s.vesselType.clear();
         s.vesselName.clear();
         s.userName.clear();
     },
     "[||]"},
    // Placeholders of the other sets stay, and so does a different letter case.
    {"<<TARIFF_VALUE>> <<SECTION_NAME>> <<vessel_name>>", none,
     "<<TARIFF_VALUE>> <<SECTION_NAME>> <<vessel_name>>"},
    // A value is searched again for the placeholders that come after its own, not for earlier ones.
    {"<<VESSEL_NAME>>", [](ProformaSource& s) { s.vesselName = QStringLiteral("<<USER_NAME>>"); },
     "A. Popescu"},
    {"<<VESSEL_NAME>>", [](ProformaSource& s) { s.vesselName = QStringLiteral("<<DAYS>>"); }, "<<DAYS>>"},
    {"<<CONTAINERS_OPERATED>>/<<CONTAINERS_LOADED>>/<<CONTAINERS_DISCHARGED>>",
     [](ProformaSource& s) {
         // Container counts print as whole numbers: 2.5 gives 3, 1.4 gives 1 and 1.6 gives 2.
         s.ctrs = 2.5;
         s.ctrsl = 1.4;
         s.ctrsd = 1.6;
     },
     "3/1/2"},
    {"<<CARGO_OPERATED>> <<VESSEL_HP>> <<VESSEL_GT>> <<DAYSPERIOD>>", [](ProformaSource& s) { s.gt = 2.675; },
     "1250.00 3000.00 2.68 01.03.2027 - 04.03.2027"},
    {"<<BOWTHRUSTER>> <<STERNTHRUSTER>>", none, "- yes - no"},
    {"<<AGENCY_NAME>>: <<TARIFFS_SUBJECTOP>> <<TARIFFS_SUBJECT>> x<<DAYS>><<DAYS>>", none,
     "Tomis Agency: calling the port Constantza x44"},
};

TEST(Placeholders, GeneralLines)
{
    for (const GeneralCase& c : kGeneralCases) {
        // A fresh copy on each pass, so one case's edit does not carry into the next.
        ProformaSource source = sampleSource();
        c.change(source);
        EXPECT_EQ(Placeholders::general(q(c.line), source), q(c.expected)) << c.line;
    }
}

TEST(Placeholders, SectionLines)
{
    // Only the section placeholders are replaced, and <<VESSEL_NAME>> stays. The total is inserted
    // as given, comma included, followed by a space and the currency.
    EXPECT_EQ(Placeholders::section(q(">> <<SECTION_NAME>> = <<SECTION_TOTAL>> <<VESSEL_NAME>>"), q("Quay"),
                                    q("12,50"), q("Euro")),
              q(">> Quay = 12,50 Euro <<VESSEL_NAME>>"));
    EXPECT_EQ(Placeholders::section(q("Total"), q("Quay"), q("1.00"), q("Euro")), q("Total"));
}

// The formula is the value for a tariff marked FNP (any letter case), else readable or as written by the
// option; the charge base follows the option alone.
TEST(Placeholders, ItemLinesFollowTheOptionAndTheFnpMark)
{
    const struct
    {
        const char* remark;
        bool explicitFormula;
        const char* expected;
    } cases[] = {
        {"", true, "1000.00 GT*0.15 | Euro/gtu, not less than 100 Euro"},
        {"", false, "GT*0.15 | Euro/gtu, 100"},
        {"FNP", true, "150.00 | Euro/gtu, not less than 100 Euro"},
        {"AC, fnp", false, "150.00 | Euro/gtu, 100"},
    };
    const ProformaSource source = sampleSource();
    for (const auto& c : cases) {
        ProformaOptions options;
        options.explicitFormula = c.explicitFormula;
        // record is a copy, so changing its remark leaves the source untouched for the next case.
        calc::TSecItem record = source.slots[0].records.first();
        record.remark = q(c.remark);
        EXPECT_EQ(Placeholders::item(q("<<TARIFF_FORMULA>> | <<TARIFF_CHARGEBASE>>"), record,
                                     ReadableTerms(source), options),
                  q(c.expected))
            << c.remark << c.explicitFormula;
    }

    ProformaOptions usd;
    usd.currencyName = QStringLiteral("USD");
    calc::TSecItem record = source.slots[0].records.first();
    // A <<TARIFF_VALUE>> inside the record's name is replaced too, with value and currency
    // ("150.00 USD"). The vessel placeholder and the purpose tag stay.
    record.name = QStringLiteral("dues <<TARIFF_VALUE>>");
    EXPECT_EQ(Placeholders::item(q("<<TARIFF_CODE>> <<TARIFF_NAME>> <<VESSEL_NAME>> <mer>"), record,
                                 ReadableTerms(source), usd),
              q("PA10 dues 150.00 USD <<VESSEL_NAME>> <mer>"));
}

TEST(ReadableTerms, Formulas)
{
    const struct
    {
        const char* formula;
        const char* expected;
    } cases[] = {
        {"GT*0.15", "1000.00 GT*0.15"},
        {"DAYSM1*10+DAYS", "3 days*10+4 days"},
        {"NT*0.1+LOA*BEAM", "500.00 NT*0.1+120.50 LOA*20.00 BEAM"},
        {"TCL+TCD+TC", "1000.00 T.Cargo Load.+250.00 T.Cargo Disc.+1250.00 T.Cargo"},
        {"CTRSL*2+CTRSD+CTRS", "10.00 Containers Load.*2+5.00 Containers Disc.+15.00 Containers"},
        {"HP/100+25%APPD", "3000.00 HP/100+25% of above values,"},
        // No word boundaries: the NT of INT and the HP of THP are replaced too.
        {"INT(NT)", "I500.00 NT(500.00 NT)"},
        {"THP*2", "T3000.00 HP*2"},
        // Lower case, and variables outside the list, stay as written.
        {"gt*0.15+days", "gt*0.15+days"},
        {"TUGS*TTHRS+WTRT*KWHS", "TUGS*TTHRS+WTRT*KWHS"},
        {"", ""},
    };
    // Each upper-case variable is replaced by its sample value and a label, so GT becomes "1000.00
    // GT". DAYS and DAYSM1 print as whole day counts, and 25%APPD becomes "25% of above values,".
    const ProformaSource source = sampleSource();
    for (const auto& c : cases)
        EXPECT_EQ(ReadableTerms::formula(q(c.formula), source), q(c.expected)) << c.formula;
}

TEST(ReadableTerms, ChargeBases)
{
    const struct
    {
        const char* chargeBase;
        const char* expected;
    } cases[] = {
        {"Euro/gtu, 100", "Euro/gtu, not less than 100 Euro"},
        {"Euro/gtu", "Euro/gtu"},
        {"Euro/gtu,  250.5 ", "Euro/gtu,  not less than 250.5 Euro "},
        {"Euro/tughour, min(1)", "Euro/tughour"},
        {"Euro, MAX(3)", "Euro"},
        {"Euro/day,", "Euro/day,"},
        {"Euro/day,   ", "Euro/day,   "},
        {"", ""},
    };
    // A number after the comma becomes "not less than N Euro", keeping the spaces around it. A
    // min(...) or MAX(...) clause is dropped together with its comma. A comma with nothing after
    // it stays as written.
    for (const auto& c : cases)
        EXPECT_EQ(ReadableTerms::chargeBase(q(c.chargeBase), q("Euro")), q(c.expected)) << c.chargeBase;
}

} // namespace
