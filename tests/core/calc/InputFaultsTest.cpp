#include "EstimateFixture.h"

#include "TestText.h"
#include "calc/CalcText.h"
#include "formula/FormulaErrors.h"
#include "storage/DatafileRecordFile.h"
#include "tariffscripts/ScriptRecords.h"
#include "wizard/TugsScenarios.h"
#include "wizard/VesselProfiles.h"

#include <QFile>

#include <gtest/gtest.h>

namespace tarvex::calc::test {
namespace {

using tarvex::testtext::q;

// Every kind of formula error, met in a whole estimate: the tariff is reported with its error and unticked,
// the page counts nothing while it shows an error, and the next calculation counts the tariffs left.
TEST(InputFaults, EveryFormulaErrorIsReportedAndLeftOut)
{
    const struct
    {
        const char* tariff;
        int code;
    } cases[] = {
        {"2#3", 1},  {"2**3", 2}, {"(2", 3},       {"1ea", 4},       {"qq+1", 5},
        {"2.5!", 6}, {"33!", 7},  {"sqrt(-1)", 8}, {"1/(gt-gt)", 9}, {"", 2},
    };
    for (const auto& c : cases) {
        Estimate e;
        e.setSection(section::PortAccess,
                     {{.code = "PA10", .tariff = "100", .ops = "dues", .remark = "AC"},
                      {.code = "PA11", .tariff = c.tariff, .ops = "faulty", .remark = "AC"}});
        e.enterCall(q("01.03.2005 - 03.03.2005"), 1000, 100, 500, q("Tanker <mer>"));
        e.model->calculateAllSections();
        const QList<FormulaCheckLists::Error>& errors = e.model->slotResult(slot::PortAccess).errors;
        ASSERT_EQ(errors.size(), 1) << c.tariff;
        EXPECT_EQ(errors.first().code, q("PA11")) << c.tariff;
        EXPECT_EQ(errors.first().message, formulaErrorMessage(c.code)) << c.tariff;
        EXPECT_EQ(e.model->usualList(slot::PortAccess).tickedCodes(), QStringList{q("PA10")}) << c.tariff;
        e.model->refreshTotals();
        EXPECT_EQ(e.model->totals().grandTotal(), 0.0) << c.tariff;
        e.model->calculateAllSections();
        e.model->refreshTotals();
        EXPECT_TRUE(e.model->slotResult(slot::PortAccess).errors.isEmpty()) << c.tariff;
        EXPECT_EQ(e.model->totals().grandTotal(), 100.0) << c.tariff;
    }
}

// A section whose grid lacks one of the tariff columns: the other sections are estimated. Without a column
// that marking needs, the section is reported and left unmarked; without a column of the lists (code,
// operation, remark) it has no items; without the tariff or the charge base, its ticked tariff is an error
// of the page's check list.
TEST(InputFaults, ASectionWithoutOneOfItsColumns)
{
    const char* corrupt = "Corrupt column titles found in PORT ACCESS !";
    const struct
    {
        const char* missing;
        const char* message;   // a part of the messages met, "" for none
        const char* slotError; // the error of the page's check list, "" for none
    } cases[] = {
        {"A", corrupt, ""},
        {"Code", "", ""},
        {"Validity", corrupt, ""},
        {"Operations or Cargoes", "", ""},
        {"Vessel type", corrupt, ""},
        {"Tariff", "", " Incorrect syntax"},
        {"Charge base, Not less", "", "Incorrect currency"},
        {"Tonnage Range", corrupt, ""},
        {"LOA Range", corrupt, ""},
        {"Remark", "", ""},
    };
    for (const auto& c : cases) {
        Estimate e;
        e.setSection(section::Pilotage, {{.code = "P10", .tariff = "7", .ops = "pilot", .remark = "AC"}});
        const TextGrid full = sectionGrid({{.code = "PA10", .tariff = "100", .ops = "dues", .remark = "AC"}});
        const qsizetype gone = full.rows().first().indexOf(q(c.missing));
        ASSERT_GE(gone, 0) << c.missing;
        QList<QStringList> rows;
        for (QStringList cells : full.rows()) {
            cells.removeAt(gone);
            rows.append(cells);
        }
        e.grids.at(section::PortAccess) = TextGrid::fromRows(rows);
        e.model->refillVesselTypes();
        e.enterCall(q("01.03.2005 - 03.03.2005"), 1000, 100, 500, q("Tanker <mer>"));
        e.model->calculateAllSections();
        e.model->refreshTotals();

        const QString messages = e.prompt.messageTexts().join(QLatin1Char('|'));
        // Pilotage 7 for each movement; port access nothing.
        EXPECT_EQ(text::fixed2(e.model->totals().grandTotal()), q("14.00")) << c.missing;
        if (*c.message)
            EXPECT_TRUE(messages.contains(q(c.message))) << c.missing << ": " << messages.toStdString();
        else
            EXPECT_TRUE(messages.isEmpty()) << c.missing << ": " << messages.toStdString();
        const QList<FormulaCheckLists::Error>& errors = e.model->slotResult(slot::PortAccess).errors;
        EXPECT_EQ(errors.isEmpty() ? QString() : errors.first().message, q(c.slotError)) << c.missing;
    }
}

// What a caller can ask before loading a profile: a saved profile holds one; an empty file, another keyed
// data file, noise or a missing file do not.
TEST(InputFaults, OnlyASavedProfileHoldsAProfile)
{
    Estimate e;
    e.flow->profileToSave = q("saved");
    e.wizard->profiles().saveProfile();
    const QString saved = e.wizard->profiles().pathOf(q("saved"));
    const storage::RecordFileFactory files = storage::DatafileRecordFile::factory();
    EXPECT_TRUE(wizard::VesselProfiles::holdsProfile(saved, files));

    storage::DatafileRecordFile scenario;
    wizard::TugsScenarios::writeScenarioFile(scenario, e.folder.filePath(q("other.tdt")), TextGrid(4, 2));
    EXPECT_FALSE(wizard::VesselProfiles::holdsProfile(e.folder.filePath(q("other.tdt")), files));
    EXPECT_FALSE(wizard::VesselProfiles::holdsProfile(e.folder.filePath(q("missing.vdt")), files));
    for (const QByteArray& bytes : {QByteArray(), QByteArray(4096, '\xA5'), QByteArray("efVesselName=x\n")}) {
        QFile f(e.folder.filePath(q("bad.vdt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        EXPECT_FALSE(wizard::VesselProfiles::holdsProfile(f.fileName(), files))
            << bytes.left(16).toHex().constData();
    }
}

// Tariff scripts that fail, run by the real script runner in a whole estimate: the tariff is reported as a
// script error and left out; a script that works counts.
TEST(InputFaults, ScriptsThatFailAreReportedAndLeftOut)
{
    const struct
    {
        const char* what;
        const char* script; // nullptr: no script record for the code
    } cases[] = {
        {"no script", nullptr},
        {"empty script", ""},
        {"syntax error", "program PU30;\r\nbegin writeln(; end."},
        {"division by zero", "program PU30;\r\nvar i: Integer;\r\nbegin i := 1 div (i - i); end."},
    };
    for (const auto& c : cases) {
        const ScopedRegionalSettings regional(dayMonthYear());
        std::array<TextGrid, SectionCount> grids;
        for (TextGrid& g : grids)
            g = sectionGrid({});
        grids.at(section::PortUtilities) =
            sectionGrid({{.code = "PU16", .tariff = "60", .ops = "water", .remark = "AC"},
                         {.code = "PU30", .tariff = "SCRIPT", .ops = "waste", .remark = "AC, FNP"},
                         {.code = "PU31", .tariff = "SCRIPT", .ops = "working", .remark = "AC"}});
        tariffscripts::MemoryScriptGrid scriptGrid;
        tariffscripts::ScriptRecords records(scriptGrid);
        if (c.script)
            records.StoreScript(q("PU30"), q("PU30"), q(c.script));
        records.StoreScript(q("PU31"), q("PU31"), q("program PU31;\r\nbegin writeln('12.5'); end."));
        ScriptedPrompt prompt;
        QTemporaryDir folder;
        wizard::EstimateSession session(grids, scriptGrid, prompt, wizard::EstimateSettings{}, folder.path());
        wizard::CallWizard& wizard = session.wizard();
        wizard.start();
        wizard::EstimateModel& m = wizard.model();
        m.callPeriod = q("01.03.2005 - 03.03.2005");
        m.setField(wizard::Field::VesselLOA, 100);
        m.setField(wizard::Field::VesselNT, 500);
        m.setTypeTicked(static_cast<int>(m.vesselTypes().indexOf(q("Tanker <mer>"))), true);
        m.setField(wizard::Field::VesselGT, 1000);
        m.calculateAllSections();

        const QList<FormulaCheckLists::Error>& errors = m.slotResult(slot::PortUtilities).errors;
        ASSERT_EQ(errors.size(), 1) << c.what;
        EXPECT_EQ(errors.first(), (FormulaCheckLists::Error{q("PU30"), q("Script error(s)"), q("SCRIPT")}))
            << c.what;
        m.calculateAllSections();
        m.refreshTotals();
        EXPECT_EQ(text::fixed2(m.totals().grandTotal()), q("72.50")) << c.what;
    }
}

} // namespace
} // namespace tarvex::calc::test
