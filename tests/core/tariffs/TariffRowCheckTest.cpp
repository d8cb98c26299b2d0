/*
 * Tests the tariff row editor's checks and field conversions. TariffRowCheck accepts or rejects
 * single cell texts and formulas. TariffRecordFields reads a row's cells into editable fields and
 * writes them back into cell forms. FormulaBuildingBlocks lists the pieces a user can insert into
 * a formula or charge base. TariffsBookCheck runs every row check and script check over an
 * imported book. The round-trip test imports a sample tariff file and requires each untouched row
 * to be written back exactly as read, which binds read and write together.
 */
#include "tariffs/TariffRowCheck.h"
#include "TestEnvironment.h"
#include "TestText.h"
#include "common/RegionalSettings.h"
#include "common/ScriptedPrompt.h"
#include "datafile/TXStringGrid.h"
#include "tariffs/FormulaBuildingBlocks.h"
#include "tariffs/TariffRecordFields.h"
#include "tariffs/TariffSections.h"
#include "tariffs/TariffText.h"
#include "tariffs/TariffsBook.h"
#include "tariffs/TariffsBookCheck.h"
#include "tariffs/TariffsInterchange.h"
#include "tariffs/VesselTypes.h"
#include "tariffscripts/GridScriptTable.h"
#include "tariffscripts/ScriptRecords.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tarvex;
using namespace tarvex::tariffs;

namespace {

using tarvex::testtext::s;

const QStringList& shownTypes()
{
    // Built once on first use and shared by every readCells and setVesselType call below.
    static const QStringList list = VesselTypes::shownList(VesselTypes::taggedList({{s("Reefer <mer>")}}));
    return list;
}

// A row's cells by field name: row({{"code", "Q1"}, {"remark", "AC"}}).
TariffRowCells row(std::initializer_list<std::pair<const char*, const char*>> fields)
{
    // Each pair is matched against the nine field names by exact text. An unknown name sets
    // nothing, and a repeated name keeps its last text.
    TariffRowCells c;
    for (const auto& [name, text] : fields) {
        const std::pair<const char*, QString*> cells[] = {{"code", &c.code},
                                                          {"validity", &c.validity},
                                                          {"operations", &c.operations},
                                                          {"vesselType", &c.vesselType},
                                                          {"tariff", &c.tariff},
                                                          {"chargeBase", &c.chargeBase},
                                                          {"tonnage", &c.tonnage},
                                                          {"loa", &c.loa},
                                                          {"remark", &c.remark}};
        for (const auto& [field, cell] : cells) {
            if (qstrcmp(field, name) == 0)
                *cell = QString::fromUtf8(text);
        }
    }
    return c;
}

QStringList sortedNames(const QString& vesselTypeCell)
{
    // Vessel types are compared as sorted lists because writing may reorder the names in the cell.
    QStringList names = vesselTypeNames(vesselTypeCell);
    names.sort();
    return names;
}

TariffRecordFields readCells(const TariffRowCells& cells, const char* prefix = "PA", bool tugs = false)
{
    // Reads with the given section prefix (PA by default), tugs off, the shared type list and the
    // currency name Euro.
    return TariffRecordFields::read(cells, s(prefix), tugs, shownTypes(), s("Euro"));
}

} // namespace

