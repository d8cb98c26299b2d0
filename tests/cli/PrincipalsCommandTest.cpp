/*
 * Drives the tool's principals commands, and the estimate and history commands that use them, each
 * run as a separate process through runCli and judged by exit code, standard output and standard
 * error. Every test gets a fresh data folder, work folder and history store, with the Aegean Star
 * call and a copy of the default tariffs written into them. Every principals run, and every
 * estimate that needs the agreement, names that same store file. A test imports the agreement
 * first, then checks what list, show, export, estimate and history make of it.
 */
#include "CliRun.h"
#include "SampleData.h"
#include "TestEnvironment.h"
#include "TestText.h"
#include "common/RegionalSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvex;

namespace {

using tarvex::testtext::s;

// Returns an empty array when the file cannot be opened, so a comparison against expected content
// fails instead of the test stopping.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The agreement of the tests. For the Aegean Star (31250 GT, 06.04.2026 - 11.04.2026):
//   PA10 port dues 0.26 x 31250 = 8125.00, -10 %          -> 7312.50
//   P14 pilotage 860.00 per movement, the section's -5 %   ->  817.00 (in and out)
//   P16 pilot launch 90.00, its fixed rate                 ->   75.00 (in and out)
const char* const Agreement = "Principal\tValid\tScope\tKind\tValue\tRemark\n"
                              "Nordic Bulk\t\t\tprefunding\t80\t\n"
                              "Nordic Bulk\t\t\tterms\tNet 30 days\t\n"
                              "Nordic Bulk\t\tPA10\tpercent\t-10\tport dues\n"
                              "Nordic Bulk\t01.01.2026 - 31.12.2026\tPilotage\tpercent\t-5\t\n"
                              "Nordic Bulk\t\tP16\tamount\t75\tlaunch\n";

// The sample call of the Aegean Star estimated from the sample tariffs, with the principals and the history
// in a store of its own; the dates read day-month-year as in the samples.
class PrincipalsCommandTest : public ::testing::Test
{
protected:
    // Runs after the members are constructed, so the temporary folders already exist and the paths
    // inside them are set.
    void SetUp() override
    {
        if (!QFileInfo::exists(defaults))
            GTEST_SKIP() << "no default tariffs at " << defaults.toStdString();
        const QString samples = calc::test::sampleFolder();
        ASSERT_FALSE(samples.isEmpty());
        // The sample scenarios go into the data folder, which every estimate run is pointed at
        // with --data-dir.
        calc::test::writeSampleScenarios(samples, data.path());
        // Each call with this vessel name is written to the same path; if none matches, no call
        // file is written and the estimate runs have nothing to read.
        for (const QJsonObject& call : calc::test::sampleCalls(samples)) {
            if (call.value(s("efVesselName")).toString() == s("Aegean Star"))
                test::writeBytes(callFile, QJsonDocument(call).toJson());
        }
        // QFile::copy does not overwrite an existing file, which holds because the work folder is
        // new for each test; estimates read this copy, not the default file.
        ASSERT_TRUE(QFile::copy(defaults, tariffs));
    }

    // Extra arguments follow the fixed ones; callers that want the agreement pass --principal and
    // --history-db themselves, since only principals() adds the store.
    test::CliRun estimate(const QStringList& more = {})
    {
        return test::runCli(QStringList{s("estimate"), s("--tariffs"), tariffs, s("--call"), callFile,
                                        s("--data-dir"), data.path()} +
                            more);
    }
    test::CliRun principals(const QStringList& arguments)
    {
        // The store is appended after the action's own arguments, so all principals runs in one
        // test share one history file.
        return test::runCli(QStringList{s("principals")} + arguments + QStringList{s("--history-db"), store});
    }
    // Reuses one path in the work folder for every import; ASSERT_EQ in this void helper ends only
    // the helper on failure, and the test goes on.
    void importFile(const char* text, const QStringList& more = {})
    {
        const QString file = work.filePath(s("agreement.tsv"));
        test::writeBytes(file, QByteArray(text));
        const test::CliRun run = principals(QStringList{s("import"), file} + more);
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
    }
    // Uses EXPECT_EQ because gtest's ASSERT macros only work in functions returning void; output
    // that is not a JSON object yields an empty object.
    QJsonObject estimateJson(const QStringList& more)
    {
        const test::CliRun run = estimate(QStringList{s("--json")} + more);
        EXPECT_EQ(run.code, 0) << run.err.toStdString();
        return QJsonDocument::fromJson(run.out.toUtf8()).object();
    }
    // Looks in report.slots[slot].fees for the first fee with this code; an out-of-range slot or
    // an absent code gives an empty object, so the comparisons fail without a crash.
    static QJsonObject feeOf(const QJsonObject& report, int slot, const char* code)
    {
        for (const QJsonValue& fee :
             report.value(s("slots")).toArray().at(slot).toObject().value(s("fees")).toArray()) {
            if (fee.toObject().value(s("code")).toString() == s(code))
                return fee.toObject();
        }
        return {};
    }

