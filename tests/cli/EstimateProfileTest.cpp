#include "CliRun.h"
#include "SampleData.h"
#include "TariffsEstimate.h"
#include "TestEnvironment.h"
#include "TestText.h"
#include "calc/CalcText.h"
#include "common/DataFolder.h"
#include "common/RegionalSettings.h"
#include "storage/DatafileRecordFile.h"
#include "wizard/CallDescription.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace tarvex;

namespace {

using tarvex::testtext::s;

using test::CliRun;

CliRun runEstimate(QStringList arguments)
{
    arguments.prepend(s("estimate"));
    return test::runCli(arguments);
}

void write(const QString& path, const QByteArray& bytes)
{
    test::writeBytes(path, bytes);
}

// The engine over the default tariffs, as the wizard runs it: a call applied, then a profile saved.
using Engine = test::TariffsEstimate;

class EstimateProfileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists(tariffs))
            GTEST_SKIP() << "no default tariffs at " << tariffs.toStdString();
        DataFolder::populate(data.path(), s(TARVEX_DEFAULTS_DIR));
    }

    ScopedRegionalSettings regional{tarvex::test::dayMonthYear()};
    const QString tariffs = s(TARVEX_DEFAULTS_DIR) + s("/Default.trf");
    QTemporaryDir data;
};

} // namespace

// A profile the engine saved for Aegean Star gives, estimated from the command line, the totals the
// engine showed when it saved it: 28297.02 (worked out by hand in EstimateCommandTest).
TEST_F(EstimateProfileTest, ProfileSavedByTheEngineEstimatesToItsTotals)
{
    QString engineTotal;
    {
        Engine engine(tariffs, data.path());
        QJsonObject aegean;
        for (const QJsonObject& call : calc::test::sampleCalls(calc::test::sampleFolder())) {
            if (call.value(s("efVesselName")).toString() == s("Aegean Star"))
                aegean = call;
        }
        ASSERT_FALSE(aegean.isEmpty());
        engine.wizard->start();
        ASSERT_TRUE(wizard::CallDescription::apply(aegean, *engine.wizard).isEmpty());
        engineTotal = calc::text::fixed2(engine.wizard->model().totals().grandTotal());
        engine.wizard->flow().profileToSave = s("Aegean Star");
        engine.wizard->profiles().saveProfile();
        EXPECT_TRUE(engine.prompt.messageTexts().isEmpty());
    }
    EXPECT_EQ(engineTotal, s("28297.02"));

    const QString profile = data.filePath(s("Aegean Star.vdt"));
    ASSERT_TRUE(QFileInfo::exists(profile));
    const CliRun run = runEstimate(
        {s("--tariffs"), tariffs, s("--profile"), profile, s("--data-dir"), data.path(), s("--json")});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QJsonObject report = QJsonDocument::fromJson(run.out.toUtf8()).object();
    const QJsonObject totals = report.value(s("totals")).toObject();
    EXPECT_EQ(totals.value(s("efr_GT")).toString(), engineTotal);
    EXPECT_EQ(totals.value(s("efr_TM")).toString(), s("4840.00"));

    const CliRun plain =
        runEstimate({s("--tariffs"), tariffs, s("--profile"), profile, s("--data-dir"), data.path()});
    EXPECT_EQ(plain.code, 0);
    EXPECT_TRUE(plain.out.contains(s("Aegean Star"))) << plain.out.toStdString();
}

// `--save-profile` keeps a call as the wizard's Finish does: the profile estimates to the call's totals. A
// call not applied in full is not kept.
TEST_F(EstimateProfileTest, SaveProfileKeepsTheCallAsAProfile)
{
    QJsonObject aegean;
    for (const QJsonObject& call : calc::test::sampleCalls(calc::test::sampleFolder())) {
        if (call.value(s("efVesselName")).toString() == s("Aegean Star"))
            aegean = call;
    }
    ASSERT_FALSE(aegean.isEmpty());
    QTemporaryDir work;
    const QString call = work.filePath(s("call.json"));
    write(call, QJsonDocument(aegean).toJson());
    const CliRun saved = runEstimate({s("--tariffs"), tariffs, s("--call"), call, s("--data-dir"),
                                      data.path(), s("--json"), s("--save-profile"), s("Kept")});
    ASSERT_EQ(saved.code, 0) << saved.err.toStdString();
    const CliRun run = runEstimate({s("--tariffs"), tariffs, s("--profile"), data.filePath(s("Kept.vdt")),
                                    s("--data-dir"), data.path(), s("--json")});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const auto grand = [](const CliRun& r) {
        return QJsonDocument::fromJson(r.out.toUtf8())
            .object()
            .value(s("totals"))
            .toObject()
            .value(s("efr_GT"));
    };
    EXPECT_EQ(grand(run).toString(), s("28297.02"));
    EXPECT_EQ(grand(run), grand(saved));

    aegean.insert(s("vesselType"), s("No such type"));
    write(call, QJsonDocument(aegean).toJson());
    const CliRun refused = runEstimate({s("--tariffs"), tariffs, s("--call"), call, s("--data-dir"),
                                        data.path(), s("--save-profile"), s("Refused")});
    EXPECT_EQ(refused.code, 2);
    EXPECT_FALSE(QFileInfo::exists(data.filePath(s("Refused.vdt"))));
}

// A file that is empty, not a data file at all, cut short or with one bit flipped is refused as an input
// error, never estimated as another call.
TEST_F(EstimateProfileTest, EmptyAndCorruptProfilesEndCleanly)
{
    QTemporaryDir work;
    QByteArray cut;
    QByteArray flipped;
    {
        Engine engine(tariffs, data.path());
        engine.wizard->start();
        engine.wizard->flow().profileToSave = s("whole");
        engine.wizard->profiles().saveProfile();
        QFile whole(data.filePath(s("whole.vdt")));
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        cut = whole.readAll();
        flipped = cut;
        flipped[flipped.size() / 2] = char(flipped.at(flipped.size() / 2) ^ 0x04);
        cut.truncate(cut.size() / 2);
    }
    const struct
    {
        const char* what;
        QByteArray bytes;
        bool holdsProfile; // a file cut short keeps its first records, but is no whole profile
    } cases[] = {
        {"empty", QByteArray(), false},
        {"text", "efVesselName=Aegean Star\n", false},
        {"noise", QByteArray(4096, '\xA5'), false},
        {"cut short", cut, true},
        {"one bit flipped", flipped, true},
    };
    for (const auto& c : cases) {
        const QString profile = work.filePath(s(c.what) + s(".vdt"));
        write(profile, c.bytes);
        EXPECT_EQ(wizard::VesselProfiles::holdsProfile(profile, storage::DatafileRecordFile::factory()),
                  c.holdsProfile)
            << c.what;
        const CliRun run = runEstimate(
            {s("--tariffs"), tariffs, s("--profile"), profile, s("--data-dir"), data.path(), s("--json")});
        // Never an estimate of nothing: every one of them is an input error.
        EXPECT_EQ(run.code, 2) << c.what;
        EXPECT_TRUE(run.out.isEmpty()) << c.what;
        EXPECT_TRUE(run.err.contains(s("not a vessel profile"))) << c.what << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(s("damaged vessel profile: ")))
            << c.what << ": " << run.err.toStdString();
    }
}
