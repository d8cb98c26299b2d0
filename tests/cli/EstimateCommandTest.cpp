#include "CliRun.h"
#include "PdfProbe.h"
#include "SampleData.h"
#include "TestEnvironment.h"
#include "TestText.h"
#include "common/RegionalSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

using namespace tarvex;

namespace {

using tarvex::testtext::s;

using test::CliRun;

CliRun runTool(QStringList arguments)
{
    arguments.prepend(s("estimate"));
    return test::runCli(arguments);
}

void write(const QString& path, const QByteArray& bytes)
{
    test::writeBytes(path, bytes);
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QJsonObject jsonOf(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// The default tariffs built from the samples, a data folder with the sample tugs scenarios, and the six
// sample calls as call files; the dates read day-month-year as in the samples.
class EstimateCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists(tariffs))
            GTEST_SKIP() << "no default tariffs at " << tariffs.toStdString();
        samples = calc::test::sampleFolder();
        ASSERT_FALSE(samples.isEmpty());
        calc::test::writeSampleScenarios(samples, data.path());
        for (const QJsonObject& call : calc::test::sampleCalls(samples)) {
            const QString path = work.filePath(call.value(s("efVesselName")).toString() + s(".json"));
            write(path, QJsonDocument(call).toJson());
            calls.append(path);
        }
    }

    QString callFile(const char* vessel) const { return work.filePath(s(vessel) + s(".json")); }

    ScopedRegionalSettings regional{test::dayMonthYear()};
    const QString tariffs = s(TARVEX_DEFAULT_TARIFFS);
    QString samples;
    QTemporaryDir data;
    QTemporaryDir work;
    QStringList calls;
};

} // namespace

// Two sample calls against totals worked out by hand from the sample tariffs, with their scripts run
// (PU30 is the waste fee by GT class).
TEST_F(EstimateCommandTest, SampleCallsGiveTheTotalsWorkedOutByHand)
{
    struct Case
    {
        const char* vessel;
        std::array<const char*, 12> totals; // efr_PA, Q, B, P, TM, NA, SC, PU, ST, AF, AG, GT
    };
    const Case cases[] = {
        // Sulina Trader, RiverCargo-sp <uti>, 3 days, GT 1850, LOA 110:
        //  PA  PA15 0.10 x 1850 = 185.00; PA20 0.011 x 1850 = 20.35 -> floor 25          = 210.00
        //  Q   Q13 0.42 x 3 days x 110 m = 138.60                                          = 138.60
        //  B   B11 0.006 x 3 x 1850 = 33.30                                                =  33.30
        //  P   P16 90 + min(1) group of P19 203.50 and P20 165 -> 165, per movement 255    = 510.00
        //  TM  TM34 0.95 x 110 = 104.50; TM20 0.025 x TTHP 0 (no scenario named), x2       = 209.00
        //  NA  NA14 48 + NA15 62 + NA18 0.02 x 1850 = 37                                   = 147.00
        //  PU  PU16 60                                                                     =  60.00
        //  AF  A10 560 + A21 110 + A22 85                                                  = 755.00
        //  ST  210 + 138.60 + 33.30 + 510 + 209 + 147 + 60 = 1307.90; GT 1307.90 + 755     = 2062.90
        {"Sulina Trader",
         {"210.00", "138.60", "33.30", "510.00", "209.00", "147.00", "0.00", "60.00", "1307.90", "755.00",
          "755.00", "2062.90"}},
        // Aegean Star, B.Carrier <mer>, 06.04.2026 - 11.04.2026 = 6 days, GT 31250, NT 18540, LOA 189.99,
        // TC 54500, residues 12 t:
        //  PA  PA10 0.26 x 31250 = 8125; PA19 185; PA20 0.011 x 31250 = 343.75             = 8653.75
        //  Q   Q10 (2026) 0.032 x 6 x 31250 = 6000 (Q11 is 2027 only)                      = 6000.00
        //  B   B10 0.011 x 6 x 31250                                                       = 2062.50
        //  P   P14 860 + P16 90, per movement 950                                          = 1900.00
        //  TM  TM12 640 x 3 tugs (T2in / T2out named by its remark); TM20 0.025 x 8800 HP = 220;
        //      TM32 (LOA 180-250) 280; the thruster rates x 0; per movement 2420          = 4840.00
        //  NA  NA10 0.038 x 18540 = 704.52; NA12 0.009 x 31250 = 281.25; NA13 0.012 x 31250 = 375;
        //      NA14 48; NA15 62                                                           = 1470.77
        //  PU  PU18 165; PU30 (script) class below 60000 GT: 540, 12 t allowed            =  705.00
        //  AF  A14 1380; max(3) of A18 0.02 x 54500 = 1090 and A19 781.25 -> 1090; A21 110;
        //      A22 85                                                                     = 2665.00
        //  ST  8653.75 + 6000 + 2062.50 + 1900 + 4840 + 1470.77 + 705 = 25632.02;
        //  GT  25632.02 + 2665                                                            = 28297.02
        {"Aegean Star",
         {"8653.75", "6000.00", "2062.50", "1900.00", "4840.00", "1470.77", "0.00", "705.00", "25632.02",
          "2665.00", "2665.00", "28297.02"}},
    };
    const char* boxes[12] = {"efr_PA", "efr_Q",  "efr_B",  "efr_P",  "efr_TM", "efr_NA",
                             "efr_SC", "efr_PU", "efr_ST", "efr_AF", "efr_AG", "efr_GT"};
    for (const Case& c : cases) {
        const CliRun run = runTool({s("--tariffs"), tariffs, s("--call"), callFile(c.vessel), s("--data-dir"),
                                    data.path(), s("--json")});
        ASSERT_EQ(run.code, 0) << c.vessel << ": " << run.err.toStdString();
        const QJsonObject report = jsonOf(run.out);
        const QJsonObject totals = report.value(s("totals")).toObject();
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(totals.value(QLatin1String(boxes[i])).toString(), s(c.totals[i]))
                << c.vessel << " " << boxes[i];
        EXPECT_EQ(report.value(s("messages")).toArray(), QJsonArray()) << c.vessel;
        EXPECT_EQ(report.value(s("slots")).toArray().size(), 11);
        EXPECT_FALSE(report.value(s("proforma")).toArray().isEmpty());
    }
}