    // Declared first, so the day-month-year settings are in force while the other members are
    // built, through SetUp and the whole test, and are destroyed last.
    ScopedRegionalSettings regional{test::dayMonthYear()};
    const QString defaults = s(TARVEX_DEFAULT_TARIFFS);
    QTemporaryDir data;
    QTemporaryDir work;
    // These paths depend on work, declared above them; members initialise in declaration order, so
    // moving work below would build the paths from an unconstructed folder.
    const QString tariffs = work.filePath(s("Default.trf"));
    const QString callFile = work.filePath(s("aegean.json"));
    const QString store = work.filePath(s("history.sqlite"));
};

TEST_F(PrincipalsCommandTest, ImportsListsShowsAndExports)
{
    importFile(Agreement);
    const test::CliRun listed = principals({s("list")});
    EXPECT_EQ(listed.code, 0);
    // The agreement has five data lines, but only the three of kind percent or amount count as
    // rules; prefunding and terms are shown apart from them.
    EXPECT_EQ(listed.out, s("Nordic Bulk\t3 rules\n"));
    // The upper-case name still finds the principal, so the lookup ignores case.
    const test::CliRun shown = principals({s("show"), s("NORDIC BULK")});
    EXPECT_EQ(shown.code, 0) << shown.err.toStdString();
    EXPECT_TRUE(shown.out.contains(s("Pre-funding: 80 %"))) << shown.out.toStdString();
    EXPECT_TRUE(shown.out.contains(s("  P16  amount 75  (launch)"))) << shown.out.toStdString();
    const test::CliRun json = principals({s("show"), s("Nordic Bulk"), s("--json")});
    EXPECT_EQ(QJsonDocument::fromJson(json.out.toUtf8()).object().value(s("terms")).toString(),
              s("Net 30 days"));

    const QString exported = work.filePath(s("out.tsv"));
    const test::CliRun out = principals({s("export"), s("--out"), exported});
    ASSERT_EQ(out.code, 0) << out.err.toStdString();
    // Export must give back the imported file byte for byte, header and empty fields included.
    EXPECT_EQ(readAll(exported), QByteArray(Agreement));
    EXPECT_EQ(principals({s("show"), s("Nobody")}).code, 2);
}

// A file with one bad line is refused whole, with its line number and reason; the store stays as it was.
TEST_F(PrincipalsCommandTest, ImportWithABadLineChangesNothing)
{
    importFile(Agreement);
    const QString before = principals({s("list"), s("--json")}).out;
    const QString file = work.filePath(s("bad.tsv"));
    test::writeBytes(file, "Principal\tValid\tScope\tKind\tValue\tRemark\n"
                           "Nordic Bulk\t\tQuay\tpercent\t-3\t\n"
                           "Other Co\t\tPA10\tformula\t0.2*gt*(\t\n");
    // Tried as a plain import and with --replace; after each, the listing must equal the one taken
    // before.
    for (const QStringList& more : {QStringList{}, QStringList{s("--replace")}}) {
        const test::CliRun refused = principals(QStringList{s("import"), file} + more);
        EXPECT_EQ(refused.code, 2);
        EXPECT_TRUE(refused.err.contains(s("line 3: the formula \"0.2*gt*(\" is wrong")))
            << refused.err.toStdString();
        EXPECT_TRUE(refused.err.contains(s("nothing imported")));
        EXPECT_EQ(principals({s("list"), s("--json")}).out, before);
    }
}

// The agreed rates change the lines they name; the JSON keeps the tariffs' amount and the rule beside the
// fee charged, and the page subtotals and totals follow the agreed amounts.
TEST_F(PrincipalsCommandTest, EstimateAppliesTheAgreedRates)
{
    importFile(Agreement);
    const QJsonObject plain = estimateJson({});
    // The name is given in lower case, yet the report's principal name (checked below) comes back
    // as "Nordic Bulk".
    const QJsonObject agreed = estimateJson({s("--principal"), s("nordic bulk"), s("--history-db"), store});

    // Slot 0 holds port dues; slots 3 and 4 are the movements in and out, where pilotage and the
    // launch are charged.
    const QJsonObject dues = feeOf(agreed, 0, "PA10");
    EXPECT_EQ(dues.value(s("fee")).toString(), s("7312.50"));
    EXPECT_EQ(dues.value(s("tariffFee")).toString(), s("8125.00"));
    EXPECT_EQ(dues.value(s("rule")).toObject().value(s("kind")).toString(), s("percent"));
    EXPECT_EQ(dues.value(s("rule")).toObject().value(s("value")).toString(), s("-10"));
    EXPECT_EQ(feeOf(plain, 0, "PA10").value(s("fee")).toString(), s("8125.00"));
    // The plain report carries no tariffFee, which appears only when an agreed rate changed the
    // fee.
    EXPECT_FALSE(feeOf(plain, 0, "PA10").contains(s("tariffFee")));
    for (int slot : {3, 4}) {
        EXPECT_EQ(feeOf(agreed, slot, "P14").value(s("fee")).toString(), s("817.00"));
        // The launch's own fixed amount wins over the section's -5 %: had the section rule
        // applied, 90.00 x 0.95 would give 85.50, but 75.00 is charged and the rule's scope is
        // P16.
        EXPECT_EQ(feeOf(agreed, slot, "P16").value(s("fee")).toString(), s("75.00"));
        EXPECT_EQ(feeOf(agreed, slot, "P16").value(s("tariffFee")).toString(), s("90.00"));
        EXPECT_EQ(feeOf(agreed, slot, "P16").value(s("rule")).toObject().value(s("scope")).toString(),
                  s("P16"));
    }
    // 812.50 less on port dues, 2 x 43.00 on pilotage and 2 x 15.00 on the launch: 928.50 in all.
    const auto total = [](const QJsonObject& report) {
        // Totals are strings in the JSON, so they are converted to doubles and compared within a
        // tolerance.
        return report.value(s("totals")).toObject().value(s("efr_GT")).toString().toDouble();
    };
    EXPECT_NEAR(total(plain) - total(agreed), 928.50, 0.001);
    EXPECT_EQ(agreed.value(s("principal")).toObject().value(s("name")).toString(), s("Nordic Bulk"));
    EXPECT_EQ(agreed.value(s("principal")).toObject().value(s("rules")).toArray().size(), 3);
    // Without --principal the report has no principal object at all.
    EXPECT_FALSE(plain.contains(s("principal")));

    const test::CliRun text = estimate({s("--principal"), s("Nordic Bulk"), s("--history-db"), store});
    EXPECT_TRUE(text.out.contains(s("Principal: Nordic Bulk"))) << text.out.toStdString();
    EXPECT_TRUE(text.out.contains(s("* agreed rate")));
}

// The setting "side by side": the tariffs' amount follows the agreed one, and no footnote is needed.
TEST_F(PrincipalsCommandTest, SideBySideShowsBothAmounts)
{
    importFile(Agreement);
    // The estimate process reads this setting; it is removed right after the run so no later test
    // sees it.
    QSettings().setValue(s("Principals/AgreedMarking"), s("side by side"));
    const test::CliRun text = estimate({s("--principal"), s("Nordic Bulk"), s("--history-db"), store});
    QSettings().remove(s("Principals/AgreedMarking"));
    EXPECT_TRUE(text.out.contains(s("= 7312.50 Euro (tariff 8125.00 Euro)"))) << text.out.toStdString();
    EXPECT_FALSE(text.out.contains(s("* agreed rate")));
}

TEST_F(PrincipalsCommandTest, UnknownPrincipalIsRefused)
{
    importFile(Agreement);
    // One letter more than the stored name is refused, so the match is on the whole name, not a
    // prefix or a near spelling.
    const test::CliRun run = estimate({s("--principal"), s("Nordic Bulks"), s("--history-db"), store});
    EXPECT_EQ(run.code, 2);
    EXPECT_TRUE(run.err.contains(s("no principal named \"Nordic Bulks\""))) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
}

// Issued for a principal, the proforma is kept with the rules applied; after the agreement changed it shows
// as issued, and its fund request asks for the pre-funding of the total as issued.
TEST_F(PrincipalsCommandTest, HistoryKeepsTheAgreementAsIssued)
{
    importFile(Agreement);
    // --record stores the issued estimate as entry 1, the first in this test's new store.
    const test::CliRun issued =
        estimate({s("--principal"), s("Nordic Bulk"), s("--record"), s("--history-db"), store});
    ASSERT_EQ(issued.code, 0) << issued.err.toStdString();
    importFile("Principal\tValid\tScope\tKind\tValue\tRemark\n"
               "Nordic Bulk\t\tPA10\tpercent\t-50\t\n"
               "Nordic Bulk\t\t\tprefunding\t10\t\n");
    // After the reimport with -50 % on port dues and 10 % pre-funding, a new estimate differs from
    // the issued one.
    const QString changed = estimate({s("--principal"), s("Nordic Bulk"), s("--history-db"), store}).out;
    EXPECT_NE(changed, issued.out);

    const QStringList storeArgs{s("--history-db"), store};
    const test::CliRun shown = test::runCli(QStringList{s("history"), s("show"), s("1")} + storeArgs);
    // The stored entry prints exactly as issued, not recomputed from the current agreement, and
    // its JSON keeps the 80 % and the -10 % rule.
    EXPECT_EQ(shown.out, issued.out);
    const test::CliRun json =
        test::runCli(QStringList{s("history"), s("show"), s("1"), s("--json")} + storeArgs);
    const QJsonObject principal =
        QJsonDocument::fromJson(json.out.toUtf8()).object().value(s("principal")).toObject();
    EXPECT_EQ(principal.value(s("prefunding")).toString(), s("80"));
    EXPECT_EQ(principal.value(s("rules")).toArray().at(0).toObject().value(s("value")).toString(), s("-10"));

    const QString funds = work.filePath(s("funds.txt"));
    const test::CliRun written =
        test::runCli(QStringList{s("history"), s("funds"), s("1"), s("--out"), funds} + storeArgs);
    ASSERT_EQ(written.code, 0) << written.err.toStdString();
    const QString request = QString::fromUtf8(readAll(funds));
    EXPECT_TRUE(request.contains(s("Principal: Nordic Bulk"))) << request.toStdString();
    EXPECT_TRUE(request.contains(s("Pre-funding: 80 %")));
    EXPECT_TRUE(request.contains(s("Due date: 03.04.2026")))
        << request.toStdString(); // 3 days before the 6th
    EXPECT_TRUE(request.contains(s("Payment terms: Net 30 days")));
    const QString pdf = work.filePath(s("funds.pdf"));
    const test::CliRun asPdf = test::runCli(
        QStringList{s("history"), s("funds"), s("1"), s("--format"), s("pdf"), s("--out"), pdf} + storeArgs);
    ASSERT_EQ(asPdf.code, 0) << asPdf.err.toStdString();
    // Checks only that the file begins with the PDF signature.
    EXPECT_TRUE(readAll(pdf).startsWith("%PDF"));
}

} // namespace

namespace {

TEST(PrincipalsUsage, EveryActionAnswersHelp)
{
    const QStringList commands[] = {
        {s("principals"), s("--help")},
        {s("principals"), s("list"), s("--help")},
        {s("principals"), s("show"), s("--help")},
        {s("principals"), s("import"), s("--help")},
        {s("principals"), s("export"), s("--help")},
        {s("history"), s("funds"), s("--help")},
    };
    for (const QStringList& command : commands) {
        const test::CliRun run = test::runCli(command);
        EXPECT_EQ(run.code, 0) << command.join(s(" ")).toStdString();
        EXPECT_TRUE(run.out.startsWith(s("Usage: "))) << run.out.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }
    // An unknown action exits with 2 and names itself on standard error, unlike the --help runs
    // above, which exit with 0.
    const test::CliRun unknown = test::runCli({s("principals"), s("merge")});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_TRUE(unknown.err.startsWith(s("tarvex-cli principals: unknown action 'merge'")));
}

} // namespace
