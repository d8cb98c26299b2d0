/*
 * Runs EstimateMatrix over the six sample calls against two tariff images: the defaults, and a
 * copy with one rate raised. The tests check that the cells match single estimates for one, two or
 * four workers, and that a failing call affects only its own cells. They also check that cancel
 * stops promptly and that TariffsImpact turns the two cells of each call into a per-call
 * difference. The fixture builds the raised copy by loading, editing and saving a TariffsBook,
 * then reads both files into images. Each matrix makes one cell per call and tariff image, so six
 * calls give twelve cells.
 */
#include "SampleData.h"
#include "TestEnvironment.h"

#include "common/RegionalSettings.h"
#include "common/ScriptedPrompt.h"
#include "tariffs/TariffRecordFields.h"
#include "tariffs/TariffsBook.h"
#include "tariffs/TariffsFileImage.h"
#include "wizard/CallDescription.h"
#include "wizard/EstimateMatrix.h"
#include "wizard/EstimateSession.h"
#include "wizard/TariffsImpact.h"

#include "TestText.h"
#include "datafile/TXStringGrid.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace tarvex;
using wizard::EstimateMatrix;
using wizard::MatrixCall;
using wizard::MatrixCell;

namespace {

using tarvex::testtext::s;

// Copies `source` to `target` with the Tariff cell of the row `code` of `section` replaced.
void plantTariff(const QString& source, const QString& target, int section, const QString& code,
                 const QString& tariff)
{
    // The copy gets owner read and write so that SaveTariffsFile can write it even when the source
    // is read-only.
    ASSERT_TRUE(QFile::copy(source, target));
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    ScriptedPrompt prompt;
    tariffs::TariffsBook book(prompt);
    book.setCurrentTariffsPath(target);
    ASSERT_TRUE(book.LoadTariffsFile());
    TXStringGrid& grid = book.sectionGrid(section);
    bool found = false;
    // Every data row carrying the code is changed, not just the first. found fails the test when
    // no row matches.
    for (int r = grid.FixedRows(); r < grid.RowCount(); ++r) {
        tariffs::TariffRowCells cells = tariffs::readRowCells(grid, r);
        if (cells.code != code)
            continue;
        cells.tariff = tariff;
        tariffs::writeRowCells(grid, r, cells);
        found = true;
    }
    ASSERT_TRUE(found) << code.toStdString();
    book.setForceSave(true);
    book.setTariffsModified(true);
    ASSERT_TRUE(book.SaveTariffsFile());
}

// The default tariffs, the same with PA10 raised by 10 % (0.26 -> 0.286), a data folder with the sample tugs
// scenarios and the six sample calls; dates read day-month-year as in the samples.
class EstimateMatrixTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without the installed default tariffs, every test of this fixture is skipped rather than
        // failed.
        if (!QFileInfo::exists(defaults))
            GTEST_SKIP() << "no default tariffs at " << defaults.toStdString();
        samples = calc::test::sampleFolder();
        ASSERT_FALSE(samples.isEmpty());
        calc::test::writeSampleScenarios(samples, data.path());
        const QString raised = work.filePath(s("raised.trf"));
        // The copy gets 0.286 for PA10 in section 0. Then images[0] is the defaults and images[1]
        // the raised file, in that order, which is what a cell's tariffs index refers to.
        plantTariff(defaults, raised, 0, s("PA10"), s("0.286"));
        for (const QString& path : {defaults, raised}) {
            QString error;
            auto image = tariffs::TariffsFileImage::read(path, &error);
            ASSERT_TRUE(image) << error.toStdString();
            images.push_back(*image);
        }
        calls = MatrixCall::fromFile(samples + s("/vessels.tsv"));
        ASSERT_EQ(calls.size(), 6);
    }

    // Every matrix shares the data folder that holds the written sample scenarios; only the worker
    // count varies.
    EstimateMatrix::Options options(int workers) const
    {
        EstimateMatrix::Options o;
        o.workers = workers;
        o.dataFolder = data.path();
        return o;
    }

    // Held for the fixture's lifetime so that the sample dates are read day first, both in SetUp
    // and in every test.
    ScopedRegionalSettings regional{test::dayMonthYear()};
    const QString defaults = s(TARVEX_DEFAULTS_DIR) + s("/Default.trf");
    QString samples;
    QTemporaryDir data;
    QTemporaryDir work;
    std::vector<tariffs::TariffsFileImage> images;
    QList<MatrixCall> calls;
};