// Every sample call runs through, in both output forms, without an input error.
TEST_F(EstimateCommandTest, EverySampleCallRuns)
{
    ASSERT_EQ(calls.size(), 6);
    for (const QString& call : calls) {
        const CliRun json =
            runTool({s("--tariffs"), tariffs, s("--call"), call, s("--data-dir"), data.path(), s("--json")});
        EXPECT_EQ(json.code, 0) << call.toStdString() << ": " << json.err.toStdString();
        EXPECT_TRUE(jsonOf(json.out).contains(s("totals"))) << call.toStdString();
        const CliRun plain =
            runTool({s("--tariffs"), tariffs, s("--call"), call, s("--data-dir"), data.path()});
        EXPECT_EQ(plain.code, 0) << call.toStdString();
        EXPECT_FALSE(plain.out.isEmpty()) << call.toStdString();
    }
}

// The plain proforma follows the settings given for the run and can go to a file.
TEST_F(EstimateCommandTest, SettingsForTheRunAndOutputFile)
{
    const QString out = work.filePath(s("proforma.txt"));
    const CliRun run =
        runTool({s("--tariffs"), tariffs, s("--call"), callFile("Sulina Trader"), s("--data-dir"),
                 data.path(), s("--set"), s("efCurrName=Lei"), s("--out"), out});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(s("Sulina Trader"))) << text.toStdString();
    EXPECT_TRUE(text.contains(s("Lei"))) << text.toStdString();
}

// --format writes the proforma as a document of that kind; each holds the vessel and the grand total.
TEST_F(EstimateCommandTest, ProformaDocumentsInEveryFormat)
{
    const struct
    {
        const char* format;
        QByteArray start; // how a file of the kind begins
    } cases[] = {
        {"txt", QByteArray()}, {"pdf", "%PDF-"}, {"html", "<"}, {"doc", "<"}, {"rtf", "{\\rtf"},
    };
    for (const auto& c : cases) {
        const QString out = work.filePath(s("proforma.") + s(c.format));
        const CliRun run =
            runTool({s("--tariffs"), tariffs, s("--call"), callFile("Sulina Trader"), s("--data-dir"),
                     data.path(), s("--format"), s(c.format), s("--out"), out});
        ASSERT_EQ(run.code, 0) << c.format << ": " << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << c.format;
        QFile file(out);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.format;
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.startsWith(c.start)) << c.format << ": " << bytes.left(40).toStdString();
        if (QByteArray(c.format) == "pdf") {
            if (!test::toolAvailable(s("pdftotext")))
                continue;
            const QString text = test::pdfText(out);
            EXPECT_TRUE(text.contains(s("Sulina Trader"))) << text.toStdString();
            EXPECT_TRUE(text.contains(s("2062.90"))) << text.toStdString();
        } else {
            EXPECT_TRUE(bytes.contains("Sulina Trader")) << c.format;
            EXPECT_TRUE(bytes.contains("2062.90")) << c.format;
        }
    }
}

