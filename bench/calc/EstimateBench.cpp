/*
 * Times the estimate pipeline of an EstimateSession on two sets of tariff grids: one read from a
 * sample file and one generated in bulk. A Fixture owns the grids and the objects the session is
 * built on, starts the session's wizard and fills every vessel particular except GT. Each
 * benchmark then changes GT, recalculates every section or composes the proforma, either alone or
 * all three through Fixture::run. GT alternates between 31250 and 31251, so no two timed steps in
 * a row pass the same value. main points settings lookups at a temporary folder before the Qt
 * application and the benchmarks start.
 */
#include "calc/ITariffScriptRunner.h"
#include "common/RegionalSettings.h"
#include "common/ScriptedPrompt.h"
#include "proforma/ProformaText.h"
#include "settings/SettingsModel.h"
#include "tariffs/TariffSections.h"
#include "wizard/EstimateSession.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>

using namespace tarvex;
using namespace tarvex::calc;
using namespace tarvex::wizard;

namespace {

// Script tariffs give a fixed value, as a cached result would.
class FixedScripts final : public ITariffScriptRunner
{
public:
    // Every argument is ignored and the same text is returned, so script tariffs cost nothing and
    // give the same total on every iteration.
    std::optional<QString> scriptValue(const QString&, Movement, const QString&,
                                       const CalcVariables&) override
    {
        return QStringLiteral("540.00");
    }
    // Nothing is cached here, so forgetting one result or all of them has nothing to do.
    void forgetCachedResult(const QString&, Movement) override {}
    void clearCachedResults() override {}
};

// The title row that starts every grid as row 0, in both the sample and the generated tariffs.
const QStringList Titles = tariffs::tariffColumnTitleList();

// Starts each grid with the title row alone, then appends the rows of the sample file. The file's
// folder is TARVEX_SAMPLES_DIR when that is set and not empty, else TARVEX_SAMPLES. If the file
// cannot be opened, the grids come back with titles only. The file's first line is skipped as its
// header, and the split drops empty lines. Each other line is split at tabs and placed by its
// first cell, which must equal one of the section names below.
std::array<TextGrid, SectionCount> sampleGrids()
{
    // A name's position is the index of the grid its rows go to, so the order must follow the
    // section indices.
    const char* sections[SectionCount] = {
        "Port Access",     "Quay",          "Basin",          "Pilotage", "Tugs and Mooring",
        "Naval Authority", "Special Cases", "Port Utilities", "Agency"};
    std::array<TextGrid, SectionCount> grids;
    for (TextGrid& g : grids)
        g = TextGrid::fromRows({Titles});
    const QString env = qEnvironmentVariable("TARVEX_SAMPLES_DIR");
    QFile f((env.isEmpty() ? QStringLiteral(TARVEX_SAMPLES) : env) +
            QStringLiteral("/constantza-tariffs.tsv"));
    if (!f.open(QIODevice::ReadOnly))
        return grids;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QStringList cells = lines.at(i).split(QLatin1Char('\t'));
        int s = 0;
        // cells.value(0) gives an empty string for a line without cells instead of reading out of
        // range; a name found nowhere leaves s at SectionCount.
        while (s < SectionCount && cells.value(0) != QLatin1String(sections[s]))
            ++s;
        if (s == SectionCount)
            continue;
        // Column 0 held the section name in the file; it is blanked so the row matches the grid
        // layout, where column 0 is empty, as in the generated rows.
        cells[0] = QString();
        grids.at(static_cast<std::size_t>(s)).appendRow(cells);
    }
    return grids;
}

