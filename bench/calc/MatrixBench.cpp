// The estimate matrix: 10 000 calls generated from the six sample calls with varied particulars, over the
// default (Constantza) tariffs and the same with one rate raised, with 1 and 2 workers. Reports the
// estimates and calls a second, and with 2 workers the speed-up over the run with one (wall times).
// TARVEX_MATRIX_CALLS sets another number of calls.

#include "common/RegionalSettings.h"
#include "common/ScriptedPrompt.h"
#include "datafile/TXStringGrid.h"
#include "tariffs/TariffRecordFields.h"
#include "tariffs/TariffsBook.h"
#include "tariffs/TariffsFileImage.h"
#include "wizard/EstimateMatrix.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

using namespace tarvex;

namespace {

// Built once by inputs() and shared by every run of BM_Matrix. work keeps the raised copy for as
// long as the inputs live. images holds the tariffs read, with the defaults first and the raised
// copy second.
struct Inputs
{
    QTemporaryDir work;
    std::vector<tariffs::TariffsFileImage> images;
    QList<wizard::MatrixCall> calls;
    QString dataFolder = QStringLiteral(TARVEX_DEFAULTS_DIR);
};

// Default.trf with PA10 raised by 10 %.
QString raisedCopy(const QString& source, const QTemporaryDir& work)
{
    // The copy is made writable by its owner before the book saves over it.
    const QString target = work.filePath(QStringLiteral("raised.trf"));
    QFile::copy(source, target);
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    ScriptedPrompt prompt;
    tariffs::TariffsBook book(prompt);
    book.setCurrentTariffsPath(target);
    book.LoadTariffsFile();
    TXStringGrid& grid = book.sectionGrid(0);
    // Rows from FixedRows on hold tariffs; every row whose code is PA10 gets the new rate, and the
    // others are left as they are.
    for (int r = grid.FixedRows(); r < grid.RowCount(); ++r) {
        tariffs::TariffRowCells cells = tariffs::readRowCells(grid, r);
        if (cells.code == QLatin1String("PA10")) {
            cells.tariff = QStringLiteral("0.286");
            tariffs::writeRowCells(grid, r, cells);
        }
    }
    book.setForceSave(true);
    book.setTariffsModified(true);
    book.SaveTariffsFile();
    return target;
}

// Reads both tariff files and generates the calls. A file that cannot be read is skipped, leaving
// fewer than two images, which BM_Matrix reports as an error. It always returns true: the value
// only gives inputs() a static to initialise, so this runs once.
bool fill(Inputs* in)
{
    {
        const QString defaults = in->dataFolder + QStringLiteral("/Default.trf");
        for (const QString& path : {defaults, raisedCopy(defaults, in->work)}) {
            QString error;
            if (auto image = tariffs::TariffsFileImage::read(path, &error))
                in->images.push_back(*image);
        }
        const QList<wizard::MatrixCall> samples = wizard::MatrixCall::fromFile(
            QStringLiteral(TARVEX_SOURCE_DIR) + QStringLiteral("/data/samples/vessels.tsv"));
        // When set, TARVEX_MATRIX_CALLS replaces the 10 000 calls; its value is read as an
        // integer.
        const int count = qEnvironmentVariableIsSet("TARVEX_MATRIX_CALLS")
                              ? qEnvironmentVariableIntValue("TARVEX_MATRIX_CALLS")
                              : 10000;
        // A fixed seed gives the same calls, and so comparable timings, on every run.
        std::mt19937 random(20261217);
        std::uniform_real_distribution<double> factor(0.6, 1.6);
        std::uniform_int_distribution<int> whole(0, 40);
        // The sample calls are cycled through. With no samples the loop does not run, so there is
        // no modulo by zero and calls stays empty.
        for (int i = 0; i < count && !samples.isEmpty(); ++i) {
            wizard::MatrixCall call = samples.at(i % samples.size());
            QJsonObject& d = call.description;
            // One factor per call scales all four tonnages alike: GT 30000 with f = 1.2 becomes
            // 36000.
            const double f = factor(random);
            for (const char* key : {"efVesselGT", "efVesselNT", "efVesselTCL", "efVesselTCD"})
                d.insert(QLatin1String(key), std::round(d.value(QLatin1String(key)).toDouble() * f));
            d.insert(QStringLiteral("efVesselLOA"),
                     std::round(d.value(QStringLiteral("efVesselLOA")).toDouble() * std::sqrt(f) * 100) /
                         100);
            d.insert(QStringLiteral("efSvcWater"), whole(random));
            // Integer division halves the 0–40 draw, so this field takes 0 to 20; a draw of 37
            // gives 18.
            d.insert(QStringLiteral("efResidColl"), whole(random) / 2);
            // The "#i" suffix keeps names distinct when samples repeat.
            call.name = call.name + QLatin1Char('#') + QString::number(i);
            in->calls << call;
        }
    }
    return true;
}

const Inputs& inputs()
{
    // Function-local statics are initialised once, on the first call, and the language makes that
    // initialisation thread-safe.
    static Inputs in;
    static const bool filled = fill(&in);
    (void)filled;
    return in;
}

void BM_Matrix(benchmark::State& state)
{
    const Inputs& in = inputs();
    if (in.images.size() != 2 || in.calls.isEmpty()) {
        state.SkipWithError("no default tariffs or sample calls");
        return;
    }
    wizard::EstimateMatrix::Options options;
    options.workers = int(state.range(0));
    options.dataFolder = in.dataFolder;
    std::size_t cells = 0;
    std::size_t whole = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        // A new matrix is built in every iteration, so its construction is part of the timed work.
        wizard::EstimateMatrix matrix(in.calls, in.images, options);
        const std::vector<wizard::MatrixCell> done = matrix.run();
        cells += done.size();
        for (const wizard::MatrixCell& cell : done)
            whole += cell.whole() ? 1 : 0;
    }
    state.counters["estimates/s"] = benchmark::Counter(double(cells), benchmark::Counter::kIsRate);
    // Each call is estimated once per tariffs image, and there are two, so the calls are half the
    // cells.
    state.counters["calls/s"] = benchmark::Counter(double(cells) / 2.0, benchmark::Counter::kIsRate);
    // The mean number of cells per iteration for which whole() holds.
    state.counters["whole"] = double(whole) / double(state.iterations());
    // The speed-up over one worker, from the run with one worker made before in this process.
    static double oneWorkerSeconds = 0;
    // The timer spans the whole loop, which Iterations(1) limits to one matrix run; milliseconds
    // become seconds.
    const double seconds = timer.elapsed() / 1000.0;
    if (options.workers == 1)
        oneWorkerSeconds = seconds;
    else if (oneWorkerSeconds > 0 && seconds > 0)
        state.counters["speed-up"] = oneWorkerSeconds / seconds;
}
// UseRealTime reports wall time, which is what shows the effect of a second worker.
BENCHMARK(BM_Matrix)->Arg(1)->Arg(2)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The sample calls' dates are day-month-year; the tariffs are converted to whatever is in force.
    RegionalSettings regional = RegionalSettings::machine();
    regional.shortDateFormat = QStringLiteral("dd.MM.yyyy");
    regional.dateSeparator = QLatin1Char('.');
    regional.decimalSeparator = QLatin1Char('.');
    RegionalSettings::installMachine(regional);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
