/*
 * Estimates every call over every tariffs file on a pool of threads. `run` hands out cell indexes
 * from an atomic counter; cell i is call i / tariffsCount over tariffs i % tariffsCount. Each
 * thread builds one Worker, which loads each tariffs book and its script runner at most once and
 * then reuses them. For each cell, the worker checks the call and its profile, builds an
 * EstimateSession, applies the profile or the description, and collects problems and figures into
 * a MatrixCell. The cells are returned in index order; cells that never started after a cancel are
 * dropped.
 */
#include "EstimateMatrix.h"

#include "CallDescription.h"
#include "EstimateSession.h"

#include "calc/CalcText.h"
#include "calc/TariffScriptRunner.h"
#include "calc/TariffTextReadings.h"
#include "common/RegionalSettings.h"
#include "common/ScratchFolder.h"
#include "common/ScriptedPrompt.h"
#include "storage/DatafileRecordFile.h"
#include "storage/FolderSnapshot.h"
#include "tariffs/TariffsBook.h"
#include "tariffs/TariffsFileImage.h"
#include "tariffscripts/GridScriptTable.h"
#include "wizard/VesselProfiles.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>

#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace tarvex::wizard {
namespace {

// Keeps the problem list free of repeats, in the order the problems were first seen.
void addOnce(QStringList& list, const QString& text)
{
    if (!list.contains(text))
        list << text;
}

// Copies an estimate's figures into a cell. Fee lines come from each slot's fees grid: row 0 is
// skipped as the title row, the code is read from column 1 and the fee from column 2, and rows
// with an empty code are left out.
void takeFigures(const EstimateModel& model, MatrixCell& cell)
{
    const calc::Totals& totals = model.totals();
    cell.grandTotal = totals.grandTotal();
    // Section tags below AgencyFees take the plain section total; the AgencyFees entry takes the
    // adjusted agency fees instead.
    for (int s = 0; s < calc::section::AgencyFees; ++s)
        cell.sections.at(static_cast<std::size_t>(s)) = totals.section(s);
    cell.sections.at(calc::section::AgencyFees) = totals.adjustedAgencyFees();
    cell.grossTonnage = model.variables().gt;
    for (int slot = 0; slot < calc::SlotCount; ++slot) {
        const auto& fees = model.slotResult(slot).fees;
        for (int row = 1; row < fees.rowCount(); ++row) {
            const QString code = fees.cell(1, row);
            if (!code.isEmpty())
                cell.lines.push_back(
                    {slot, calc::slotInfo(slot).section, code, calc::text::readNumber(fees.cell(2, row))});
        }
    }
}

} // namespace

// Sums every line with this section and code, so both movements of one section add up: lines of
// 120 and 80 give 200. No matching line gives 0.
double MatrixCell::feeOf(int sectionTag, const QString& code) const
{
    double sum = 0;
    for (const MatrixLine& line : lines) {
        if (line.section == sectionTag && line.code == code)
            sum += line.fee;
    }
    return sum;
}

// The books and scratch folder of one worker thread; created, used and destroyed on that thread.
class EstimateMatrix::Worker final
{
public:
    // The four per-book vectors have one entry per tariffs file and start empty; books and runners
    // are filled in on first use.
    explicit Worker(const EstimateMatrix& matrix)
        : m_matrix(matrix), m_books(matrix.m_tariffs.size()), m_bookErrors(matrix.m_tariffs.size()),
          m_scriptTables(matrix.m_tariffs.size()), m_runners(matrix.m_tariffs.size())
    {}