// Compares two runs cell by cell with exact equality, fees and totals included. Any difference in
// call order or rounding between worker counts therefore fails.
void expectSameCells(const std::vector<MatrixCell>& a, const std::vector<MatrixCell>& b, const char* what)
{
    ASSERT_EQ(a.size(), b.size()) << what;
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(std::string(what) + " cell " + std::to_string(i));
        EXPECT_EQ(a[i].call, b[i].call);
        EXPECT_EQ(a[i].tariffs, b[i].tariffs);
        EXPECT_EQ(a[i].error, b[i].error);
        EXPECT_EQ(a[i].problems, b[i].problems);
        // Not near: the same figures, bit for bit.
        EXPECT_EQ(a[i].grandTotal, b[i].grandTotal);
        EXPECT_EQ(a[i].sections, b[i].sections);
        ASSERT_EQ(a[i].lines.size(), b[i].lines.size());
        for (std::size_t l = 0; l < a[i].lines.size(); ++l) {
            EXPECT_EQ(a[i].lines[l].code, b[i].lines[l].code);
            EXPECT_EQ(a[i].lines[l].slot, b[i].lines[l].slot);
            EXPECT_EQ(a[i].lines[l].fee, b[i].lines[l].fee);
        }
    }
}

} // namespace

TEST_F(EstimateMatrixTest, AnyNumberOfWorkersGivesTheFiguresOfOneEstimateAtATime)
{
    // The figures of each call estimated alone, as the command line estimates a call.
    std::vector<double> alone;
    // Each call is estimated in its own book, prompt and scratch folder from the default image.
    // This is the reference that the matrix cells with tariffs 0 must match.
    for (const MatrixCall& call : calls) {
        ScriptedPrompt prompt;
        tariffs::TariffsBook book(prompt);
        QTemporaryDir scratch;
        QString error;
        ASSERT_TRUE(images[0].loadInto(book, scratch, s("t.trf"), &error)) << error.toStdString();
        wizard::EstimateSession session(book, prompt, wizard::EstimateSettings{}, data.path());
        session.wizard().start();
        EXPECT_TRUE(wizard::CallDescription::apply(call.description, session.wizard()).isEmpty());
        alone.push_back(session.model().totals().grandTotal());
    }

    std::vector<MatrixCell> one;
    for (const int workers : {1, 2, 4}) {
        EstimateMatrix matrix(calls, images, options(workers));
        EXPECT_EQ(matrix.workerCount(), workers);
        int reported = 0;
        // The callback must come once per finished cell, with done counting from 1 to 12, so
        // progress is reported in order even with several workers.
        const std::vector<MatrixCell> cells = matrix.run([&](int done, int total) {
            EXPECT_EQ(total, 12);
            EXPECT_EQ(done, ++reported);
        });
        ASSERT_EQ(cells.size(), 12u);
        for (const MatrixCell& cell : cells) {
            EXPECT_TRUE(cell.whole())
                << cell.error.toStdString() << cell.problems.join(s("; ")).toStdString();
            EXPECT_GT(cell.grandTotal, 0);
            if (cell.tariffs == 0) {
                EXPECT_EQ(cell.grandTotal, alone.at(static_cast<std::size_t>(cell.call)));
            }
        }
        // The single-worker run is the reference for the two-worker and four-worker runs.
        if (workers == 1)
            one = cells;
        else
            expectSameCells(one, cells, workers == 2 ? "2 workers" : "4 workers");
    }
}

