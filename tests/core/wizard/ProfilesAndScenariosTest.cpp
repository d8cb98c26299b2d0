/*
 * Exercises how the wizard saves, lists, loads and resets tugs scenarios and vessel profiles, and
 * how it handles damaged, foreign or unreadable files. Each test builds an Estimate fixture with
 * its own model, wizard, flow, scripted prompt and folder, then reads results back from the model,
 * the prompt log or the saved files. The helpers work as a chain: tugRows puts the grid's title
 * row over the data rows, saveScenario writes them through the scenarios object, and record
 * reopens a saved file to read one key. saveScenario always switches back to the incoming
 * movement, so later choose calls load into the incoming grid.
 */
#include "EstimateFixture.h"

#include "TestText.h"
#include "storage/DatafileRecordFile.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tarvex;
using namespace tarvex::calc;
using namespace tarvex::wizard;
using namespace tarvex::storage;
using namespace tarvex::calc::test;

namespace {

// One record of a profile or scenario file, read back as the program reads it.
QString record(const QString& path, const char* section, const char* key)
{
    // The file is opened on its own, apart from the wizard, so the test sees what was really
    // written rather than what the model still holds.
    DatafileRecordFile f;
    f.open(path);
    return f.readString(QString::fromUtf8(section), QString::fromUtf8(key), QStringLiteral("<none>"));
}

using tarvex::testtext::q;

// Builds a tugs grid in the layout the program uses: a title row with Hours, Minutes, HP and
// Lines, then the data rows. With this layout, cell(2, 1) is the HP of the first data row.
TextGrid tugRows(const QList<QStringList>& rows)
{
    QList<QStringList> all{{q("Hours"), q("Minutes"), q("HP"), q("Lines")}};
    all += rows;
    return TextGrid::fromRows(all);
}

// A call with towage rows that name scenarios, pilotage and agency fees.
void fillTariffs(Estimate& e)
{
    // P10, TM10 and A10 carry the remark "AC". In the round-trip test below, P10 comes back ticked
    // for both movements although only P11 was ticked by hand.
    e.setSection(section::Pilotage, {{.code = "P10", .tariff = "100", .ops = "pilot in", .remark = "AC"},
                                     {.code = "P11", .tariff = "30", .ops = "extra"},
                                     {.code = "xPR10", .tariff = "10%appd", .ops = "night"}});
    e.setSection(
        section::TugsMooring,
        {{.code = "TM10", .tariff = "50", .chargeBase = "Euro/tughour", .ops = "towage", .remark = "AC"}});
    e.setSection(section::AgencyFees, {{.code = "A10", .tariff = "200", .ops = "agency", .remark = "AC"}});
}

// The movement is chosen before its grid is filled and the box text set, because saveTugsScenario
// saves the grid of the current movement under the typed name.
void saveScenario(Estimate& e, const char* name, Movement m, const TextGrid& rows)
{
    e.model->chooseTugsMovement(m);
    e.model->tugsGrid(m) = rows;
    e.model->scenarioBoxText = q(name);
    e.wizard->scenarios().saveTugsScenario();
    // Switching back to incoming means every test that follows starts from the incoming grid,
    // whichever movement was saved.
    e.model->chooseTugsMovement(Movement::Incoming);
}

} // namespace

