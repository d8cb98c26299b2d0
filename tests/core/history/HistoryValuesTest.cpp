#include "HistoryFixture.h"

#include "TestText.h"
#include "common/Money.h"
#include "history/FinalLine.h"
#include "history/HistoryConnection.h"
#include "history/VarianceExporter.h"
#include "history/VarianceReport.h"

#include <QFile>
#include <QJsonArray>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace tarvex::history;

namespace {

using tarvex::testtext::s;

std::vector<FinalLine> proformaLines()
{
    return FinalLines::fromEstimate(
        test::sampleIssued(s("V"), s("ana"), QDateTime::currentDateTimeUtc()).estimate);
}

TEST(FinalLines, ImportsInvoiceLines)
{
    struct Case
    {
        const char* what;
        QByteArray data;
        // code, final amount in cents, remark, added; -1 for no final amount
        std::vector<std::tuple<const char*, qint64, const char*, bool>> expected;
    };
    const Case cases[] = {
        {"tsv with header",
         "code\tamount\tremark\nPA10\t8500.00\tinvoice 77\nQ10\t6000\t\n",
         {{"PA10", 850000, "invoice 77", false}, {"PA19", -1, "AC", false}, {"Q10", 600000, "AC", false}}},
        {"csv, quotes, CR LF, BOM, unknown code added",
         "\xEF\xBB\xBFPA19,185.5,\"late, but paid\"\r\nXX1,\"120,50\",courier\r\n\r\n",
         {{"PA10", -1, "AC", false},
          {"PA19", 18550, "late, but paid", false},
          {"Q10", -1, "AC", false},
          {"XX1", 12050, "courier", true}}},
        {"semicolons; a code twice adds the second; codes in any case",
         "pa10;100\nPA10;50;extra\n",
         {{"PA10", 10000, "AC", false},
          {"PA19", -1, "AC", false},
          {"Q10", -1, "AC", false},
          {"PA10", 5000, "extra", true}}},
    };
    for (const Case& c : cases) {
        std::vector<FinalLine> lines = proformaLines();
        QString error;
        ASSERT_TRUE(FinalLines::import(c.data, lines, &error)) << c.what << ": " << error.toStdString();
        ASSERT_EQ(lines.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const auto& [code, cents, remark, added] = c.expected[i];
            EXPECT_EQ(lines[i].code, s(code)) << c.what << " line " << i;
            EXPECT_EQ(lines[i].finalCents, cents < 0 ? std::nullopt : std::optional<qint64>(cents))
                << c.what << " " << code;
            EXPECT_EQ(lines[i].remark, s(remark)) << c.what << " " << code;
            EXPECT_EQ(lines[i].added, added) << c.what << " " << code;
        }
    }
    // An added line of a known code goes to that code's section; of an unknown one to "Other".
    std::vector<FinalLine> lines = proformaLines();
    QString error;
    ASSERT_TRUE(FinalLines::import("Q10\t1\nQ10\t2\nZZ\t3\n", lines, &error));
    EXPECT_EQ(lines[3].section, 1);
    EXPECT_EQ(lines[4].section, FinalLine::OtherSection);
    EXPECT_EQ(VarianceReport::sectionName(FinalLine::OtherSection), s("Other"));
}

TEST(FinalLines, RefusesBadLinesAndKeepsTheLines)
{
    const std::pair<QByteArray, const char*> cases[] = {
        {"PA10\t100\nQ10\tabc\n", "line 2: amount \"abc\" is not a number with at most two decimals"},
        {"PA10\t100\n\t5\n", "line 2: no code"},
        {"code\tamount\nPA10\t1.005\n", "line 2: amount \"1.005\" is not a number with at most two decimals"},
        {"PA10\n", ""}, // a lone first line without an amount is a header: nothing imported
    };
    for (const auto& [data, message] : cases) {
        std::vector<FinalLine> lines = proformaLines();
        const std::vector<FinalLine> before = lines;
        QString error;
        const bool ok = FinalLines::import(data, lines, &error);
        EXPECT_EQ(ok, *message == 0) << data.constData();
        EXPECT_EQ(error, s(message));
        EXPECT_EQ(lines, before) << data.constData();
    }
}

TEST(HistoryConnection, ParsesStoresAndFindsThePassword)
{
    HistoryConnection c;
    QString error;
    ASSERT_TRUE(HistoryConnection::parse(s("postgresql://agent@db.example:6543/history"), &c, &error));
    EXPECT_EQ(c.driver, HistoryConnection::Driver::Postgres);
    EXPECT_EQ(c.user, s("agent"));
    EXPECT_EQ(c.host, s("db.example"));
    EXPECT_EQ(c.port, 6543);
    EXPECT_EQ(c.database, s("history"));
    ASSERT_TRUE(
        HistoryConnection::parse(s("postgresql://agent@localhost/h?host=/tmp/pg%20sock"), &c, &error));
    EXPECT_EQ(c.host, s("/tmp/pg sock"));
    EXPECT_EQ(c.port, 5432);
    EXPECT_FALSE(HistoryConnection::parse(s("postgresql://agent:secret@db/history"), &c, &error));
    EXPECT_TRUE(error.contains(s("password is not taken"))) << error.toStdString();
    EXPECT_FALSE(HistoryConnection::parse(s("postgresql://agent@db"), &c, &error));
    ASSERT_TRUE(HistoryConnection::parse(s("/data/h.sqlite"), &c, &error));
    EXPECT_EQ(c.driver, HistoryConnection::Driver::Sqlite);

    // Settings round trip; the password never lands there.
    QTemporaryDir folder;
    QSettings settings(folder.filePath(s("settings.ini")), QSettings::IniFormat);
    const HistoryConnection fallback = HistoryConnection::fromSettings(settings, s("/data"));
    EXPECT_EQ(fallback.driver, HistoryConnection::Driver::Sqlite);
    EXPECT_EQ(fallback.sqliteFile, s("/data/history.sqlite"));
    c = HistoryConnection();
    c.driver = HistoryConnection::Driver::Postgres;
    c.host = s("db");
    c.port = 6000;
    c.database = s("h");
    c.user = s("u");
    c.passwordFile = folder.filePath(s("pw"));
    c.save(settings);
    const HistoryConnection back = HistoryConnection::fromSettings(settings, s("/data"));
    EXPECT_EQ(back.describe(), s("u@db:6000/h"));
    EXPECT_EQ(back.passwordFile, c.passwordFile);
    EXPECT_EQ(HistorySettings::varianceThreshold(settings), 10.0);
    HistorySettings::setVarianceThreshold(settings, 5.5);
    EXPECT_EQ(HistorySettings::varianceThreshold(settings), 5.5);

    // The password file: the owner's only, else refused; the environment wins over it.
    QFile file(c.passwordFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("s3cret\nignored\n");
    file.close();
    qunsetenv("TARVEX_PG_PASSWORD");
    QString password;
    ASSERT_TRUE(
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    EXPECT_FALSE(c.password(&password, &error));
    EXPECT_TRUE(error.contains(s("may be read by others"))) << error.toStdString();
    ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ASSERT_TRUE(c.password(&password, &error)) << error.toStdString();
    EXPECT_EQ(password, s("s3cret"));
    qputenv("TARVEX_PG_PASSWORD", "from-env");
    ASSERT_TRUE(c.password(&password, &error));
    EXPECT_EQ(password, s("from-env"));
    qunsetenv("TARVEX_PG_PASSWORD");
    c.passwordFile.clear();
    ASSERT_TRUE(c.password(&password, &error));
    EXPECT_TRUE(password.isEmpty()); // libpq looks for it itself
}

// An address that does not parse is told without its password part.
TEST(HistoryConnection, AnAddressThatDoesNotParseIsToldWithoutItsPassword)
{
    const char* addresses[] = {
        "postgresql://agent:s3cret@db.example:notaport/history",
        "postgresql://agent:s3cret@db.example",
        "postgres://agent:s3cret@[bad/history",
        "postgresql://agent:s3c@ret@db/h h",
        "postgresql://:s3cret@db:x/h",
    };
    for (const char* address : addresses) {
        HistoryConnection c;
        QString error;
        EXPECT_FALSE(HistoryConnection::parse(s(address), &c, &error)) << address;
        EXPECT_FALSE(error.isEmpty()) << address;
        EXPECT_FALSE(error.contains(s("s3c"))) << error.toStdString();
        EXPECT_FALSE(error.contains(s("ret@"))) << error.toStdString();
    }
    HistoryConnection c;
    QString error;
    EXPECT_FALSE(
        HistoryConnection::parse(s("postgresql://agent:s3cret@db.example:notaport/history"), &c, &error));
    EXPECT_TRUE(error.contains(s("postgresql://agent@db.example:notaport/history"))) << error.toStdString();
}

// A password file that others may write, or that another user owns, is refused like one others may read.
TEST(HistoryConnection, RefusesAPasswordFileOthersControl)
{
    qunsetenv("TARVEX_PG_PASSWORD");
    QTemporaryDir folder;
    HistoryConnection c;
    c.driver = HistoryConnection::Driver::Postgres;
    c.passwordFile = folder.filePath(s("pw"));
    QFile file(c.passwordFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("s3cret\n");
    file.close();
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const struct
    {
        QFileDevice::Permissions permissions;
        const char* reason;
    } cases[] = {
        {owner | QFileDevice::WriteGroup, "may be written by others"},
        {owner | QFileDevice::WriteOther, "may be written by others"},
        {owner | QFileDevice::ReadOther, "may be read by others"},
    };
    QString password;
    QString error;
    for (const auto& k : cases) {
        ASSERT_TRUE(file.setPermissions(k.permissions));
        EXPECT_FALSE(c.password(&password, &error)) << k.reason;
        EXPECT_TRUE(error.contains(s(k.reason))) << error.toStdString();
        EXPECT_TRUE(password.isEmpty());
    }
    ASSERT_TRUE(file.setPermissions(owner));
    ASSERT_TRUE(c.password(&password, &error)) << error.toStdString();
    EXPECT_EQ(password, s("s3cret"));
#ifdef Q_OS_UNIX
    // Another user's file (only a superuser can give a file away to test it).
    if (::chown(QFile::encodeName(c.passwordFile).constData(), 65534, 65534) == 0) {
        EXPECT_FALSE(c.password(&password, &error));
        EXPECT_TRUE(error.contains(s("belongs to another user"))) << error.toStdString();
    }
#endif
}

// Proforma PA10 8125.00, PA19 185.00, Q10 6000.00 (see sampleIssued); final PA10 8500.00, PA19 not
// invoiced (entered as 0.00), Q10 6300.00, an added XX1 120.50; threshold 10 %.
//   PA10: 8500.00 - 8125.00 = 375.00; 375 / 8125 = 4.615 %      not marked
//   PA19: 0.00 - 185.00 = -185.00; -100 %                        marked
//   Q10 : 6300.00 - 6000.00 = 300.00; 300 / 6000 = 5 %           not marked
//   XX1 : 120.50 on a proforma of 0: no percentage               marked
//   Port Access: final 8500.00 + 0.00 less proforma 8125.00 + 185.00 = 8500.00 - 8310.00 = 190.00, 2.29 %
//   Quay: 300.00, 5 %;  Other: 120.50
//   Total: proforma 14310.00, final 14920.50, difference 610.50, 610.50 / 14310 = 4.266 %
//   In USD at 1.0823: proforma 14310.00 x 1.0823 = 15487.713 -> 15487.71, final 14920.50 x 1.0823 =
//   16148.457 -> 16148.46, difference of the two 660.75
TEST(VarianceReport, FiguresByLineSectionAndTotal)
{
    IssuedProforma issued = test::sampleIssued(s("Aegean Star"), s("ana"), QDateTime::currentDateTimeUtc());
    issued.id = 7;
    issued.secondCurrency = tarvex::proforma::SecondCurrency(s("USD"), *tarvex::Rate::read(s("1.0823")));
    std::vector<FinalLine> lines = FinalLines::fromEstimate(issued.estimate);
    QString error;
    ASSERT_TRUE(
        FinalLines::import("PA10\t8500\nPA19\t0\tAC\nQ10\t6300\nXX1\t120.50\tcourier\n", lines, &error));
    const VarianceReport report = VarianceReport::compute(issued, lines, 10);

    ASSERT_EQ(report.lines.size(), 4u);
    const VarianceFigures& pa10 = report.lines[0].figures;
    EXPECT_EQ(pa10.differenceCents, 37500);
    EXPECT_NEAR(*pa10.percent, 4.615, 0.001);
    EXPECT_FALSE(pa10.flagged);
    EXPECT_EQ(report.lines[1].figures.differenceCents, -18500);
    EXPECT_EQ(*report.lines[1].figures.percent, -100.0);
    EXPECT_TRUE(report.lines[1].figures.flagged);
    EXPECT_FALSE(report.lines[2].figures.flagged);
    EXPECT_FALSE(report.lines[3].figures.percent);
    EXPECT_TRUE(report.lines[3].figures.flagged);

    ASSERT_EQ(report.sections.size(), 3u);
    EXPECT_EQ(report.sections[0].name, s("Port Access"));
    EXPECT_EQ(report.sections[0].figures.differenceCents, 19000);
    EXPECT_NEAR(*report.sections[0].figures.percent, 2.286, 0.001);
    EXPECT_EQ(report.sections[1].figures.differenceCents, 30000);
    EXPECT_EQ(report.sections[2].name, s("Other"));
    EXPECT_EQ(report.total.proformaCents, 1431000);
    EXPECT_EQ(report.total.finalCents, 1492050);
    EXPECT_EQ(report.total.differenceCents, 61050);
    EXPECT_NEAR(*report.total.percent, 4.266, 0.001);

    const QString text = VarianceExporter::text(report);
    EXPECT_TRUE(text.contains(s("Total in USD at the locked rate 1.0823: proforma 15487.71, final 16148.46, "
                                "difference 660.75")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(s("* PA19 "))) << text.toStdString();
    EXPECT_TRUE(text.contains(s("  PA10 "))) << text.toStdString();
    const QByteArray csv = VarianceExporter::csv(report);
    // Every amount in USD too, at the locked rate: 8125.00 x 1.0823 = 8793.6875 -> 8793.69, 8500.00 x 1.0823
    // = 9199.55, 120.50 x 1.0823 = 130.41715 -> 130.42.
    EXPECT_TRUE(csv.contains(
        "line,Port Access,PA10,Port dues,8125.00,8500.00,375.00,4.62,0,AC,8793.69,9199.55,405.86\r\n"))
        << csv.constData();
    EXPECT_TRUE(csv.contains("added,Other,XX1,,0.00,120.50,120.50,,1,courier,0.00,130.42,130.42\r\n"))
        << csv.constData();
    EXPECT_TRUE(csv.contains("total,,,,14310.00,14920.50,610.50,4.27,0,,15487.71,16148.46,660.75\r\n"))
        << csv.constData();
    const QByteArray html = VarianceExporter::html(report);
    EXPECT_TRUE(html.contains("<tr class=\"over\"><td>PA19</td>")) << html.constData();
    const tarvex::Result<QByteArray> pdf = VarianceExporter::pdf(report);
    ASSERT_TRUE(pdf.ok()) << pdf.message().toStdString();
    EXPECT_TRUE(pdf->startsWith("%PDF-"));
}

// A partly entered final D/A: the lines not entered yet are pending, shown as such and left out of every
// difference; the proforma as quoted is still the whole of it.
//   entered: PA10 8125.00 -> 8500.00 (+375.00, 4.62 %); pending: PA19 185.00, Q10 6000.00
//   Port Access (entered lines): 8125.00 -> 8500.00, 4.62 %, one line pending of 185.00
//   Quay: nothing entered: 0.00 -> 0.00, no percentage, one line pending
//   Total of the lines entered: 8125.00 -> 8500.00, 4.62 % (not -40.6 % as if the others were 0.00)
//   Quoted: 14310.00
TEST(VarianceReport, PendingLinesAreLeftOutUntilEntered)
{
    IssuedProforma issued = test::sampleIssued(s("Aegean Star"), s("ana"), QDateTime::currentDateTimeUtc());
    std::vector<FinalLine> lines = FinalLines::fromEstimate(issued.estimate);
    QString error;
    ASSERT_TRUE(FinalLines::import("PA10\t8500\n", lines, &error));
    const VarianceReport report = VarianceReport::compute(issued, lines, 10);
    ASSERT_EQ(report.lines.size(), 3u);
    EXPECT_FALSE(report.lines[0].pending());
    EXPECT_TRUE(report.lines[1].pending());
    EXPECT_FALSE(report.lines[1].figures.percent);
    EXPECT_FALSE(report.lines[1].figures.flagged);
    EXPECT_EQ(report.sections[0].figures.proformaCents, 812500);
    EXPECT_EQ(report.sections[0].figures.differenceCents, 37500);
    EXPECT_EQ(report.sections[0].figures.pendingLines, 1);
    EXPECT_EQ(report.sections[0].figures.pendingProformaCents, 18500);
    EXPECT_FALSE(report.sections[1].figures.percent);
    EXPECT_FALSE(report.sections[1].figures.flagged);
    EXPECT_EQ(report.total.proformaCents, 812500);
    EXPECT_EQ(report.total.finalCents, 850000);
    EXPECT_NEAR(*report.total.percent, 4.615, 0.001);
    EXPECT_EQ(report.pendingLines(), 2);
    EXPECT_EQ(report.quotedCents, 1431000);

    const QString text = VarianceExporter::text(report);
    EXPECT_EQ(text.split(QLatin1Char('\n')).filter(s("PA19")).value(0).simplified(),
              s("PA19 ISPS fee 185.00 pending AC"))
        << text.toStdString();
    EXPECT_FALSE(text.contains(s("-100.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(s("Pending: 2 lines without a final amount"))) << text.toStdString();
    EXPECT_TRUE(text.contains(s("Quoted on the proforma"))) << text.toStdString();
    const QByteArray csv = VarianceExporter::csv(report);
    EXPECT_TRUE(csv.contains("pending,Port Access,PA19,ISPS fee,185.00,,,,0,AC\r\n")) << csv.constData();
    EXPECT_TRUE(csv.contains("total,,,,8125.00,8500.00,375.00,4.62,0,\r\n")) << csv.constData();
    EXPECT_TRUE(csv.contains("quoted,,,Quoted on the proforma,14310.00,,,,0,\r\n")) << csv.constData();
    EXPECT_TRUE(
        VarianceExporter::html(report).contains("<tr class=\"pending\"><td>PA19</td><td>ISPS fee</td>"
                                                "<td class=\"n\">185.00</td><td class=\"n\">pending</td>"));
}

// An estimate as the totals page issued it: Special Cases not paid, the outgoing pilotage not counted and the
// agency fees set by hand to 900.00 (calculated 1000.00). The final D/A starts from what was quoted:
//   PA 8125.00 + P in 500.00 + A 1000.00 + AG-ADJ -100.00 = 9525.00 = the grand total (SC 2000.00 and
//   P out 400.00 are not on it).
TEST(FinalLines, StartFromTheProformaAsIssued)
{
    const auto slot = [](int index, const char* code, const char* fee) {
        return QJsonObject{{s("slot"), index},
                           {s("fees"), QJsonArray{QJsonObject{{s("code"), s(code)}, {s("fee"), s(fee)}}}}};
    };
    const QJsonObject estimate{{s("slots"), QJsonArray{slot(0, "PA10", "8125.00"), slot(3, "P10", "500.00"),
                                                       slot(4, "P10", "400.00"), slot(8, "SC10", "2000.00"),
                                                       slot(10, "A10", "1000.00")}},
                               {s("totals"), QJsonObject{{s("efr_PA"), s("8125.00")},
                                                         {s("efr_P"), s("500.00")},
                                                         {s("efr_SC"), s("0.00")},
                                                         {s("efr_AF"), s("1000.00")},
                                                         {s("efr_AG"), s("900.00")},
                                                         {s("efr_GT"), s("9525.00")}}}};
    const std::vector<FinalLine> lines = FinalLines::fromEstimate(estimate);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].code, s("PA10"));
    EXPECT_EQ(lines[1].code, s("P10"));
    EXPECT_EQ(lines[1].section, 3);
    EXPECT_EQ(lines[2].code, s("A10"));
    EXPECT_EQ(lines[3].code, s("AG-ADJ"));
    EXPECT_EQ(lines[3].proformaCents, -10000);
    EXPECT_EQ(lines[3].finalCents, -10000);
    qint64 quoted = 0;
    for (const FinalLine& line : lines)
        quoted += *line.proformaCents;
    EXPECT_EQ(quoted, 952500);
}

// The same invoice lines imported twice set the same amounts: nothing is added twice (8100.00 stays 8100.00,
// the added line stays one line), and a second invoice for a line replaces the first.
TEST(FinalLines, ImportingTheSameLinesAgainChangesNothing)
{
    std::vector<FinalLine> lines = proformaLines();
    QString error;
    const QByteArray invoice = "PA10\t8100\nXX1\t120.50\tcourier\nXX1\t80\tcourier\nPA10\t50\textra\n";
    ASSERT_TRUE(FinalLines::import(invoice, lines, &error)) << error.toStdString();
    const std::vector<FinalLine> once = lines;
    ASSERT_EQ(once.size(), 6u);
    for (int again = 0; again < 2; ++again) {
        ASSERT_TRUE(FinalLines::import(invoice, lines, &error)) << error.toStdString();
        EXPECT_EQ(lines, once);
    }
    ASSERT_TRUE(FinalLines::import("PA10\t8200\nXX1\t99\tcourier\n", lines, &error));
    EXPECT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].finalCents, 820000);
    EXPECT_EQ(lines[3].finalCents, 9900);
    EXPECT_EQ(lines[4].finalCents, 8000);
}

} // namespace