TEST_F(EstimateMatrixTest, AFailingCallIsReportedAndTheOthersFinish)
{
    // Nine calls: broken JSON inserted at 1, a copy of the first call with a LOA that is not a
    // number at 3, and a file that does not exist at the end. Each call still gets two cells, 18
    // in all.
    QList<MatrixCall> mixed = calls;
    QFile broken(work.filePath(s("broken.json")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{\"efVesselGT\": ");
    broken.close();
    mixed.insert(1, MatrixCall::fromFile(broken.fileName()).first());
    MatrixCall refused = calls.first();
    refused.name = s("refused");
    refused.description.insert(s("efVesselLOA"), s("very long"));
    mixed.insert(3, refused);
    mixed.append(MatrixCall::fromFile(work.filePath(s("missing.vdt"))));

    EstimateMatrix matrix(mixed, images, options(2));
    const std::vector<MatrixCell> cells = matrix.run();
    ASSERT_EQ(cells.size(), std::size_t(mixed.size()) * 2);
    int whole = 0;
    for (const MatrixCell& cell : cells) {
        const QString name = mixed.at(cell.call).name;
        // Unreadable files give cells with an error and no estimate. The refused value gives an
        // estimate with exactly one problem. The six good calls give 12 whole cells.
        if (name == s("broken.json") || name == s("missing.vdt")) {
            EXPECT_FALSE(cell.estimated()) << name.toStdString();
            EXPECT_FALSE(cell.error.isEmpty());
        } else if (name == s("refused")) {
            EXPECT_TRUE(cell.estimated());
            ASSERT_EQ(cell.problems.size(), 1);
            EXPECT_TRUE(cell.problems.first().startsWith(s("efVesselLOA")))
                << cell.problems.first().toStdString();
        } else {
            EXPECT_TRUE(cell.whole()) << name.toStdString();
            ++whole;
        }
    }
    EXPECT_EQ(whole, 12);
}

TEST_F(EstimateMatrixTest, CancelStopsEachWorkerAfterTheEstimateItIsOn)
{
    // 600 calls make 1200 cells, so the run cannot finish before the cancel at the fifth cell.
    QList<MatrixCall> many;
    for (int i = 0; i < 100; ++i)
        many << calls;
    for (const int workers : {1, 2, 4}) {
        EstimateMatrix matrix(many, images, options(workers));
        int afterCancel = 0;
        const std::vector<MatrixCell> cells = matrix.run([&](int done, int) {
            // Counts the cells reported after the cancel, which is issued from inside the callback
            // once five cells are done.
            if (matrix.cancelled())
                ++afterCancel;
            if (done == 5)
                matrix.cancel();
        });
        // Only the estimates already under way when the cancel came finish: at most one a worker.
        EXPECT_LE(afterCancel, workers - 1) << workers << " workers";
        // The cells returned are the five done before the cancel, plus at most one in flight on
        // each other worker: 5 to 5 + workers − 1.
        EXPECT_GE(cells.size(), 5u);
        EXPECT_LE(cells.size(), std::size_t(5 + workers - 1));
        for (const MatrixCell& cell : cells)
            EXPECT_TRUE(cell.whole());
    }
}

TEST_F(EstimateMatrixTest, ImpactOfAPlantedRateRiseIsTheRiseOnTheCallsThatUseTheRow)
{
    EstimateMatrix matrix(calls, images, options(2));
    const std::vector<MatrixCell> cells = matrix.run();
    tariffs::TariffsDifference difference;
    // A single changed row, PA10 in section 0, with its Tariff cell going from 0.26 to 0.286, as
    // planted in SetUp.
    difference.rows.push_back({tariffs::TariffsDifference::RowChange::Kind::Changed,
                               0,
                               s("PA10"),
                               std::nullopt,
                               std::nullopt,
                               {{s("Tariff"), s("0.26"), s("0.286")}}});
    const wizard::TariffsImpact impact = wizard::TariffsImpact::from(calls, cells, difference, 10);
    ASSERT_EQ(impact.calls.size(), 6u);
    for (std::size_t c = 0; c < impact.calls.size(); ++c) {
        const wizard::TariffsImpact::Call& call = impact.calls[c];
        SCOPED_TRACE(call.name.toStdString());
        ASSERT_TRUE(call.error.isEmpty());
        // PA10 is charged 0.26 a GT to general cargo ships and bulk carriers; 10 % more is 0.026 a GT.
        const QString type = calls.at(qsizetype(c)).description.value(s("vesselType")).toString();
        const double gt = calls.at(qsizetype(c)).description.value(s("efVesselGT")).toDouble();
        const bool usesRow = type.startsWith(s("B.Carrier")) || type.startsWith(s("G.Cargo"));
        // The expected rise is 0.026 × GT rounded to cents; for example, GT 31250 gives 812.50.
        // Calls of other types do not use the row and must show 0.
        const double expected = usesRow ? std::round(0.026 * gt * 100) / 100 : 0.0;
        EXPECT_DOUBLE_EQ(wizard::cents(call.difference()), expected);
        EXPECT_DOUBLE_EQ(wizard::cents(call.newSections[0] - call.oldSections[0]), expected);
        // Only section 0 moves; every other section is equal in the old and new figures.
        for (std::size_t s2 = 1; s2 < call.oldSections.size(); ++s2)
            EXPECT_EQ(call.oldSections[s2], call.newSections[s2]) << s2;
        if (!usesRow) {
            EXPECT_TRUE(call.lines.empty());
            continue;
        }
        ASSERT_EQ(call.lines.size(), 1u);
        EXPECT_EQ(call.lines[0].code, s("PA10"));
        EXPECT_DOUBLE_EQ(wizard::cents(call.lines[0].oldFee), std::round(0.26 * gt * 100) / 100);
        EXPECT_DOUBLE_EQ(wizard::cents(call.lines[0].newFee - call.lines[0].oldFee), expected);
        EXPECT_EQ(call.lines[0].rowChange, 0);
    }
    const wizard::TariffsImpact::Summary summary = impact.summary();
    EXPECT_EQ(summary.calls, 6);
    // Two of the six calls use PA10 and none failed. largest indexes the call with the biggest
    // rise, Aegean Star at 812.50 = 0.026 × 31250.
    EXPECT_EQ(summary.changed, 2);
    EXPECT_EQ(summary.failed, 0);
    ASSERT_GE(summary.largest, 0);
    EXPECT_EQ(impact.calls[std::size_t(summary.largest)].name, s("vessels.tsv:Aegean Star"));
    EXPECT_DOUBLE_EQ(wizard::cents(impact.calls[std::size_t(summary.largest)].difference()), 812.5);
}
