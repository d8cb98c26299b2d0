/*
 * Builds a proforma of a given number of tariff items and times writing it into an in-memory
 * buffer, in each of five export formats, so no disk cost enters. makeProforma runs once per
 * benchmark outside the loop; exportFormat holds the loop shared by the five benchmarks, which
 * take their item count, 50 or 1100, from state.range(0).
 */
#include "proforma/ExportFormat.h"
#include "proforma/ProformaExporter.h"

#include <QBuffer>

#include <benchmark/benchmark.h>

namespace {

using namespace tarvex::proforma;

// A proforma of `items` tariffs as the default item template writes them, with sub-totals.
Proforma makeProforma(int items)
{
    Proforma p;
    p.profileName = QStringLiteral("bench");
    for (int i = 0; i < 7; ++i)
        p.append(LineKind::Introduction,
                 QStringLiteral("Introduction line %1 with the vessel's particulars").arg(i));
    for (int i = 0; i < items; ++i) {
        p.append(LineKind::Item,
                 QString::fromUtf8("\u2022 Tariff %1 for the operation = 1234.56 Euro").arg(i));
        p.append(LineKind::Item,
                 QStringLiteral("         calculated by: 0.26*31250.00 GT Euro/gtu, not less than 100 Euro"));
        // A section line and a separator after every tenth item (i = 9, 19, ...): 50 items give 5
        // sections, 1 100 items give 110.
        if (i % 10 == 9) {
            p.append(LineKind::Section, QStringLiteral(">>  Section  =  12345.60 Euro"));
            p.appendSeparator();
        }
    }
    return p;
}

void exportFormat(benchmark::State& state, ExportFormat format)
{
    const Proforma proforma = makeProforma(int(state.range(0)));
    const ExportOptions options;
    qint64 bytes = 0;
    for (auto _ : state) {
        // A new buffer per iteration, so each write starts empty and bytes ends as the size of one
        // export.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        if (!ProformaExporter::write(format, proforma, options, buffer))
            state.SkipWithError("export failed");
        bytes = buffer.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["lines"] = double(proforma.size());
    state.counters["bytes"] = double(bytes);
    // Items are proforma lines, so the rate reads as lines exported per second.
    state.SetItemsProcessed(state.iterations() * proforma.size());
}

void BM_ExportPdf(benchmark::State& state)
{
    exportFormat(state, ExportFormat::Pdf);
}
void BM_ExportRtf(benchmark::State& state)
{
    exportFormat(state, ExportFormat::Rtf);
}
void BM_ExportHtml(benchmark::State& state)
{
    exportFormat(state, ExportFormat::Html);
}
void BM_ExportDoc(benchmark::State& state)
{
    exportFormat(state, ExportFormat::Doc);
}
void BM_ExportTxt(benchmark::State& state)
{
    exportFormat(state, ExportFormat::Txt);
}

// 50 tariffs is a busy call; 1100 fills every slot of the applied-tariffs table.
BENCHMARK(BM_ExportPdf)->Arg(50)->Arg(1100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportRtf)->Arg(50)->Arg(1100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportHtml)->Arg(50)->Arg(1100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportDoc)->Arg(50)->Arg(1100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportTxt)->Arg(50)->Arg(1100)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
