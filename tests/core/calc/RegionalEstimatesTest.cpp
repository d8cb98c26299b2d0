#include "SampleData.h"
#include "TestEnvironment.h"
#include "TestText.h"

#include "common/DateFormat.h"
#include "common/Period.h"
#include "common/RegionalSettings.h"
#include "common/ScriptedPrompt.h"
#include "proforma/ProformaSource.h"
#include "tariffs/TariffRecordFields.h"
#include "tariffs/TariffsBook.h"
#include "tariffs/TariffsFileImage.h"
#include "wizard/CallDescription.h"
#include "wizard/EstimateSession.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <latch>
#include <thread>

using namespace tarvex;
using tarvex::testtext::s;

namespace {

// What one estimate made of the sample call in its own regional settings.
struct Outcome
{
    QString error;
    QStringList problems;
    double grandTotal = 0;
    QString grandTotalText; // as the proforma writes it
    QString firstValidity;  // the first dated validity of the port access section, as the grid shows it
    QString readableFormat; // the estimate's date format in messages
};

RegionalSettings monthDayYearWithCommas()
{
    RegionalSettings r;
    r.shortDateFormat = s("M/d/yyyy");
    r.dateSeparator = QLatin1Char('/');
    r.decimalSeparator = QLatin1Char(',');
    r.thousandsSeparator = QLatin1Char('.');
    return r;
}

// The sample call with its period written in `regional`'s date format (the samples write day-month-year).
QJsonObject callIn(QJsonObject call, const RegionalSettings& regional)
{
    const auto period =
        Period::read(call.value(s("efCallPeriod")).toString(), DateFormat::of(test::dayMonthYear()));
    if (period)
        call.insert(s("efCallPeriod"), period->write(DateFormat::of(regional)));
    return call;
}

// Loads the tariffs and estimates the call `rounds` times, all in `regional`; `start` lets the threads begin
// together.
Outcome estimate(const tariffs::TariffsFileImage& image, const QJsonObject& call, const QString& dataFolder,
                 const RegionalSettings& regional, std::latch& start, int rounds)
{
    Outcome out;
    start.arrive_and_wait();
    for (int round = 0; round < rounds; ++round) {
        ScriptedPrompt prompt;
        tariffs::TariffsBook book(prompt);
        book.setRegional(regional);
        QTemporaryDir scratch;
        if (!image.loadInto(book, scratch, s("tariffs.trf"), &out.error))
            return out;
        wizard::EstimateSession session(book, prompt, wizard::EstimateSettings{}, dataFolder);
        session.wizard().start();
        out.problems = wizard::CallDescription::apply(callIn(call, regional), session.wizard());
        out.grandTotal = session.model().totals().grandTotal();
        out.grandTotalText = proforma::ProformaSource::fromEstimate(session.model(), {}).grandTotal;
        out.readableFormat = session.model().dates().readableForm();
        const TXStringGrid& grid = book.sectionGrid(0);
        out.firstValidity.clear();
        for (int r = grid.FixedRows(); r < grid.RowCount() && out.firstValidity.isEmpty(); ++r) {
            const tariffs::TariffRowCells cells = tariffs::readRowCells(grid, r);
            if (cells.validity.contains(QLatin1String(" - ")))
                out.firstValidity = cells.validity;
        }
    }
    return out;
}

} // namespace

// Two estimates run at once on two threads, each in its own regional settings: each reads its call and its
// tariffs, and writes its figures, in its own, whatever the other does meanwhile; the figures are the same.
TEST(RegionalEstimates, TwoEstimatesAtOnceEachKeepTheirOwnSettings)
{
    const QString defaults = s(TARVEX_DEFAULTS_DIR) + s("/Default.trf");
    if (!QFileInfo::exists(defaults))
        GTEST_SKIP() << "no default tariffs at " << defaults.toStdString();
    const QString samples = calc::test::sampleFolder();
    ASSERT_FALSE(samples.isEmpty());
    QTemporaryDir data;
    calc::test::writeSampleScenarios(samples, data.path());
    const QList<QJsonObject> calls = calc::test::sampleCalls(samples);
    ASSERT_FALSE(calls.isEmpty());
    QString error;
    const auto image = tariffs::TariffsFileImage::read(defaults, &error);
    ASSERT_TRUE(image) << error.toStdString();

    const RegionalSettings dayMonth = test::dayMonthYear();
    const RegionalSettings monthDay = monthDayYearWithCommas();
    const RegionalSettings machineBefore = RegionalSettings::machine();
    constexpr int Rounds = 3;
    std::latch start(2);
    Outcome first;
    Outcome second;
    std::thread a([&] { first = estimate(*image, calls.first(), data.path(), dayMonth, start, Rounds); });
    std::thread b([&] { second = estimate(*image, calls.first(), data.path(), monthDay, start, Rounds); });
    a.join();
    b.join();

    for (const Outcome* o : {&first, &second}) {
        EXPECT_TRUE(o->error.isEmpty()) << o->error.toStdString();
        EXPECT_TRUE(o->problems.isEmpty()) << o->problems.join(s("; ")).toStdString();
        EXPECT_GT(o->grandTotal, 0);
    }
    EXPECT_EQ(first.grandTotal, second.grandTotal);

    // Each writes its numbers with its own decimal separator.
    EXPECT_TRUE(first.grandTotalText.contains(QLatin1Char('.'))) << first.grandTotalText.toStdString();
    EXPECT_FALSE(first.grandTotalText.contains(QLatin1Char(','))) << first.grandTotalText.toStdString();
    EXPECT_TRUE(second.grandTotalText.contains(QLatin1Char(','))) << second.grandTotalText.toStdString();
    EXPECT_FALSE(second.grandTotalText.contains(QLatin1Char('.'))) << second.grandTotalText.toStdString();
    EXPECT_EQ(QString(first.grandTotalText).replace(QLatin1Char('.'), QLatin1Char(',')),
              second.grandTotalText);

    // Each shows the tariffs' dates in its own format.
    ASSERT_FALSE(first.firstValidity.isEmpty());
    const auto firstPeriod = Period::read(first.firstValidity, DateFormat::of(dayMonth));
    const auto secondPeriod = Period::read(second.firstValidity, DateFormat::of(monthDay));
    ASSERT_TRUE(firstPeriod) << first.firstValidity.toStdString();
    ASSERT_TRUE(secondPeriod) << second.firstValidity.toStdString();
    EXPECT_EQ(firstPeriod->first, secondPeriod->first);
    EXPECT_EQ(firstPeriod->last, secondPeriod->last);
    EXPECT_TRUE(second.firstValidity.contains(QLatin1Char('/'))) << second.firstValidity.toStdString();
    EXPECT_FALSE(first.firstValidity.contains(QLatin1Char('/'))) << first.firstValidity.toStdString();
    EXPECT_EQ(first.readableFormat, s("DD.MM.YYYY"));
    EXPECT_EQ(second.readableFormat, s("M/D/YYYY"));

    // Neither estimate touched the machine's settings.
    EXPECT_EQ(RegionalSettings::machine(), machineBefore);
}