TEST(TariffRowCheck, RangesNotLessValidityAndChargeBase)
{
    struct Case
    {
        enum Kind { Tonnage, Loa, NotLess, Validity, ChargeBase } kind;
        const char* text;
        bool accepted;
    };
    // Accepted tonnage ranges give two numbers in increasing order with at most one prefix and an
    // upper bound below what 1100000 exceeds, while LOA goes up to 1000. Not-less takes a
    // point-decimal number or blank. Validity needs two real dates with a blank on each side of
    // the dash. A charge base starts with the currency in any case and names each known unit once.
    // Every checker accepts an empty cell.
    const Case cases[] = {
        {Case::Tonnage, "", true},
        {Case::Tonnage, "GT: 0 - 500", true},
        {Case::Tonnage, "nt:0-100", true},
        {Case::Tonnage, "1000 - 2000", true},
        {Case::Tonnage, "500", false}, // no second number, so b = 0
        {Case::Tonnage, "GT: 100 - 50", false},
        {Case::Tonnage, "GT: 1 - 1100000", false},
        {Case::Tonnage, "GT: 1 - 2 NT: 3 - 4", false}, // two prefixes
        {Case::Tonnage, "GT:", false},                 // a prefix and no range
        {Case::Tonnage, "x - 100", false},
        {Case::Loa, "", true},
        {Case::Loa, "0 - 1000", true},
        {Case::Loa, "0 - 1001", false},
        {Case::Loa, "50 - 10", false},
        {Case::NotLess, "", true},
        {Case::NotLess, "  ", true},
        {Case::NotLess, "150.5", true},
        {Case::NotLess, "1,5", false},
        {Case::NotLess, "min(3)", false},
        {Case::Validity, "", true},
        {Case::Validity, "01.01.2026 - 31.12.2027", true},
        {Case::Validity, "01.01.2026-31.12.2027", false},
        {Case::Validity, "31.02.2026 - 31.12.2027", false},
        {Case::ChargeBase, "EUR/GTU/Day", true},
        {Case::ChargeBase, "eur/day(-1)/tughour", true},
        {Case::ChargeBase, "", true},
        {Case::ChargeBase, "EUR/Day/Day", false}, // a unit given twice
        {Case::ChargeBase, "EUR/Week", false},
        {Case::ChargeBase, "USD/gtu", false},
    };
    // Dates are read as day.month.year, so 31.02 fails as a day that does not exist.
    const DateFormat dates(s("dd.MM.yyyy"), QLatin1Char('.'));
    for (const Case& c : cases) {
        const QString text = s(c.text);
        bool accepted = false;
        switch (c.kind) {
        case Case::Tonnage:
            accepted = TariffRowCheck::tonnageRangeAccepted(text);
            break;
        case Case::Loa:
            accepted = TariffRowCheck::loaRangeAccepted(text);
            break;
        case Case::NotLess:
            accepted = TariffRowCheck::notLessAccepted(text);
            break;
        case Case::Validity:
            accepted = TariffRowCheck::validityAccepted(text, dates);
            break;
        case Case::ChargeBase:
            accepted = TariffRowCheck::chargeBaseAccepted(text, s("EUR"));
            break;
        }
        // The kind is streamed as its enum number, so a failure shows which checker and which
        // text.
        EXPECT_EQ(accepted, c.accepted) << c.kind << " '" << c.text << "'";
    }
}

// The formula is evaluated with sample values put in with a blank on either side.
TEST(TariffRowCheck, FormulaWithSampleValues)
{
    struct Case
    {
        const char* formula;
        bool accepted;
        bool empty;
    };
    // SCRIPT passes as a formula, names are read in any case (gt, appd, tthp), and a number glued
    // to a name, as in 2GT, fails.
    const Case cases[] = {
        {"GT*0.1+GT*0.2", true, false}, // every occurrence gets its sample
        {"520+0.006*gt", true, false},  {"50%appd", true, false}, {"SCRIPT", true, false},
        {"tthp*2+daysm1", true, false}, {"2GT", false, false}, // a number written before a name
        {"GT*", false, false},          {"   ", false, true},     {"", false, true},
    };
    for (const Case& c : cases) {
        const auto result = TariffRowCheck::checkFormula(s(c.formula));
        EXPECT_EQ(result.accepted, c.accepted) << c.formula;
        EXPECT_EQ(result.empty, c.empty) << c.formula;
        // The message is empty exactly when the formula is accepted. Blank text is reported as
        // empty, not just as rejected.
        EXPECT_EQ(result.message.isEmpty(), c.accepted) << c.formula;
    }
    // sampleFormula replaces each name with its sample padded by one blank on each side: DaysM1
    // becomes 9 and GT becomes 8000, giving " 9 * 8000 ".
    EXPECT_EQ(TariffRowCheck::sampleFormula(s("DaysM1*GT")), s(" 9 * 8000 "));
    // An empty formula gets its own message asking for the tariff's value or formula.
    EXPECT_EQ(TariffRowCheck::checkFormula(QString()).message, s("Tariff's value or formula ?"));
}

