/*
 * Builds a large tariffs book with 2 000 rows in each section of kTariffSections and times loading
 * it from a file, saving it, building the vessel-type lists from it, and the heap a loaded book
 * holds. Fixture fills the book and saves it once to a temporary file. Every benchmark then works
 * on that file, loading it first where the measured step needs loaded data.
 */
#include "common/ScriptedPrompt.h"
#include "tariffs/TariffSections.h"
#include "tariffs/TariffsBook.h"
#include "tariffs/VesselTypes.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

using namespace tarvex;
using namespace tarvex::tariffs;

namespace {

constexpr int kRowsPerSection = 2000;

// A book of 9 x 2 000 realistic rows, stored rows in reverse code order so that the load sorts them.
void fillBook(TariffsBook& book)
{
    // Row 0 of each grid holds the ten column titles and rows 1 to 2 000 the data; r =
    // kRowsPerSection - i puts i = 0 in row 2 000 and i = 1 999 in row 1, so codes are stored
    // descending.
    for (const TariffSection& section : kTariffSections) {
        TXStringGrid& grid = book.sectionGrid(section.tag);
        grid.setRowCount(1 + kRowsPerSection);
        for (int c = 0; c < 10; ++c)
            grid.setCells(c, 0, kTariffColumnTitles.at(static_cast<size_t>(c)));
        for (int i = 0; i < kRowsPerSection; ++i) {
            const int r = kRowsPerSection - i;
            // Four digits, zero-padded: i = 7 gives 0007. Every fifth row (i % 5 == 0) gets a rate
            // code, e.g. i = 5 gives x, the prefix, R0005.
            const QString number = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
            const bool rate = i % 5 == 0;
            grid.setCells(1, r,
                          rate ? QString(QStringLiteral("x") + section.prefix + QStringLiteral("R") + number)
                               : QString(section.prefix + number));
            grid.setCells(2, r, QStringLiteral("01.01.2026 - 31.12.2027"));
            grid.setCells(3, r,
                          QStringLiteral("Operation number %1 of section %2").arg(i).arg(section.caption));
            // Every 50th row names a custom vessel type; over multiples of 50, i % 400 takes 8
            // values (0, 50, ..., 350), so each section adds 8 custom types to what
            // BM_VesselTypesList lists.
            grid.setCells(4, r,
                          i % 50 == 0 ? QStringLiteral("Custom %1 <mer>").arg(i % 400)
                                      : QStringLiteral("G.Cargo; B.Carrier;"));
            grid.setCells(5, r, QStringLiteral("0.26*(1+days/10)"));
            grid.setCells(6, r, QStringLiteral("Euro/gtu, 110"));
            grid.setCells(7, r, QStringLiteral("GT: 300 - 1000000"));
            grid.setCells(8, r, QStringLiteral("0 - 400"));
            grid.setCells(9, r, QStringLiteral("AC, FNP"));
        }
    }
}

// Members are initialized in declaration order: path needs dir and book takes prompt, so that
// order has to stay.
struct Fixture
{
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Bench.trf"));
    ScriptedPrompt prompt;
    TariffsBook book{prompt};

    Fixture()
    {
        fillBook(book);
        book.setCurrentTariffsPath(path);
        book.setForceSave(true);
        book.SaveTariffsFile();
    }
};

void BM_LoadTariffsFile(benchmark::State& state)
{
    Fixture f;
    // Each iteration reloads the same file into the same book.
    for (auto _ : state)
        f.book.LoadTariffsFile();
    state.counters["rows"] = f.book.CountTariffRows();
}
BENCHMARK(BM_LoadTariffsFile)->Unit(benchmark::kMillisecond);

void BM_SaveTariffsFile(benchmark::State& state)
{
    Fixture f;
    // Loaded first, so each save writes the data as a load leaves it.
    f.book.LoadTariffsFile();
    for (auto _ : state)
        f.book.SaveTariffsFile();
}
BENCHMARK(BM_SaveTariffsFile)->Unit(benchmark::kMillisecond);

void BM_VesselTypesList(benchmark::State& state)
{
    Fixture f;
    f.book.LoadTariffsFile();
    qsizetype size = 0;
    for (auto _ : state) {
        const QStringList tagged = VesselTypes::taggedList(f.book.vesselTypeCells());
        const QStringList shown = VesselTypes::shownList(tagged);
        size = shown.size();
        benchmark::DoNotOptimize(size);
    }
    state.counters["types"] = static_cast<double>(size);
}
BENCHMARK(BM_VesselTypesList)->Unit(benchmark::kMillisecond);

// The memory a loaded tariffs file holds, against the file's size: the heap in use after a load into a new
// book less the heap in use before it.
void BM_MemoryTariffsLoaded(benchmark::State& state)
{
    Fixture f;
    const double fileBytes = double(QFileInfo(f.path).size());
    double held = 0;
    for (auto _ : state) {
        // Timing is paused around the heap readings and around the book's construction and
        // destruction, so only LoadTariffsFile is timed.
        state.PauseTiming();
        malloc_trim(0);
        // uordblks from glibc's mallinfo2 is the bytes in allocated blocks; malloc_trim(0) first
        // hands free heap back.
        const auto before = mallinfo2().uordblks;
        {
            ScriptedPrompt prompt;
            TariffsBook book{prompt};
            book.setCurrentTariffsPath(f.path);
            state.ResumeTiming();
            book.LoadTariffsFile();
            state.PauseTiming();
            held = double(mallinfo2().uordblks - before);
        }
        state.ResumeTiming();
    }
    state.counters["file_bytes"] = fileBytes;
    state.counters["held_bytes"] = held;
    // held comes from the last of the three fixed iterations; a ratio of 3 would mean the loaded
    // book holds three heap bytes per file byte.
    state.counters["held_per_file_byte"] = held / fileBytes;
}
BENCHMARK(BM_MemoryTariffsLoaded)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // Qt classes used by the book and the fixture run under an application object created before
    // any benchmark.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