// With a second currency every document shows the converted grand total (2062.90 x 1.0875 = 2243.40375)
// and the rate; the JSON gives the currency and its rate.
TEST_F(EstimateCommandTest, SecondCurrencyInEveryFormatAndTheJson)
{
    const QStringList second = {s("--second-currency"), s("USD"), s("--rate"), s("1.0875")};
    for (const char* format : {"txt", "pdf", "html", "doc", "rtf"}) {
        const QString out = work.filePath(s("second.") + s(format));
        const CliRun run =
            runTool(QStringList{s("--tariffs"), tariffs, s("--call"), callFile("Sulina Trader"),
                                s("--data-dir"), data.path(), s("--format"), s(format), s("--out"), out} +
                    second);
        ASSERT_EQ(run.code, 0) << format << ": " << run.err.toStdString();
        QString text;
        if (QByteArray(format) == "pdf") {
            if (!test::toolAvailable(s("pdftotext")))
                continue;
            text = test::pdfText(out);
        } else {
            QFile file(out);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << format;
            text = QString::fromUtf8(file.readAll());
        }
        EXPECT_TRUE(text.contains(s("2062.90 Euro (2243.40 USD)"))) << format;
        EXPECT_TRUE(text.contains(s("Exchange rate: 1 Euro = 1.0875 USD"))) << format;
    }

    const CliRun json = runTool(QStringList{s("--tariffs"), tariffs, s("--call"), callFile("Sulina Trader"),
                                            s("--data-dir"), data.path(), s("--json")} +
                                second);
    ASSERT_EQ(json.code, 0) << json.err.toStdString();
    const QJsonObject report = jsonOf(json.out);
    EXPECT_EQ(report.value(s("secondCurrency")).toObject(),
              (QJsonObject{{s("code"), s("USD")}, {s("rate"), 1.0875}}));
    const CliRun plain = runTool({s("--tariffs"), tariffs, s("--call"), callFile("Sulina Trader"),
                                  s("--data-dir"), data.path(), s("--json")});
    EXPECT_FALSE(jsonOf(plain.out).contains(s("secondCurrency")));
}

// The documents take the export font of the settings.
TEST_F(EstimateCommandTest, DocumentsUseTheExportFontOfTheSettings)
{
    if (!test::toolAvailable(s("pdffonts")))
        GTEST_SKIP() << "pdffonts is not installed";
    const QString out = work.filePath(s("courier.pdf"));
    const CliRun run = runTool(
        {s("--tariffs"), tariffs, s("--call"), callFile("Sulina Trader"), s("--data-dir"), data.path(),
         s("--set"), s("cbxFontExport=Courier New (Courier)"), s("--format"), s("pdf"), s("--out"), out});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QStringList fonts = test::pdfFontNames(out);
    EXPECT_TRUE(fonts.filter(s("Courier")).size() > 0) << fonts.join(s(", ")).toStdString();
}

// A tariff whose script fails is named with the reason, and the run is an input error in every output form:
// the proforma shown lacks that fee.
TEST_F(EstimateCommandTest, FailedScriptsAreNamedWithTheirReason)
{
    const struct
    {
        const char* what;
        const char* script;
        const char* reason;
    } cases[] = {
        {"run-time error", "program PU30;\r\nvar i: Integer;\r\nbegin i := 1 div (i - i); end.",
         "Division by zero at 0.1"},
        {"stack overflow", "program PU30;\r\nprocedure P; begin P; end;\r\nbegin P; end.",
         "Stack overflow at 1.1"},
        {"compiler error", "program PU30;\r\nbegin writeln(; end.", "[Error] (2:15)"},
    };
    for (const auto& c : cases) {
        QTemporaryDir folder;
        QFile::copy(samples + s("/scripts/TM40.spt"), folder.filePath(s("TM40.spt")));
        write(folder.filePath(s("PU30.spt")), c.script);
        const QString trf = folder.filePath(s("failing.trf"));
        const CliRun import = test::runCli({s("tariffs"), s("import"), samples + s("/constantza-tariffs.tsv"),
                                            s("--scripts"), folder.path(), s("--out"), trf});
        ASSERT_EQ(import.code, 0) << import.err.toStdString();
        const QString pdf = folder.filePath(s("proforma.pdf"));
        const QList<QStringList> forms = {{}, {s("--json")}, {s("--format"), s("pdf"), s("--out"), pdf}};
        for (const QStringList& form : forms) {
            const CliRun run = runTool(QStringList{s("--tariffs"), trf, s("--call"), callFile("Aegean Star"),
                                                   s("--data-dir"), data.path()} +
                                       form);
            EXPECT_EQ(run.code, 2) << c.what << " " << form.join(u' ').toStdString();
            EXPECT_TRUE(run.err.contains(s("tariff PU30 not applied: Script error(s): ") + s(c.reason)))
                << c.what << ": " << run.err.toStdString();
        }
    }
}