TEST(TariffRecordFields, CodesAndRates)
{
    // With prefix PA, the code xPAR12 splits into section part xPAR and number 12 and counts as a
    // rate.
    TariffRecordFields rate = readCells(row({{"code", "xPAR12"}}));
    EXPECT_EQ(rate.codeSection, s("xPAR"));
    EXPECT_EQ(rate.codeNumber, s("12"));
    EXPECT_TRUE(rate.isRate);
    // setRate switches the section part between the plain prefix and its x...R rate form, and
    // code() joins section part and number.
    rate.setRate(false);
    EXPECT_EQ(rate.codeSection, s("PA"));
    EXPECT_EQ(rate.code(), s("PA12"));
    rate.setRate(true);
    EXPECT_EQ(rate.code(), s("xPAR12"));

    // The editor finds the prefix at the second character, so XQR3 shows as a rate.
    const TariffRecordFields upper = readCells(row({{"code", "XQR3"}}), "Q");
    EXPECT_TRUE(upper.isRate);
    EXPECT_EQ(upper.codeSection, s("XQR"));
    // Without the prefix the whole code is the number.
    const TariffRecordFields other = readCells(row({{"code", " 77 "}}), "Q");
    EXPECT_EQ(other.codeSection, s("Q"));
    EXPECT_EQ(other.codeNumber, s("77"));
}

// What "&OK" writes for fields set as the user sets them.
TEST(TariffRecordFields, WritesTheCellForms)
{
    // Read in the TM section with tugs on, so scenario marks in the remark are read. The FNP mark
    // starts set and is cleared below.
    TariffRecordFields f = readCells(row({{"code", "TM40"}, {"remark", "FNP"}}), "TM", true);
    f.tugsScenarios = true;
    f.tugsIn = s("T1in");
    f.tugsOut = s("T1out");
    f.formulaNotPrinted = false;
    // With the not-printed mark off and scenarios on, the remark holds only TS(in,out). Turning on
    // autoCheck puts AC in front, joined by a comma and a blank.
    EXPECT_EQ(f.write().remark, s("TS(T1in,T1out)"));
    f.autoCheck = true;
    EXPECT_EQ(f.write().remark, s("AC, TS(T1in,T1out)"));

    // setVesselType adds or removes one name. One name is written bare, two or more each end with
    // ";" and are joined by a blank, and none gives an empty cell. Merchant comes first though
    // added second, so the written order is not the order of adding.
    f.setVesselType(s("Tanker"), true, shownTypes());
    EXPECT_EQ(f.write().vesselType, s("Tanker"));
    f.setVesselType(s("Merchant"), true, shownTypes());
    EXPECT_EQ(f.write().vesselType, s("Merchant; Tanker;"));
    f.setVesselType(s("Merchant"), false, shownTypes());
    f.setVesselType(s("Tanker"), false, shownTypes());
    EXPECT_EQ(f.write().vesselType, QString());

    // The charge base is trimmed and joined to the not-less value by ", ".
    f.chargeBase = s(" Euro/gtu ");
    f.notLess = s("150.5");
    EXPECT_EQ(f.write().chargeBase, s("Euro/gtu, 150.5"));
    f.setMinGroup(true); // empties the not-less value and moves group 0 to 1
    EXPECT_EQ(f.write().chargeBase, s("Euro/gtu, min(1)"));
    // Turning on the max group clears the min group, and group number 1 carries over.
    f.setMaxGroup(true);
    EXPECT_FALSE(f.minGroup);
    EXPECT_EQ(f.write().chargeBase, s("Euro/gtu, max(1)"));

    // With scripting on, the tariff cell is written as SCRIPT.
    f.scripting = true;
    EXPECT_EQ(f.write().tariff, s("SCRIPT"));
}

TEST(TariffRecordFields, ReadsTheCellForms)
{
    // Cells are read leniently: vessel types in any case with stray blanks, tariff "script" in
    // lower case, blanks around the comma and inside max( 7 ), a tonnage of only blanks read as
    // empty, and lower-case marks in the tugs section.
    const TariffRecordFields f = readCells(row({{"vesselType", " tanker; MERCHANT;"},
                                                {"tariff", "script"},
                                                {"chargeBase", "Euro/day , max( 7 )"},
                                                {"tonnage", "   "},
                                                {"remark", "ac, ts(T2in, T2out)"}}),
                                           "TM", true);
    EXPECT_EQ(f.vesselTypes, QStringList({s("MERCHANT"), s("tanker")})); // in the list's order
    // hasVesselType ignores case, so Tanker finds the stored tanker.
    EXPECT_TRUE(f.hasVesselType(s("Tanker")));
    EXPECT_TRUE(f.scripting);
    EXPECT_EQ(f.chargeBase, s("Euro/day"));
    EXPECT_TRUE(f.maxGroup);
    EXPECT_EQ(f.group, 7);
    EXPECT_EQ(f.tonnage, QString());
    EXPECT_TRUE(f.autoCheck);
    EXPECT_TRUE(f.tugsScenarios);
    EXPECT_EQ(f.tugsOut, s("T2out"));
    // Outside the tugs section the scenario mark is not read (and so not written back).
    EXPECT_FALSE(readCells(row({{"remark", "TS(T1in,T1out)"}}), "Q").tugsScenarios);
    // An empty charge base gets the currency name; "SCRIPT" with blanks is no script for the editor.
    const TariffRecordFields g = readCells(row({{"tariff", " SCRIPT"}}));
    EXPECT_EQ(g.chargeBase, s("Euro"));
    EXPECT_FALSE(g.scripting);
}

