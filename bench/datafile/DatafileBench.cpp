// Speed of the keyed data file: a tariffs-sized file (ten grids, 20 000 rows in all) written and read back,
// and a single value looked up in a file of 200 records.
#include "datafile/TXSGDatafile.h"
#include "datafile/TXStringGrid.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace tarvex;

namespace {

constexpr int kGrids = 10;
constexpr int kRowsPerGrid = 2000;
constexpr int kColumns = 10;

// Each grid has kRowsPerGrid + 1 rows, with row 0 holding the titles. Columns 0 and 8 of the data
// rows are left unset, and data rows differ only in their code and description.
std::vector<std::unique_ptr<TXStringGrid>> makeTariffGrids()
{
    std::vector<std::unique_ptr<TXStringGrid>> grids;
    for (int g = 0; g < kGrids; ++g) {
        auto grid = std::make_unique<TXStringGrid>(QStringLiteral("xsgSection%1").arg(g));
        grid->setColCount(kColumns);
        grid->setRowCount(kRowsPerGrid + 1);
        for (int c = 0; c < kColumns; ++c)
            grid->setCells(c, 0, QStringLiteral("Title %1").arg(c));
        for (int r = 1; r <= kRowsPerGrid; ++r) {
            grid->setCells(1, r, QStringLiteral("PA%1").arg(r));
            grid->setCells(2, r, QStringLiteral("01.01.2026 - 31.12.2027"));
            grid->setCells(3, r, QStringLiteral("Port dues for vessels calling the port, row %1").arg(r));
            grid->setCells(4, r, QStringLiteral("Merchant"));
            grid->setCells(5, r, QStringLiteral("0.26*gt"));
            grid->setCells(6, r, QStringLiteral("Euro/gtu, 110"));
            grid->setCells(7, r, QStringLiteral("GT: 0 - 50000"));
            grid->setCells(9, r, QStringLiteral("AC, FNP"));
        }
        grids.push_back(std::move(grid));
    }
    return grids;
}

// Each grid is attached to the datafile and keeps the pointer afterwards. The loads rely on this,
// since LoadFromDatafile is called with a name only.
void saveAll(TXSGDatafile& datafile, std::vector<std::unique_ptr<TXStringGrid>>& grids)
{
    datafile.Open();
    for (auto& grid : grids) {
        grid->setDatafile(&datafile);
        grid->SaveToDatafile();
    }
    datafile.Close();
}

void BM_SaveTariffsFile(benchmark::State& state)
{
    QTemporaryDir dir;
    TXSGDatafile datafile;
    datafile.setFileName(dir.filePath(QStringLiteral("Default.trf")));
    // The grids are declared after datafile, so they are destroyed first while they still hold its
    // address.
    auto grids = makeTariffGrids();
    for (auto _ : state)
        saveAll(datafile, grids);
    // A count per iteration, not a rate: 10 × 2000 = 20 000.
    state.counters["rows"] = kGrids * kRowsPerGrid;
}
BENCHMARK(BM_SaveTariffsFile)->Unit(benchmark::kMillisecond);

void BM_LoadTariffsFile(benchmark::State& state)
{
    QTemporaryDir dir;
    TXSGDatafile datafile;
    datafile.setFileName(dir.filePath(QStringLiteral("Default.trf")));
    auto grids = makeTariffGrids();
    // One save before timing, so the loop times reading alone.
    saveAll(datafile, grids);
    for (auto _ : state) {
        for (auto& grid : grids) {
            if (grid->LoadFromDatafile(grid->Name()) != TXStringGrid::LoadOk)
                state.SkipWithError("load failed");
        }
        // Closing after each pass makes every iteration start from a closed file, as the first
        // did.
        datafile.Close();
    }
    state.counters["rows"] = kGrids * kRowsPerGrid;
}
BENCHMARK(BM_LoadTariffsFile)->Unit(benchmark::kMillisecond);

void BM_SaveAndLoadTariffsFile(benchmark::State& state)
{
    QTemporaryDir dir;
    TXSGDatafile datafile;
    datafile.setFileName(dir.filePath(QStringLiteral("Default.trf")));
    auto grids = makeTariffGrids();
    for (auto _ : state) {
        saveAll(datafile, grids);
        for (auto& grid : grids)
            grid->LoadFromDatafile(grid->Name());
        datafile.Close();
    }
}
BENCHMARK(BM_SaveAndLoadTariffsFile)->Unit(benchmark::kMillisecond);

// Writes 200 values into ten sections, Section0 to Section9, chosen by i % 10. Value199 is the
// last one written and lands in Section9, since 199 % 10 = 9. Close ends the access before the
// path is handed to another datafile object.
QString make200RecordFile(QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("profile.vdt"));
    TXSGDatafile datafile;
    datafile.setFileName(path);
    for (int i = 0; i < 200; ++i)
        datafile.WriteString(QStringLiteral("Section%1").arg(i % 10), QStringLiteral("Value%1").arg(i),
                             QStringLiteral("text of value %1").arg(i));
    datafile.Close();
    return path;
}

// The last record: the walk passes every other one.
void BM_LookupOpenFile(benchmark::State& state)
{
    QTemporaryDir dir;
    TXSGDatafile datafile;
    datafile.setFileName(make200RecordFile(dir));
    datafile.Open();
    // The names are given in a different letter case from the one they were written in.
    const QString section = QStringLiteral("section9");
    const QString key = QStringLiteral("VALUE199");
    for (auto _ : state)
        benchmark::DoNotOptimize(datafile.ReadString(section, key, QString()));
}
BENCHMARK(BM_LookupOpenFile)->Unit(benchmark::kMicrosecond);

// A group of one access: open (reading the file), look up, close.
void BM_LookupOneAccessGroup(benchmark::State& state)
{
    QTemporaryDir dir;
    TXSGDatafile datafile;
    datafile.setFileName(make200RecordFile(dir));
    const QString section = QStringLiteral("section9");
    const QString key = QStringLiteral("VALUE199");
    for (auto _ : state) {
        benchmark::DoNotOptimize(datafile.ReadString(section, key, QString()));
        // Closing in every iteration means the next ReadString starts from a closed file, so the
        // open is part of every timed access.
        datafile.Close();
    }
}
BENCHMARK(BM_LookupOneAccessGroup)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