// A call key that cannot be applied is reported and makes the run an input error; the rest is estimated.
TEST_F(EstimateCommandTest, UnappliedCallKeysAreInputErrors)
{
    const QString call = work.filePath(s("typo.json"));
    write(call, R"({"efVesselName": "Typo", "efVeselGT": 1000})");
    const CliRun run = runTool({s("--tariffs"), tariffs, s("--call"), call, s("--data-dir"), data.path()});
    EXPECT_EQ(run.code, 2);
    EXPECT_TRUE(run.err.contains(s("efVeselGT"))) << run.err.toStdString();
}

TEST_F(EstimateCommandTest, UsageAndInputErrors)
{
    const QString badJson = work.filePath(s("bad.json"));
    write(badJson, "{\"efVesselName\": ");
    const QString array = work.filePath(s("array.json"));
    write(array, "[1, 2]");
    const QString call = callFile("Sulina Trader");
    const QString missing = work.filePath(s("missing"));
    const struct
    {
        const char* what;
        QStringList arguments;
    } cases[] = {
        {"nothing", {}},
        {"no tariffs", {s("--call"), call}},
        {"neither profile nor call", {s("--tariffs"), tariffs}},
        {"both profile and call", {s("--tariffs"), tariffs, s("--call"), call, s("--profile"), call}},
        {"unknown option", {s("--tariffs"), tariffs, s("--call"), call, s("--bogus")}},
        {"stray argument", {s("--tariffs"), tariffs, s("--call"), call, s("extra")}},
        {"missing tariffs", {s("--tariffs"), missing, s("--call"), call}},
        {"missing call", {s("--tariffs"), tariffs, s("--call"), missing}},
        {"missing profile", {s("--tariffs"), tariffs, s("--profile"), missing}},
        {"call not JSON", {s("--tariffs"), tariffs, s("--call"), badJson}},
        {"call not an object", {s("--tariffs"), tariffs, s("--call"), array}},
        {"missing answers", {s("--tariffs"), tariffs, s("--call"), call, s("--answers"), missing}},
        {"missing data folder", {s("--tariffs"), tariffs, s("--call"), call, s("--data-dir"), missing}},
        {"unknown setting", {s("--tariffs"), tariffs, s("--call"), call, s("--set"), s("efNoSuch=1")}},
        {"setting without value", {s("--tariffs"), tariffs, s("--call"), call, s("--set"), s("efCurrName")}},
        {"switch not 0 or 1",
         {s("--tariffs"), tariffs, s("--call"), call, s("--set"), s("cbfExplicitFormula=maybe")}},
        {"minutes outside 1 to 15",
         {s("--tariffs"), tariffs, s("--call"), call, s("--set"), s("sefMinAutoSave=99")}},
        {"unknown format",
         {s("--tariffs"), tariffs, s("--call"), call, s("--format"), s("xls"), s("--out"), call}},
        {"clipboard format",
         {s("--tariffs"), tariffs, s("--call"), call, s("--format"), s("clipboard"), s("--out"), call}},
        {"format without --out", {s("--tariffs"), tariffs, s("--call"), call, s("--format"), s("pdf")}},
        {"format and json",
         {s("--tariffs"), tariffs, s("--call"), call, s("--format"), s("pdf"), s("--json"), s("--out"),
          call}},
        {"second currency without rate",
         {s("--tariffs"), tariffs, s("--call"), call, s("--second-currency"), s("USD")}},
        {"rate without second currency", {s("--tariffs"), tariffs, s("--call"), call, s("--rate"), s("1.1")}},
        {"rate not a positive number",
         {s("--tariffs"), tariffs, s("--call"), call, s("--second-currency"), s("USD"), s("--rate"),
          s("-1")}},
        {"second currency code with a blank",
         {s("--tariffs"), tariffs, s("--call"), call, s("--second-currency"), s("US D"), s("--rate"),
          s("1")}},
    };
    for (const auto& c : cases) {
        const CliRun run = runTool(c.arguments);
        EXPECT_EQ(run.code, 2) << c.what;
        EXPECT_TRUE(run.out.isEmpty()) << c.what;
        EXPECT_FALSE(run.err.isEmpty()) << c.what;
    }
    // A refused value is told with the limits it missed.
    const CliRun minutes =
        runTool({s("--tariffs"), tariffs, s("--call"), call, s("--set"), s("sefMinAutoSave=0")});
    EXPECT_TRUE(minutes.err.contains(s("a whole number from 1 to 15"))) << minutes.err.toStdString();
}