// Confirming a row without touching it writes it back as it was (vessel types in the list's order): every
// row of the sample tariffs, and the two rows that used to change (a group 0, and a vessel type the user
// added with its tag).
TEST(TariffRecordFields, AnUntouchedRowIsWrittenBackUnchanged)
{
    ScriptedPrompt prompt;
    TariffsBook book(prompt);
    QFile tsv(test::sourceDir() + s("/data/samples/constantza-tariffs.tsv"));
    ASSERT_TRUE(tsv.open(QIODevice::ReadOnly));
    // importTsv returns an empty text on success, so any error message fails the test.
    ASSERT_TRUE(TariffsInterchange::importTsv(book, tsv.readAll()).isEmpty());
    // The shown type list is built from the book's own vessel-type cells, so types tagged in this
    // book are known to the reader.
    const QStringList types = VesselTypes::shownList(VesselTypes::taggedList(book.vesselTypeCells()));
    int rows = 0;
    for (const TariffSection& section : kTariffSections) {
        const TXStringGrid& grid = book.sectionGrid(section.tag);
        for (int r = grid.FixedRows(); r < grid.RowCount(); ++r, ++rows) {
            // Each row is read with its section's prefix, with tugs on only in the tugs-mooring
            // section, then written straight back. Every compared cell must match, with vessel
            // types compared as sorted names.
            const TariffRowCells cells = readRowCells(grid, r);
            const TariffRowCells written =
                TariffRecordFields::read(cells, section.prefix, section.tag == kTugsMooringTag, types,
                                         s("Euro"))
                    .write();
            EXPECT_EQ(written.code, cells.code);
            EXPECT_EQ(sortedNames(written.vesselType), sortedNames(cells.vesselType))
                << cells.code.toStdString();
            EXPECT_EQ(written.chargeBase, cells.chargeBase) << cells.code.toStdString();
            EXPECT_EQ(written.remark, cells.remark) << cells.code.toStdString();
            EXPECT_EQ(written.tariff, cells.tariff) << cells.code.toStdString();
        }
    }
    // More than 100 rows ensures the loop actually ran over imported data.
    EXPECT_GT(rows, 100);

    const TariffRowCells kept =
        row({{"vesselType", "Reefer <mer>; Tanker;"}, {"chargeBase", "Euro, min(0)"}});
    // A type added with its tag keeps the tag, written types follow the list order with Tanker
    // first, and min(0) is written back as read instead of moving to group 1.
    const TariffRowCells written = readCells(kept).write();
    EXPECT_EQ(written.vesselType, s("Tanker; Reefer <mer>;"));
    EXPECT_EQ(written.chargeBase, kept.chargeBase);
}