// 2000 rows a section; 22 or 23 of them, 200 in all, apply to every vessel and are ticked automatically.
// The others are spread over vessel types, tonnage and length bands and validity years, as real tariffs.
std::array<TextGrid, SectionCount> generatedGrids()
{
    // Bases, formulas and vessel types are picked by r % 10, r % 7 and r % 6, so their
    // combinations keep changing from row to row instead of repeating together.
    const char* bases[] = {"Euro/gtu",   "Euro/gtu/day, 150", "Euro/day",          "Euro/meter",
                           "Euro/ntu",   "Euro, min(g1)",     "Euro/tcu, max(g2)", "Euro/day(-1)",
                           "Euro/month", "Euro/hpu, 80"};
    const char* formulas[] = {"0.012",
                              "0.04*(days[1-3]+1.5*days[4-999])",
                              "35",
                              "0.9+0.001*loa",
                              "1090+0.005*(gt-50000)",
                              "65*days[6-999]",
                              "0.02",
                              "12%appd"};
    const char* types[] = {"", "Merchant", "Tanker", "G.Cargo; B.Carrier;", "Utilitary", "Container"};
    std::array<TextGrid, SectionCount> grids;
    int ticked = 0;
    for (int s = 0; s < SectionCount; ++s) {
        TextGrid& g = grids.at(static_cast<std::size_t>(s));
        g = TextGrid::fromRows({Titles});
        const QString prefix = QString(sectionInfo(s).prefix);
        // Splits the 200 automatic rows over the sections. With nine sections, 200 / 9 = 22 and
        // 200 % 9 = 2, so sections 0 and 1 get 23 and the other seven get 22: 2 × 23 + 7 × 22 =
        // 200.
        const int autoRows = 200 / SectionCount + (s < 200 % SectionCount ? 1 : 0);
        for (int r = 0; r < 2000; ++r) {
            // A row is automatic when r is a multiple of the step 2000 / autoRows and is among the
            // first autoRows multiples. For 22 rows the step is 90, giving rows 0, 90 … 1890; 1980
            // would be the 23rd and is excluded. For 23 rows the step is 86, giving 0 … 1892.
            // ticked < 200 caps the total over all sections.
            const bool autoTick =
                r % (2000 / autoRows) == 0 && ticked < 200 && r / (2000 / autoRows) < autoRows;
            // Every tenth row (r = 9, 19, …) is a rate row: its code is 'x', the prefix, 'R' and
            // r, and its formula is "10%appd". Other rows get the prefix and 1000 + r, so r = 5
            // gives prefix1005.
            const bool rate = r % 10 == 9;
            const QString code =
                rate ? QString(QLatin1Char('x') + prefix + QLatin1Char('R') + QString::number(r))
                     : QString(prefix + QString::number(1000 + r));
            // Every third row is valid only in 2027, outside the April 2026 call period the
            // Fixture sets. The tonnage band goes on every fourth row and the length band on every
            // fifth. On automatic rows the type and both bands stay empty, and "AC" is set on
            // those rows only.
            QStringList cells{QString(),
                              code,
                              r % 3 == 0 ? QStringLiteral("01.01.2027 - 31.12.2027")
                                         : QStringLiteral("01.01.2026 - 31.12.2027"),
                              QStringLiteral("Operation ") + QString::number(r),
                              autoTick ? QString() : QLatin1String(types[r % 6]),
                              QLatin1String(rate ? "10%appd" : formulas[r % 7]),
                              QLatin1String(bases[r % 10]),
                              autoTick || r % 4 ? QString() : QStringLiteral("GT: 0 - 30000"),
                              autoTick || r % 5 ? QString() : QStringLiteral("100 - 250"),
                              autoTick ? QStringLiteral("AC") : QString()};
            // Row 0 of each section is automatic and also a multiple of 3, so without this it
            // would be valid only in 2027; every automatic row gets the range that covers the
            // call.
            if (autoTick) {
                cells[2] = QStringLiteral("01.01.2026 - 31.12.2027");
                ++ticked;
            }
            g.appendRow(cells);
        }
    }
    return grids;
}

// The grids, folder, scripts and prompt are declared before session, so they are constructed
// before it and destroyed after it.
struct Fixture
{
    explicit Fixture(std::array<TextGrid, SectionCount> tariffs) : grids(std::move(tariffs))
    {
        // The call period below is written day.month.year with dots, so the session gets that date
        // format and separator.
        EstimateSettings estimate;
        estimate.regional.shortDateFormat = QStringLiteral("dd.MM.yyyy");
        estimate.regional.dateSeparator = QLatin1Char('.');
        session = std::make_unique<EstimateSession>(grids, scripts, prompt, estimate, folder.path());
        wizard = &session->wizard();
        // start() must run before the model is touched; the particulars below are set on the model
        // it prepares.
        wizard->start();
        EstimateModel& m = wizard->model();
        m.callPeriod = QStringLiteral("06.04.2026 - 11.04.2026");
        m.setField(Field::VesselLOA, 189.99);
        m.setField(Field::VesselNT, 18540);
        m.setField(Field::VesselTCL, 54500);
        m.setField(Field::VesselHP, 12900);
        // indexOf gives a qsizetype, hence the cast to the int index the model takes.
        m.setTypeTicked(static_cast<int>(m.vesselTypes().indexOf(QStringLiteral("B.Carrier <mer>"))), true);
        settings.create(folder.path());
        context.subjectOperation = QStringLiteral("calling the port");
        context.subjectName = QStringLiteral("Constantza");
    }

