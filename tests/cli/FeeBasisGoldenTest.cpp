// The proformas of the sample calls with "Print the basis of each line" on, in every export format, against
// the golden files in tests/data/golden/basis (PDF by its text). A missing golden file is written when
// TARVEX_WRITE_NEW_GOLDEN=1, and the test then fails until the file is read and checked in.
#include "CliRun.h"
#include "PdfProbe.h"
#include "SampleData.h"
#include "TestEnvironment.h"

#include "TestText.h"
#include "common/RegionalSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>

using namespace tarvex;

namespace {

using tarvex::testtext::s;

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// "Aegean Star" gives "Aegean-Star", as the golden files of the other outputs are named.
QString fileStem(QString vessel)
{
    return vessel.replace(QLatin1Char(' '), QLatin1Char('-'));
}

class FeeBasisGolden : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists(tariffs))
            GTEST_SKIP() << "no default tariffs at " << tariffs.toStdString();
        const QString samples = calc::test::sampleFolder();
        ASSERT_FALSE(samples.isEmpty());
        calc::test::writeSampleScenarios(samples, data.path());
        for (const QJsonObject& call : calc::test::sampleCalls(samples)) {
            const QString vessel = call.value(s("efVesselName")).toString();
            const QString path = work.filePath(fileStem(vessel) + s(".json"));
            test::writeBytes(path, QJsonDocument(call).toJson());
            calls.append(path);
        }
    }

    // The proforma of `call` in `format` with the basis printed: the bytes written, the PDF's text.
    QByteArray proforma(const QString& call, const QString& format) const
    {
        const QString out = work.filePath(QFileInfo(call).completeBaseName() + QLatin1Char('.') + format);
        const test::CliRun run = test::runCli({s("estimate"), s("--tariffs"), tariffs, s("--call"), call,
                                               s("--data-dir"), data.path(), s("--set"), s("cbfPrintBasis=1"),
                                               s("--format"), format, s("--out"), out});
        EXPECT_EQ(run.code, 0) << run.err.toStdString();
        if (format == QLatin1String("pdf"))
            return test::pdfText(out).toUtf8();
        return readAll(out);
    }

    ScopedRegionalSettings regional{test::dayMonthYear()};
    const QString tariffs = s(TARVEX_DEFAULT_TARIFFS);
    const QString golden = test::testDataDir() + s("/golden/basis");
    QTemporaryDir data;
    QTemporaryDir work;
    QStringList calls;
};

} // namespace

TEST_F(FeeBasisGolden, SampleProformasWithTheBasisInEveryFormat)
{
    ASSERT_EQ(calls.size(), 6);
    const bool writeNew = qEnvironmentVariable("TARVEX_WRITE_NEW_GOLDEN") == QLatin1String("1");
    for (const char* format : {"txt", "html", "doc", "rtf", "pdf"}) {
        if (QByteArray(format) == "pdf" && !test::toolAvailable(s("pdftotext"))) {
            std::cout << "pdftotext missing: the PDF text is not compared\n";
            continue;
        }
        for (const QString& call : calls) {
            const QByteArray actual = proforma(call, s(format));
            const QString name = QFileInfo(call).completeBaseName() + QLatin1Char('.') + s(format) +
                                 (QByteArray(format) == "pdf" ? s(".txt") : QString());
            const QString path = golden + QLatin1Char('/') + name;
            if (!QFileInfo::exists(path) && writeNew) {
                QDir().mkpath(golden);
                test::writeBytes(path, actual);
                ADD_FAILURE() << "written " << path.toStdString() << ": read it, then check it in";
                continue;
            }
            ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
            EXPECT_EQ(actual, readAll(path)) << name.toStdString();
        }
    }
}