// "Print the cost breakdown chart" on: the web page holds a picture naming every paid section with an amount
// (a section not paid is no bar), the PDF is whole and names them too; the other documents and, with the
// setting off, every document stay as they were.
TEST_F(EstimateCommandTest, BreakdownChartOfThePaidSections)
{
    QJsonObject call = QJsonDocument::fromJson(readAll(callFile("Aegean Star"))).object();
    call.insert(s("cbfApply_PA"), false); // port access not paid
    const QString path = work.filePath(s("unpaid.json"));
    write(path, QJsonDocument(call).toJson());
    const auto run = [&](const char* format, bool chart) {
        const QString out = work.filePath(s(chart ? "chart." : "plain.") + s(format));
        QStringList arguments{s("--tariffs"), tariffs, s("--call"), path, s("--data-dir"), data.path()};
        if (chart)
            arguments << s("--set") << s("cbfPrintChart=1");
        if (QByteArray(format) == "json")
            arguments << s("--json");
        else
            arguments << s("--format") << s(format) << s("--out") << out;
        const CliRun result = runTool(arguments);
        EXPECT_EQ(result.code, 0) << result.err.toStdString();
        return QByteArray(format) == "json" ? result.out.toUtf8() : readAll(out);
    };
    const QJsonObject totals =
        QJsonDocument::fromJson(run("json", false)).object().value(s("totals")).toObject();
    const char* keys[9] = {"efr_PA", "efr_Q",  "efr_B",  "efr_P", "efr_TM",
                           "efr_NA", "efr_SC", "efr_PU", "efr_AG"};
    const char* captions[9] = {
        "Port Access",     "Quay",          "Basin",          "Pilotage", "Tugs and Mooring",
        "Naval Authority", "Special Cases", "Port Utilities", "Agency"};
    const QByteArray html = run("html", true);
    const qsizetype svgAt = html.indexOf("<svg");
    ASSERT_GE(svgAt, 0);
    const QString picture = QString::fromUtf8(html.mid(svgAt, html.indexOf("</svg>") - svgAt));
    int bars = 0;
    for (int i = 0; i < 9; ++i) {
        const bool paid = i != 0 && totals.value(s(keys[i])).toString().toDouble() > 0;
        bars += paid ? 1 : 0;
        EXPECT_EQ(picture.contains(s(">") + s(captions[i]) + s("</text>")), paid) << captions[i];
    }
    EXPECT_GE(bars, 5);
    EXPECT_EQ(picture.count(s("<rect")), bars + 1); // a bar each and the axis
    EXPECT_TRUE(picture.contains(s("Where the grand total of ") + totals.value(s("efr_GT")).toString()));
    EXPECT_FALSE(run("html", false).contains("<svg"));
    for (const char* format : {"txt", "doc", "rtf"})
        EXPECT_EQ(run(format, true), run(format, false)) << format;

    if (!test::toolAvailable(s("pdftotext")) || !test::toolAvailable(s("qpdf")))
        GTEST_SKIP() << "the poppler tools or qpdf are missing";
    run("pdf", true);
    const QString pdf = work.filePath(s("chart.pdf"));
    int code = -1;
    test::runTool(s("qpdf"), {s("--check"), pdf}, &code);
    EXPECT_EQ(code, 0);
    const QString text = test::pdfText(pdf).simplified();
    for (int i = 1; i < 9; ++i) {
        if (totals.value(s(keys[i])).toString().toDouble() > 0) {
            EXPECT_TRUE(text.contains(s(captions[i]))) << captions[i];
        }
    }
}
