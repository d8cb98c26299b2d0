#include "CliRun.h"
#include "PdfProbe.h"
#include "SampleData.h"
#include "TestEnvironment.h"
#include "TestText.h"
#include "common/RegionalSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Every output of an estimate, for the sample calls and a few variants that exercise unpaid sections,
// uncounted movements, a hand-set agency fee, tug rows and a second currency, against files kept in
// tests/data/golden. New features must leave these bytes as they are. To write the files again after a
// deliberate change, run this test with TARVEX_WRITE_GOLDEN=1 and read every difference before committing.

using namespace tarvex;

namespace {

using tarvex::testtext::s;

QString goldenDir()
{
    return QDir(test::testDataDir()).filePath(s("golden"));
}

bool writing()
{
    return qEnvironmentVariableIntValue("TARVEX_WRITE_GOLDEN") == 1;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// One call and the extra arguments it is estimated with.
struct GoldenCall
{
    QString name;
    QJsonObject call;
    QStringList extra;
};

QJsonObject callOf(const QList<QJsonObject>& calls, const char* vessel)
{
    for (const QJsonObject& call : calls)
        if (call.value(s("efVesselName")).toString() == s(vessel))
            return call;
    ADD_FAILURE() << "no sample call " << vessel;
    return {};
}

QList<GoldenCall> goldenCalls(const QList<QJsonObject>& samples)
{
    QList<GoldenCall> calls;
    for (const QJsonObject& call : samples)
        calls.append(
            {call.value(s("efVesselName")).toString().replace(QLatin1Char(' '), QLatin1Char('-')), call, {}});

    // Special cases ticked but not paid; the outgoing pilotage not counted.
    QJsonObject unpaid = callOf(samples, "Aegean Star");
    unpaid.insert(s("ticks"), QJsonObject{{s("flcbUO_SC"), QJsonArray{s("SC10"), s("SC11"), s("SC17")}}});
    unpaid.insert(s("cbfApply_SC"), false);
    unpaid.insert(s("cbfPSTOut"), false);
    calls.append({s("variant-unpaid-and-uncounted"), unpaid, {}});

    // An agency fee agreed by hand and tug rows typed in place of the scenarios.
    QJsonObject handSet = callOf(samples, "Marmara Express");
    handSet.insert(s("efr_AG"), 3000);
    handSet.insert(s("xsgTugs"), QJsonArray{QJsonArray{1, 30, 2400, 1}, QJsonArray{2, 0, 3200, 2}});
    // One row appended, not braced: a braced list of one array is read by some compilers as a copy of it.
    QJsonArray outgoing;
    outgoing.append(QJsonArray{1, 0, 2400, 1});
    handSet.insert(s("xsgTugs2"), outgoing);
    calls.append({s("variant-hand-set"), handSet, {}});

    // A second currency on every document.
    calls.append({s("variant-second-currency"),
                  callOf(samples, "Danube Pioneer"),
                  {s("--second-currency"), s("USD"), s("--rate"), s("1.0875")}});
    return calls;
}

class GoldenOutputsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists(tariffs))
            GTEST_SKIP() << "no default tariffs at " << tariffs.toStdString();
        samples = calc::test::sampleFolder();
        ASSERT_FALSE(samples.isEmpty());
        calc::test::writeSampleScenarios(samples, data.path());
        if (writing())
            QDir().mkpath(goldenDir());
    }

    // The output with the folders of this run replaced, so that the files do not depend on where it ran.
    QByteArray placeless(QByteArray bytes) const
    {
        bytes.replace(data.path().toUtf8(), "<data>");
        bytes.replace(work.path().toUtf8(), "<work>");
        bytes.replace(tariffs.toUtf8(), "<tariffs>");
        return bytes;
    }

    // Compares `bytes` with the golden file `name`, or writes it when asked to.
    void check(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(goldenDir()).filePath(name);
        if (writing()) {
            test::writeBytes(path, bytes);
            return;
        }
        ASSERT_TRUE(QFileInfo::exists(path)) << "no golden file " << path.toStdString();
        const QByteArray expected = readAll(path);
        if (bytes == expected)
            return;
        qsizetype at = 0;
        while (at < bytes.size() && at < expected.size() && bytes.at(at) == expected.at(at))
            ++at;
        ADD_FAILURE() << name.toStdString() << " differs from its golden file at byte " << at << ": got \""
                      << bytes.mid(qMax<qsizetype>(0, at - 40), 120).toStdString() << "\", expected \""
                      << expected.mid(qMax<qsizetype>(0, at - 40), 120).toStdString() << "\"";
    }

    test::CliRun estimate(const GoldenCall& call, const QStringList& form)
    {
        const QString path = work.filePath(call.name + s(".json"));
        test::writeBytes(path, QJsonDocument(call.call).toJson());
        return test::runCli(QStringList{s("estimate"), s("--tariffs"), tariffs, s("--call"), path,
                                        s("--data-dir"), data.path()} +
                            form + call.extra);
    }

    ScopedRegionalSettings regional{test::dayMonthYear()};
    const QString tariffs = s(TARVEX_DEFAULT_TARIFFS);
    QString samples;
    QTemporaryDir data;
    QTemporaryDir work;
};

} // namespace

TEST_F(GoldenOutputsTest, EveryOutputOfTheSampleCallsKeepsItsBytes)
{
    const bool pdfReadable = test::toolAvailable(s("pdftotext"));
    for (const GoldenCall& call : goldenCalls(calc::test::sampleCalls(samples))) {
        SCOPED_TRACE(call.name.toStdString());
        const test::CliRun text = estimate(call, {});
        ASSERT_EQ(text.code, 0) << text.err.toStdString();
        check(call.name + s(".out.txt"), placeless(text.out.toUtf8()));

        const test::CliRun json = estimate(call, {s("--json")});
        ASSERT_EQ(json.code, 0) << json.err.toStdString();
        check(call.name + s(".json"), placeless(json.out.toUtf8()));

        for (const char* format : {"txt", "html", "doc", "rtf", "pdf"}) {
            const QString out = work.filePath(call.name + s(".") + s(format));
            const test::CliRun run = estimate(call, {s("--format"), s(format), s("--out"), out});
            ASSERT_EQ(run.code, 0) << format << ": " << run.err.toStdString();
            if (QByteArray(format) != "pdf") {
                check(call.name + s(".") + s(format), placeless(readAll(out)));
            } else if (pdfReadable) {
                check(call.name + s(".pdf.txt"), test::pdfText(out).toUtf8());
            }
        }
    }
}
