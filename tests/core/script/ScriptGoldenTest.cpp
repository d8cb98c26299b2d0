/*
 * Runs script programs end to end through TestEngine and compares what they print with the text
 * they are expected to print. The first test takes every .pas file in the scripts data folder,
 * collects its "expect:" comments in order, and compares trimmed lines joined by newlines, so an
 * error line printed in place of output shows up as a mismatch. The second runs fixed workload
 * programs with the time limit lifted and compares their lines exactly. Both tests fix the
 * separators so numbers print the same on any machine.
 */
#include "ScriptTestSupport.h"
#include "TestEnvironment.h"

#include "common/RegionalSettings.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tarvex;
using namespace tarvex::script::test;

namespace {

// Starts from the machine's settings and replaces only the decimal and thousands separators, so a
// value such as "502550249.99997" prints the same whatever the machine's locale; other fields
// still come from the machine.
RegionalSettings pointSettings()
{
    RegionalSettings r = RegionalSettings::machine();
    r.decimalSeparator = QLatin1Char('.');
    r.thousandsSeparator = QLatin1Char(',');
    return r;
}

// Every tests/data/scripts/*.pas names its expected output in "// expect: line" comments, in order.
TEST(ScriptGolden, ProgramsPrintWhatTheyExpect)
{
    // The scope spans the whole loop, so every file runs while these separators are in force.
    ScopedRegionalSettings regional(pointSettings());
    const QDir dir(test::testDataDir() + QStringLiteral("/scripts"));
    const QStringList files = dir.entryList({QStringLiteral("*.pas")}, QDir::Files, QDir::Name);
    // An empty list means the data folder was not found, and the test stops instead of passing
    // with nothing compared.
    ASSERT_FALSE(files.isEmpty());
    // The pattern is not anchored at the start, so the comment may follow code; for "x := 1; //
    // expect: 42" the capture is "42". It is static, so it is compiled only once.
    static const QRegularExpression expectLine(QStringLiteral("//\\s*expect:\\s?(.*)$"));
    for (const QString& name : files) {
        const QString source = readText(dir.filePath(name));
        QStringList expected;
        // Lines are split on '\n' only; a '\r' from CRLF endings is removed by trimmed().
        for (const QString& line : source.split(QLatin1Char('\n'))) {
            const auto match = expectLine.match(line.trimmed());
            if (match.hasMatch())
                expected.append(match.captured(1).trimmed());
        }
        TestEngine engine;
        const RunOutput out = engine.run(source);
        // Printed lines are trimmed like the expected ones, so leading and trailing spaces never
        // count.
        QStringList actual;
        for (const QString& l : out.lines)
            actual.append(l.trimmed());
        // Both sides are joined into one string, so a missing or extra line appears in a single
        // diff, tagged with the file name.
        EXPECT_EQ(actual.join(QLatin1Char('\n')).toStdString(),
                  expected.join(QLatin1Char('\n')).toStdString())
            << name.toStdString();
    }
}

// The benchmark programs run unchanged and print what Free Pascal prints for them.
TEST(ScriptGolden, WorkloadsPrintWhatFreePascalPrints)
{
    ScopedRegionalSettings regional(pointSettings());
    const QString dir = test::testDataDir() + QStringLiteral("/workloads/");
    struct Case
    {
        const char* file;
        QStringList output;
    };
    const Case cases[] = {
        {"tariff.pas",
         {QStringLiteral("T1;T2;T3;T4;T5;T6;T7;T8;T9;T10;T11;T12;T13;T14;T15;T16;T17;T18;T19;T20;T21;T22;T23;"
                         "T24;T25;"),
          QStringLiteral("fee=72722.587875")}},
        {"loop.pas", {QStringLiteral("502550249.99997")}},
        {"calls.pas", {QStringLiteral("28657"), QStringLiteral("92735"), QStringLiteral("899998")}},
        {"nested.pas", {QStringLiteral("28657"), QStringLiteral("92735"), QStringLiteral("899998")}},
    };
    for (const Case& c : cases) {
        TestEngine engine;
        // Only the time limit is changed; the other limits keep their defaults.
        tarvex::script::ScriptLimits unlimited; // sanitizer builds run the ten million iterations slowly
        unlimited.maxMilliseconds = 0;
        engine.engine().setLimits(unlimited);
        const RunOutput out = engine.run(readText(dir + QLatin1String(c.file)));
        // ran is false both when compilation fails and when the run reports an error, which tells
        // a failed run apart from wrong output.
        EXPECT_TRUE(out.ran) << c.file;
        // The failure text joins the actual lines with '|' so that all of them show on one line.
        EXPECT_EQ(out.lines, c.output) << c.file << ": " << out.lines.join(QLatin1Char('|')).toStdString();
    }
}

} // namespace