    MatrixCell estimate(int callIndex, int tariffsIndex)
    {
        MatrixCell cell;
        cell.call = callIndex;
        cell.tariffs = tariffsIndex;
        // On an exception the cell is rebuilt from scratch, so no partial figures or problems
        // survive next to the error; only its indexes are kept.
        try {
            estimateInto(cell);
        } catch (const std::exception& e) {
            cell = MatrixCell{};
            cell.call = callIndex;
            cell.tariffs = tariffsIndex;
            cell.error = QStringLiteral("the estimate failed: ") + QString::fromLocal8Bit(e.what());
        }
        return cell;
    }

private:
    // Loads the book of tariffs file `index` once per worker. A failed load stores its reason, so
    // later cells over the same file get the same error without loading again. The result is null
    // exactly when `*error` is set.
    tariffs::TariffsBook* book(int index, QString* error)
    {
        const auto i = static_cast<std::size_t>(index);
        if (!m_books[i] && m_bookErrors[i].isEmpty()) {
            auto loaded = std::make_unique<tariffs::TariffsBook>(m_bookPrompt);
            loaded->setRegional(m_matrix.m_options.settings.regional);
            QString why;
            // Each file is loaded through the worker's own scratch folder under a name made from
            // its index, so workers never share a loaded file.
            if (m_matrix.m_tariffs[i].loadInto(*loaded, m_scratch,
                                               QStringLiteral("tariffs-%1.trf").arg(index), &why))
                m_books[i] = std::move(loaded);
            else
                m_bookErrors[i] = why;
        }
        *error = m_bookErrors[i];
        return m_books[i].get();
    }

    // The runner of a book's scripts, made once: the scripts host is the same for every call. Each estimate
    // starts by clearing the cached results, so no figure of an earlier call is read.
    calc::TariffScriptRunner& runner(int index, tariffs::TariffsBook& tariffs)
    {
        const auto i = static_cast<std::size_t>(index);
        // The script table is built before the runner, which is given a reference to it, and is
        // kept in its own vector so it lives as long as the runner.
        if (!m_runners[i]) {
            m_scriptTables[i] = std::make_unique<tariffscripts::GridScriptTable>(tariffs.xsgScripts());
            m_runners[i] = std::make_unique<calc::TariffScriptRunner>(*m_scriptTables[i], nullptr);
        }
        return *m_runners[i];
    }

    void estimateInto(MatrixCell& cell)
    {
        // `at` throws for an index out of range, and `estimate` turns that into the cell's error.
        const MatrixCall& call = m_matrix.m_calls.at(cell.call);
        // A call that could not be read gets only its stored reason: no book is loaded and no
        // figures are taken.
        if (!call.unreadable.isEmpty()) {
            cell.error = call.unreadable;
            return;
        }
        QString error;
        tariffs::TariffsBook* tariffs = book(cell.tariffs, &error);
        if (!tariffs) {
            cell.error = error;
            return;
        }
        // The profile is checked before a session is built, so a damaged profile is never opened.
        // Only its first problem is reported.
        if (!call.profilePath.isEmpty()) {
            const QStringList damage =
                VesselProfiles::profileProblems(call.profilePath, storage::DatafileRecordFile::factory());
            if (!damage.isEmpty()) {
                cell.error = QStringLiteral("not a vessel profile: ") + damage.first();
                return;
            }
        }
        const Options& options = m_matrix.m_options;
        ScriptedPrompt prompt;
        calc::TariffScriptRunner& scripts = runner(cell.tariffs, *tariffs);
        // The runner is shared by every cell of this book, so this cell's prompt is installed for
        // the estimate only. The guard is declared after `prompt`, so it unhooks the prompt on any
        // exit, exceptions included, before `prompt` is destroyed.
        scripts.host().setPrompt(&prompt);
        const auto unhook = qScopeGuard([&scripts] { scripts.host().setPrompt(nullptr); });
        EstimateSession session(*tariffs, scripts, prompt, options.settings, options.dataFolder, &m_readings);
        CallWizard& wizard = session.wizard();
        // Every session of this worker reads the data folder through the same snapshot. The
        // snapshot is a worker member, so it outlives each session.
        wizard.useFolderSnapshot(&m_folder);
        // Without a profile, the wizard starts empty and the call's description is applied to it.
        // With a profile, the wizard opens it and every section and the totals are calculated
        // directly.
        if (call.profilePath.isEmpty()) {
            wizard.start();
            for (const QString& problem : CallDescription::apply(call.description, wizard))
                addOnce(cell.problems, problem);
        } else {
            wizard.start(call.profilePath);
            session.model().calculateAllSections();
            session.model().refreshTotals();
        }
        // Problems from the scenarios and from script failures join the description's problems,
        // each listed once.
        for (const QString& problem : wizard.scenarios().problems())
            addOnce(cell.problems, problem);
        for (const QString& problem : session.scriptFailures())
            addOnce(cell.problems, problem);
        takeFigures(session.model(), cell);
        cell.subject = tariffs->subjectName();
        // `finish` runs before the cell is returned, so any problems it adds are kept in the
        // result.
        if (options.finish)
            options.finish(Finished{call, *tariffs, session, prompt, cell});
    }

