// The proforma of a full estimate: every slot of the applied-tariffs table filled (11 x 100 records),
// the default templates, readable formulas and charge bases.
#include "proforma/ProformaComposer.h"
#include "proforma/ProformaOptions.h"
#include "proforma/ProformaSource.h"

#include <benchmark/benchmark.h>

using namespace tarvex;
using namespace tarvex::proforma;

namespace {

// Fills all calc::SlotCount slots to calc::AppliedTariffs::Capacity records each, the fullest
// table the composer can be given; every third record (i % 3 == 0) carries the FNP remark, the
// rest an empty one.
ProformaSource fullSource()
{
    ProformaSource s;
    s.vesselName = QStringLiteral("Aegean Star");
    s.vesselType = QStringLiteral("B.Carrier <mer>");
    s.days = 6;
    s.daysM1 = 5;
    s.gt = 31250;
    s.nt = 18540;
    s.loa = 189.99;
    s.beam = 32.26;
    s.tcl = 52000;
    s.tc = 52000;
    for (int slot = 0; slot < calc::SlotCount; ++slot) {
        ProformaSource::Slot& out = s.slots.at(static_cast<std::size_t>(slot));
        out.name = QStringLiteral("Section %1").arg(slot);
        out.total = QStringLiteral("12345.67");
        for (int i = 0; i < calc::AppliedTariffs::Capacity; ++i)
            out.records.append(
                calc::TSecItem{QStringLiteral("PA%1").arg(i), QStringLiteral("Port dues by gross tonnage"),
                               QStringLiteral("0.032*DAYSM1*GT+TCL*0.1"), QStringLiteral("Euro/gtu/day, 110"),
                               QStringLiteral("8125.00"), i % 3 == 0 ? QStringLiteral("FNP") : QString()});
    }
    s.grandTotal = QStringLiteral("135802.37");
    return s;
}

void BM_ComposeFullProforma(benchmark::State& state)
{
    // Source and options are built once outside the loop, so only compose is timed.
    const ProformaSource source = fullSource();
    const ProformaOptions options = ProformaOptions::defaults();
    for (auto _ : state) {
        Proforma p = ProformaComposer::compose(source, options);
        benchmark::DoNotOptimize(p);
    }
    // One item per record: 11 slots of 100 records give 1 100 items per compose, so the rate reads
    // as records composed per second.
    state.SetItemsProcessed(state.iterations() * calc::SlotCount * calc::AppliedTariffs::Capacity);
}
BENCHMARK(BM_ComposeFullProforma)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