TEST(TugsScenarios, SaveListLoadAndReset)
{
    Estimate e;
    TugsScenarios& sc = e.wizard->scenarios();
    saveScenario(
        e, "harbour1", Movement::Outgoing,
        tugRows({{q("1"), q("30"), q("2000"), q("2")}, {QString(), QString(), QString(), QString()}}));
    // The list always begins with an empty entry, which loads nothing when chosen.
    EXPECT_EQ(sc.entries(), (QStringList{QString(), q("harbour1")}));
    EXPECT_EQ(e.model->scenarioName(Movement::Outgoing), q("harbour1"));
    EXPECT_EQ(record(sc.pathOf(q("harbour1")), "TugsScenario", "FileVersion"), q("1.00"));
    EXPECT_EQ(record(sc.pathOf(q("harbour1")), "XStringGrids_v2.6", "xsgTugs"),
              q("Hours\tMinutes\tHP\tLines\t\r\n1\t30\t2000\t2\t\r\n")); // empty rows removed

    // A scenario saved from the outgoing grid loads into the incoming grid; typing loads nothing.
    e.model->scenarioBoxText = q("HARBOUR1 ");
    sc.scenarioBoxChanged();
    // Cell (2, 1) is the HP of the first data row, so "2000" there would mean the scenario had
    // been loaded.
    EXPECT_NE(e.model->tugsGrid(Movement::Incoming).cell(2, 1), q("2000"));
    // choose loads into the grid of the current movement, which saveScenario left as incoming,
    // even though the file was saved from the outgoing grid.
    sc.choose(q("harbour1"));
    EXPECT_EQ(e.model->tugsGrid(Movement::Incoming).cell(2, 1), q("2000"));
    EXPECT_EQ(e.model->scenarioName(Movement::Incoming), q("harbour1"));
    sc.choose(QString()); // the empty entry loads nothing
    EXPECT_EQ(e.model->tugsGrid(Movement::Incoming).cell(2, 1), q("2000"));

    // Reset clears the box and puts the grid back to its defined content, turning the HP of the
    // first data row to "0", while the scenario names of both movements stay.
    sc.resetClicked();
    EXPECT_EQ(e.model->scenarioBoxText, QString());
    EXPECT_EQ(e.model->tugsGrid(Movement::Incoming).cell(2, 1), q("0"));
    EXPECT_EQ(e.model->scenarioName(Movement::Incoming), q("harbour1")); // names stay

    // A file without the grid record: the message, the defined content back, the name still set.
    QFile junk(sc.pathOf(q("junk")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("{}");
    junk.close();
    // The folder is listed again so that "junk" becomes a choosable entry.
    sc.listTugsScenarios();
    // The log is cleared first so that the size check counts only the messages from this load.
    e.prompt.clearLog();
    sc.choose(q("junk"));
    ASSERT_EQ(e.prompt.log().size(), 1u);
    EXPECT_EQ(e.prompt.log()[0].message.text,
              q("xsgTugs\r\nstored datafile is corrupted\r\nor its format does not match !\r\n"));
    // After the failed load the grid holds its defined content again, whose Minutes cell in the
    // first data row reads "60".
    EXPECT_EQ(e.model->tugsGrid(Movement::Incoming).cell(1, 1), q("60"));
    EXPECT_EQ(e.model->scenarioName(Movement::Incoming), q("junk"));
}

// Each answer gets a fresh Estimate, so the "No" round leaves nothing behind for the "Yes" round.
TEST(TugsScenarios, SavingUnderTheOtherMovementsNameAsksFirst)
{
    for (const char* answer : {"No", "Yes"}) {
        Estimate e;
        // "both" becomes the name of the outgoing scenario, with 1 in the Hours cell.
        saveScenario(e, "both", Movement::Outgoing, tugRows({{q("1"), q("0"), q("1"), q("1")}}));
        e.model->tugsGrid(Movement::Incoming) = tugRows({{q("3"), q("0"), q("3000"), q("2")}});
        e.model->scenarioBoxText = q("both");
        // The answer is queued before saveClicked, because the question is asked during the click.
        e.prompt.addAnswer(q(answer));
        e.wizard->scenarios().saveClicked();
        ASSERT_FALSE(e.prompt.log().empty());
        const UserMessage& asked = e.prompt.log().back().message;
        EXPECT_EQ(asked.defaultButton, DialogButton::No);
        EXPECT_TRUE(asked.text.startsWith(q("        The same tugs scenario name is used for\r\n")));
        const bool yes = q(answer) == q("Yes");
        // With Yes the file is rewritten from the incoming grid, and the outgoing grid, which is
        // named "both", then shows the new Hours value 3. With No the outgoing grid keeps 1 and
        // the incoming movement gets no name.
        EXPECT_EQ(e.model->tugsGrid(Movement::Outgoing).cell(0, 1), yes ? q("3") : q("1"));
        EXPECT_EQ(e.model->scenarioName(Movement::Incoming), yes ? q("both") : QString());
    }
}

TEST(TugsScenarios, RemarksNameTheScenariosOfBothMovements)
{
    Estimate e;
    saveScenario(e, "in1", Movement::Incoming, tugRows({{q("2"), q("0"), q("1000"), q("1")}}));
    saveScenario(e, "out1", Movement::Outgoing, tugRows({{q("1"), q("0"), q("1000"), q("1")}}));
    // The remark "TS(in1,out1)" names one scenario for each movement, and entering the call loads
    // both grids from it.
    e.setSection(section::TugsMooring, {{.code = "TM10",
                                         .tariff = "50",
                                         .chargeBase = "Euro/tughour",
                                         .ops = "towage",
                                         .remark = "AC, TS(in1,out1)"}});
    e.enterCall(q("01.03.2005 - 03.03.2005"), 1000, 100, 500, q("Tanker <mer>"));
    EXPECT_EQ(e.model->tugsGrid(Movement::Incoming).cell(0, 1), q("2"));
    EXPECT_EQ(e.model->tugsGrid(Movement::Outgoing).cell(0, 1), q("1"));
    // Loading the outgoing scenario does not switch the current movement away from incoming.
    EXPECT_EQ(e.model->tugsMovement(), Movement::Incoming);
    e.model->calculateAllSections();
    // TM10 charges 50 per tug hour: the incoming scenario has 2 hours on 1 line, which gives 50 x
    // 2 = 100, and the outgoing one has 1 hour, which gives 50.
    EXPECT_EQ(e.model->subtotal(slot::TugsIn), 100.0);
    EXPECT_EQ(e.model->subtotal(slot::TugsOut), 50.0);
}

TEST(VesselProfiles, SaveAndLoadRoundTrip)
{
    Estimate e;
    fillTariffs(e);
    saveScenario(e, "T1in", Movement::Incoming, tugRows({{q("1"), q("30"), q("1200"), q("1")}}));
    e.model->vesselName = q("Aegean Star");
    e.model->cargoName = q("Wheat");
    e.enterCall(q("06.04.2026 - 11.04.2026"), 31250, 189.99, 18540, q("B.Carrier <mer>"));
    e.model->setField(Field::VesselHP, 12900);
    e.model->setField(Field::SvcWater, 60);
    e.model->setBowThruster(true);
    e.model->usualList(slot::PilotageOut).setTicked(1, true); // P11 outgoing only
    e.model->specialList(slot::PilotageIn).setTicked(0, true);
    // The scenario is chosen after entering the call, so the profile records T1in as the tugs
    // assistance of the incoming movement.
    e.wizard->scenarios().choose(q("T1in"));
    e.model->calculateAllSections();
    // The agency fees are adjusted only after calculating, so the adjusted value survives into the
    // saved profile.
    e.model->setAdjustedAgencyFees(90);
    e.flow->profileToSave = q("Atlantic");
    e.wizard->profiles().saveProfile();

    EXPECT_EQ(e.wizard->profiles().entries(), (QStringList{QString(), q("Atlantic")}));
    const QString saved = e.wizard->profiles().pathOf(q("Atlantic"));
    // The outgoing usual pilotage list is stored as ticked codes, each ending in CRLF: P10 ticked
    // automatically and P11 ticked by hand.
    EXPECT_EQ(record(saved, "VesselProfile", "flcbUO_P2"), q("P10\r\nP11\r\n"));
    EXPECT_EQ(record(saved, "VesselProfile", "flcbSC_P"), q("xPR10\r\n"));
    // No special agency item is ticked, so the record is written but left empty.
    EXPECT_EQ(record(saved, "VesselProfile", "flcbSC_AF"), QString());
    EXPECT_EQ(record(saved, "VesselProfile", "flcbTypes.CurrentItem"), q("B.Carrier <mer>"));
    EXPECT_EQ(record(saved, "VesselProfile", "TugsAssistance"), q("T1in"));
    EXPECT_EQ(record(saved, "DateFmt", "ShortDateFormat"), q("dd.MM.yyyy"));
    EXPECT_EQ(e.flow->savedProfilePath, e.wizard->profiles().pathOf(q("Atlantic")));
    // The grand total is kept so the reloaded estimate can be checked to give exactly the same
    // figure.
    const double grand = e.model->totals().grandTotal();

    // A fresh wizard over the same folder loads it back.
    Estimate other;
    fillTariffs(other);
    // Each Estimate works in its own folder, so the profile and the scenario it names are copied
    // before the second wizard can find them.
    QFile::copy(e.wizard->profiles().pathOf(q("Atlantic")), other.wizard->profiles().pathOf(q("Atlantic")));
    QFile::copy(e.wizard->scenarios().pathOf(q("T1in")), other.wizard->scenarios().pathOf(q("T1in")));
    // The log is cleared after the reset, so an empty log afterwards proves the load itself raised
    // no message.
    other.flow->resetWizard();
    other.prompt.clearLog();
    other.wizard->profiles().chooseProfileToLoad(q("Atlantic"));
    EstimateModel& m = *other.model;
    EXPECT_TRUE(other.prompt.log().empty());
    EXPECT_EQ(m.vesselName, q("Aegean Star"));
    EXPECT_EQ(m.callPeriod, q("06.04.2026 - 11.04.2026"));
    EXPECT_EQ(m.field(Field::VesselHP), 12900);
    EXPECT_EQ(m.field(Field::SvcWater), 60);
    EXPECT_TRUE(m.bowThruster());
    EXPECT_EQ(m.currentVesselType(), q("B.Carrier <mer>"));
    EXPECT_EQ(m.usualList(slot::PilotageOut).tickedCodes(), (QStringList{q("P10"), q("P11")}));
    EXPECT_EQ(m.usualList(slot::PilotageIn).tickedCodes(), (QStringList{q("P10")}));
    EXPECT_EQ(m.specialList(slot::PilotageIn).tickedCodes(), (QStringList{q("xPR10")}));
    EXPECT_EQ(m.scenarioName(Movement::Incoming), q("T1in"));
    EXPECT_EQ(m.tugsGrid(Movement::Incoming).cell(1, 1), q("30"));
    EXPECT_EQ(m.totals().adjustedAgencyFees(), 90);
    EXPECT_EQ(m.totals().grandTotal(), grand);
    // Loading ends on the totals page with the profile's name proposed for saving, and with
    // profileLoading back to false and profileLoaded set.
    EXPECT_EQ(other.flow->page(), WizardPage::Totals);
    EXPECT_EQ(other.flow->profileToSave, q("Atlantic"));
    EXPECT_FALSE(m.profileLoading);
    EXPECT_TRUE(m.profileLoaded);
}

TEST(VesselProfiles, DatesFromAnotherFormatAndDamagedFiles)
{
    Estimate e;
    e.flow->profileToSave = q("Dates");
    e.model->callPeriod = q("05.03.2005 - 07.03.2005");
    e.wizard->profiles().saveProfile();
    const QString path = e.wizard->profiles().pathOf(q("Dates"));

    // A month-first format with "/" as its separator stands in for a machine with another regional
    // date setting.
    RegionalSettings us = dayMonthYear();
    us.shortDateFormat = q("MM/dd/yyyy");
    us.dateSeparator = QLatin1Char('/');
    const RegionalSettings before = e.model->settings().regional;
    e.model->settings().regional = us; // the profile is read on a machine of another date format
    {
        e.flow->resetWizard();
        e.wizard->profiles().loadProfile(path);
        // The saved period "05.03.2005" is read day-first, as recorded in DateFmt, and rewritten
        // month-first as "03/05/2005".
        EXPECT_EQ(e.model->callPeriod, q("03/05/2005 - 03/07/2005"));
    }

    // A period that cannot be converted keeps its text and gives the message at the end.
    DatafileRecordFile f;
    f.open(path);
    // The period is overwritten through the same record file class, so only that record becomes
    // unconvertible.
    f.writeString(q("VesselProfile"), q("efCallPeriod"), q("5.3.05x - 7.3.2005"));
    f.close();
    {
        e.prompt.clearLog();
        e.wizard->profiles().loadProfile(path);
        EXPECT_EQ(e.model->callPeriod, q("5.3.05x - 7.3.2005"));
        ASSERT_FALSE(e.prompt.log().empty());
        EXPECT_TRUE(e.prompt.log().back().message.text.startsWith(
            q("The vessel's call period - dates format in this file\r\n")));
    }
    // The earlier settings are put back so that the missing-file and blank-name checks run under
    // the usual format.
    e.model->settings().regional = before;

    // A missing or empty file: the fields keep their values, nothing crashes.
    e.model->vesselName = q("kept");
    e.wizard->profiles().loadProfile(e.folder.filePath(q("missing.vdt")));
    EXPECT_EQ(e.model->vesselName, q("kept"));
    QFile empty(e.folder.filePath(q("empty.vdt")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    e.wizard->profiles().loadProfile(empty.fileName());
    EXPECT_EQ(e.model->vesselName, q("kept"));

    // A blank name saves nothing.
    e.flow->profileToSave = q(" ");
    e.prompt.clearLog();
    e.wizard->profiles().saveProfile();
    EXPECT_EQ(e.prompt.messageTexts(), QStringList{q("You have to name this profile before saving it !")});
}

TEST(HandedProfile, IsLoadedByTheWizardAndGoesToTheRecentFiles)
{
    Estimate e;
    fillTariffs(e);
    e.enterCall(q("06.04.2026 - 11.04.2026"), 31250, 189.99, 18540, q("B.Carrier <mer>"));
    e.flow->profileToSave = q("Handed");
    e.wizard->profiles().saveProfile();
    const QString path = e.wizard->profiles().pathOf(q("Handed"));

    // start with a path loads the handed profile and goes straight to the totals page.
    e.wizard->start(path);
    EXPECT_EQ(e.model->currentVesselType(), q("B.Carrier <mer>"));
    EXPECT_EQ(e.flow->page(), WizardPage::Totals);
    EXPECT_EQ(e.flow->profileToSave, q("Handed"));
    // Renaming before finish makes the recent-files path follow the name at finish, not the one
    // that was loaded.
    e.flow->profileToSave = q("Handed 2");
    e.flow->finish();
    EXPECT_EQ(e.wizard->profileForRecentFiles(), e.wizard->profiles().pathOf(q("Handed 2")));

    // start without a path begins a new call, which clears the vessel type. Cancel then leaves
    // nothing for the recent files.
    e.wizard->start();
    EXPECT_FALSE(e.model->hasVesselType());
    e.flow->cancel();
    EXPECT_EQ(e.wizard->profileForRecentFiles(), QString());
}

// A profile or scenario damaged by one flipped bit, or a file that is no profile at all, is refused with
// its name and reason; the estimate in progress keeps its fields. Old files without a checksum still load.
TEST(VesselProfiles, DamagedProfilesAndScenariosAreRefused)
{
    Estimate e;
    fillTariffs(e);
    saveScenario(e, "T1in", Movement::Incoming, tugRows({{q("1"), q("30"), q("1200"), q("1")}}));
    e.model->vesselName = q("Aegean Star");
    e.flow->profileToSave = q("Atlantic");
    e.wizard->profiles().saveProfile();
    const QString profile = e.wizard->profiles().pathOf(q("Atlantic"));
    const QString scenario = e.wizard->scenarios().pathOf(q("T1in"));
    // Flips bit 0x10 of the middle byte in place, leaving the file's length unchanged.
    const auto flipMiddleBit = [](const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x10);
        f.seek(0);
        f.write(bytes);
    };
    // The good bytes are read once, so each case can write its own content over the same profile
    // path.
    const QByteArray good = [&] {
        QFile f(profile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    const struct
    {
        const char* what;
        QByteArray bytes; // empty: the saved profile with one bit flipped
        const char* reason;
    } cases[] = {
        {"one bit flipped", {}, "does not match its checksum"},
        {"noise", QByteArray(4096, '\xA5'), "no record"},
        {"a text file", QByteArray("efVesselName=x\n"), "no record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile f(profile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Truncating before every write keeps a longer earlier case from leaving bytes behind.
        f.write(c.bytes.isEmpty() ? good : c.bytes);
        f.close();
        if (c.bytes.isEmpty())
            flipMiddleBit(profile);
        // The vessel name is set just before each load, so a refused load can be seen to leave the
        // fields untouched.
        e.model->vesselName = q("kept");
        e.prompt.clearLog();
        e.wizard->profiles().loadProfile(profile);
        EXPECT_EQ(e.model->vesselName, q("kept"));
        ASSERT_EQ(e.prompt.messageTexts().size(), 1);
        const QString text = e.prompt.messageTexts().first();
        EXPECT_TRUE(text.startsWith(q("The vessel profile \"%1\" cannot be read:").arg(profile)))
            << text.toStdString();
        EXPECT_TRUE(text.contains(q(c.reason))) << text.toStdString();
    }

    // A pipe handed over as a profile is refused before it is opened (opening it would block for ever).
    const QString pipe = e.folder.filePath(q("pipe.vdt"));
    // mkfifo creates a named pipe with the .vdt extension, and it returns 0 on success.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    e.prompt.clearLog();
    e.wizard->profiles().loadProfile(pipe);
    ASSERT_EQ(e.prompt.messageTexts().size(), 1);
    EXPECT_TRUE(e.prompt.messageTexts().first().contains(q("not a regular file")))
        << e.prompt.messageTexts().first().toStdString();

    // A damaged scenario is not reported through the prompt; its reason goes into the scenarios
    // object's problems list.
    flipMiddleBit(scenario);
    e.model->chooseTugsMovement(Movement::Incoming);
    e.wizard->scenarios().choose(q("T1in"));
    ASSERT_FALSE(e.wizard->scenarios().problems().isEmpty());
    EXPECT_TRUE(e.wizard->scenarios().problems().first().contains(q("does not match its checksum")))
        << e.wizard->scenarios().problems().first().toStdString();
}