    // One estimate: the particulars refreshed (marking and lists with their automatic ticks), every page
    // calculated, the totals and the proforma composed from them.
    double run(double gt)
    {
        // Setting GT is what triggers the refresh of the particulars, so it comes before
        // calculateAllSections.
        EstimateModel& m = wizard->model();
        m.setField(Field::VesselGT, gt);
        m.calculateAllSections();
        const proforma::Proforma sheet = proforma::ProformaText::compose(m, settings, context);
        // The line count is kept for the proforma_lines counter.
        lines = sheet.size();
        return m.totals().grandTotal();
    }

    std::array<TextGrid, SectionCount> grids;
    QTemporaryDir folder;
    FixedScripts scripts;
    ScriptedPrompt prompt;
    std::unique_ptr<EstimateSession> session;
    // Points into session and is valid only while session lives; it is null until the constructor
    // sets it.
    CallWizard* wizard = nullptr;
    settings::SettingsModel settings;
    proforma::ProformaText::Context context;
    // Line count of the last proforma composed by run; stays 0 if run was never called.
    qsizetype lines = 0;
};

// Times run with GT alternating, then reads the model as the last iteration left it: the codes
// ticked in the usual and special lists of every slot, the grand total and the proforma's line
// count.
void runEstimates(benchmark::State& state, Fixture& f)
{
    int i = 0;
    for (auto _ : state) {
        // i++ % 2 gives 0, 1, 0, 1 …, so GT is 31250, 31251, 31250 …
        const double total = f.run(31250 + (i++ % 2));
        benchmark::DoNotOptimize(total);
    }
    int ticked = 0;
    for (int s = 0; s < SlotCount; ++s)
        ticked += static_cast<int>(f.wizard->model().usualList(s).tickedCodes().size() +
                                   f.wizard->model().specialList(s).tickedCodes().size());
    state.counters["ticked"] = ticked;
    state.counters["grand_total"] = f.wizard->model().totals().grandTotal();
    state.counters["proforma_lines"] = static_cast<double>(f.lines);
}

// The three parts of an estimate on the large tariffs: the refresh of the particulars (marking and lists),
// and the calculation of every page with the totals.
void BM_RefreshGenerated9x2000(benchmark::State& state)
{
    Fixture f(generatedGrids());
    int i = 0;
    for (auto _ : state)
        f.wizard->model().setField(Field::VesselGT, 31250 + (i++ % 2));
}
BENCHMARK(BM_RefreshGenerated9x2000)->Unit(benchmark::kMillisecond);

void BM_CalculateAllGenerated9x2000(benchmark::State& state)
{
    Fixture f(generatedGrids());
    // GT is set once, outside the loop, so the loop times the calculation alone.
    f.wizard->model().setField(Field::VesselGT, 31250);
    for (auto _ : state)
        f.wizard->model().calculateAllSections();
}
BENCHMARK(BM_CalculateAllGenerated9x2000)->Unit(benchmark::kMillisecond);

void BM_ProformaGenerated9x2000(benchmark::State& state)
{
    Fixture f(generatedGrids());
    // One full estimate before timing leaves the model calculated, so the loop times composition
    // alone.
    f.run(31250);
    for (auto _ : state) {
        const proforma::Proforma sheet =
            proforma::ProformaText::compose(f.wizard->model(), f.settings, f.context);
        benchmark::DoNotOptimize(sheet.size());
    }
}
BENCHMARK(BM_ProformaGenerated9x2000)->Unit(benchmark::kMillisecond);

void BM_EstimateSampleTariffs(benchmark::State& state)
{
    Fixture f(sampleGrids());
    runEstimates(state, f);
}
BENCHMARK(BM_EstimateSampleTariffs)->Unit(benchmark::kMillisecond);

void BM_EstimateGenerated9x2000(benchmark::State& state)
{
    Fixture f(generatedGrids());
    runEstimates(state, f);
}
BENCHMARK(BM_EstimateGenerated9x2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The settings the proforma reads are the program's defaults, kept away from the user's own.
    QTemporaryDir settingsHome;
    // The XDG variable and both QSettings paths are set before QCoreApplication and before any
    // benchmark runs. settingsHome lives until main returns, so the folder stays for every
    // benchmark.
    qputenv("XDG_CONFIG_HOME", settingsHome.path().toLocal8Bit());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsHome.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsHome.path());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