    const EstimateMatrix& m_matrix;
    ScriptedPrompt m_bookPrompt;
    // The scratch folder is removed with the worker, on the worker's own thread.
    QTemporaryDir m_scratch{ScratchFolder::pattern()};
    std::vector<std::unique_ptr<tariffs::TariffsBook>> m_books;
    std::vector<QString> m_bookErrors;
    // The tariff texts this worker has read, whichever book they came from.
    calc::TariffTextReadings m_readings;
    // The data folder's entries and scenario files, read once.
    storage::FolderSnapshot m_folder;
    std::vector<std::unique_ptr<tariffscripts::GridScriptTable>> m_scriptTables;
    std::vector<std::unique_ptr<calc::TariffScriptRunner>> m_runners;
};

EstimateMatrix::EstimateMatrix(const QList<MatrixCall>& calls,
                               const std::vector<tariffs::TariffsFileImage>& tariffs, Options options)
    : m_calls(calls), m_tariffs(tariffs), m_options(std::move(options))
{}

int EstimateMatrix::workerCount() const
{
    // A positive `workers` option is used as given; otherwise one worker per ideal thread, and at
    // least one. The result is capped by the cell count: with 8 ideal threads and 3 calls × 2
    // tariffs files, 6 workers run.
    const int wanted = m_options.workers > 0 ? m_options.workers : std::max(1, QThread::idealThreadCount());
    return std::max(1, std::min(wanted, cellCount()));
}

std::vector<MatrixCell> EstimateMatrix::run(const std::function<void(int done, int total)>& progress)
{
    const int total = cellCount();
    const int tariffsCount = int(m_tariffs.size());
    // Each index is written by exactly one thread, so the slots need no lock. Slots of cells that
    // never started stay empty.
    std::vector<std::optional<MatrixCell>> cells(static_cast<std::size_t>(total));
    std::atomic<int> next{0};
    std::mutex progressLock;
    int done = 0;
    const auto work = [&] {
        // The worker is built inside the thread's function, so its books, runners and scratch
        // folder are created and destroyed on that thread.
        Worker worker(*this);
        while (!m_cancelled) {
            // `fetch_add` gives each index to exactly one worker. With 3 tariffs files, index 7 is
            // call 2 over tariffs file 1.
            const int i = next.fetch_add(1);
            if (i >= total)
                break;
            cells[static_cast<std::size_t>(i)] = worker.estimate(i / tariffsCount, i % tariffsCount);
            // The lock keeps `done` consistent and makes the progress calls one at a time.
            const std::lock_guard<std::mutex> lock(progressLock);
            ++done;
            if (progress)
                progress(done, total);
        }
    };
    std::vector<std::thread> threads;
    // No cells means no threads; `workerCount` alone would still give one.
    const int count = total > 0 ? workerCount() : 0;
    threads.reserve(static_cast<std::size_t>(count));
    for (int w = 0; w < count; ++w)
        threads.emplace_back(work);
    for (std::thread& thread : threads)
        thread.join();

    std::vector<MatrixCell> finished;
    finished.reserve(cells.size());
    // Slots are visited in index order, so the result stays grouped call by call, with each call's
    // tariffs in order.
    for (std::optional<MatrixCell>& cell : cells) {
        if (cell)
            finished.push_back(std::move(*cell));
    }
    return finished;
}

} // namespace tarvex::wizard