TEST(FormulaBuildingBlocks, EntriesAndInsertion)
{
    const QStringList plain = FormulaBuildingBlocks::entries(false);
    const QStringList tugs = FormulaBuildingBlocks::entries(true);
    // The tugs list is longer than the plain one, every entry ends in a braced token, and the
    // entries sort without regard to case.
    EXPECT_EQ(plain.size(), 39);
    EXPECT_EQ(tugs.size(), 48);
    EXPECT_EQ(plain.first(), s("call:         duration in days  {DAYS, Day}"));
    EXPECT_TRUE(std::is_sorted(tugs.begin(), tugs.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    }));

    const QString gt = s("vessel:    Gross Tonnage  {GT, GTU}");
    const QString everyHp = s("tugs:         every Tug Horse Power  {EVERYTUG[THP], TugHPU}");
    const QString add = s("operator: Add  {+}");
    // token returns the text between the braces.
    EXPECT_EQ(FormulaBuildingBlocks::token(s("function:   X Percent of Y  {X% Y}")), s("X% Y"));
    // insertIntoFormula appends the first braced token after a blank. With its flag on and the
    // formula ending in EVERYTUG[...], only the inner name THP goes inside the brackets. Otherwise
    // the full EVERYTUG[THP] is appended.
    EXPECT_EQ(FormulaBuildingBlocks::insertIntoFormula(s("0.1*"), gt, false), s("0.1* GT"));
    EXPECT_EQ(FormulaBuildingBlocks::insertIntoFormula(s("EVERYTUG[THRS]"), everyHp, true),
              s("EVERYTUG[THRS THP]"));
    EXPECT_EQ(FormulaBuildingBlocks::insertIntoFormula(s("TTHP"), everyHp, true), s("TTHP EVERYTUG[THP]"));
    EXPECT_EQ(FormulaBuildingBlocks::insertIntoFormula(s("EVERYTUG[THRS]"), everyHp, false),
              s("EVERYTUG[THRS] EVERYTUG[THP]"));
    // insertIntoChargeBase adds the entry's second token as a unit after "/" and keeps a not-less
    // part after ", ". It gives nullopt for an entry with no unit, such as an operator.
    EXPECT_EQ(FormulaBuildingBlocks::insertIntoChargeBase(s("EUR"), gt), s("EUR/GTU"));
    EXPECT_EQ(FormulaBuildingBlocks::insertIntoChargeBase(s("EUR,50"), gt), s("EUR/GTU, 50"));
    EXPECT_EQ(FormulaBuildingBlocks::insertIntoChargeBase(s("EUR"), add), std::nullopt);
}

// Every check over every row of a book, and the scripts of its script tariffs.
TEST(TariffsBookCheck, ListsEachProblemWithSectionCodeAndField)
{
    ScriptedPrompt prompt;
    TariffsBook book(prompt);
    // Rows are tab-separated as section name, code, validity, description, an empty fifth column,
    // tariff, charge base, tonnage, LOA and remark.
    const QByteArray rows = TariffsInterchange::tsvHeader() +
                            "\n"
                            "Quay\tQ1\t01.01.2026 - 31.12.2026\tGood\t\t1.5*gt\tEuro/gtu\tGT: 0 - 500\t\t\n"
                            "Quay\tQ2\t2026\tBad\t\t2GT\tEuro/gtu/gtu, abc\tGT: 9 - 1\t0 - 2000\t\n"
                            "Quay\tQ2\t\tSame code\t\t5\tEuro\t\t\t\n"
                            "Port Utilities\tPU1\t\tScript\t\tSCRIPT\tEuro\t\t\t\n"
                            "Port Utilities\tPU2\t\tNo script\t\tSCRIPT\tEuro\t\t\t\n";
    ASSERT_EQ(TariffsInterchange::importTsv(book, rows), QString());
    tariffscripts::GridScriptTable scripts(book.xsgScripts());
    // Only PU1 gets a stored script, so PU2's SCRIPT tariff has none to find.
    tariffscripts::ScriptRecords(scripts).StoreScript(s("PU1"), s("PU1"),
                                                      s("program PU1;\r\nbegin\r\n  x := 1;\r\nend."));

    const auto findings =
        TariffsBookCheck::check(book, s("Euro"), DateFormat(s("dd.MM.yyyy"), QLatin1Char('.')));
    QStringList listed;
    for (const auto& f : findings)
        listed.append(QStringLiteral("%1|%2|%3|%4").arg(f.section).arg(f.row).arg(f.code, f.field));
    // Findings come in row order and, within a row, in field order, with rows counted from 1
    // inside each section. Q2's charge base yields two findings under the same field name. The
    // second Q2 row is flagged only for its repeated code, and the first row raises nothing.
    EXPECT_EQ(listed,
              QStringList({s("Quay|2|Q2|Code"), s("Quay|2|Q2|Validity"), s("Quay|2|Q2|Tariff"),
                           s("Quay|2|Q2|Charge base, Not less"), s("Quay|2|Q2|Charge base, Not less"),
                           s("Quay|2|Q2|Tonnage Range"), s("Quay|2|Q2|LOA Range"), s("Quay|3|Q2|Code"),
                           s("Port Utilities|1|PU1|Script"), s("Port Utilities|2|PU2|Script")}));
    EXPECT_TRUE(findings.at(8).message.startsWith(s("[Error] (3:3)")))
        << findings.at(8).message.toStdString();
    EXPECT_EQ(findings.at(9).message, s("no script is stored under this code"));
}
