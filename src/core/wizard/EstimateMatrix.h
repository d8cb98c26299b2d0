#pragma once

#include "EstimateSettings.h"
#include "MatrixCall.h"
#include "calc/Sections.h"
#include "tariffs/TariffsFileImage.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <functional>
#include <vector>

namespace tarvex {
class ScriptedPrompt;
}
namespace tarvex::tariffs {
class TariffsBook;
} // namespace tarvex::tariffs

namespace tarvex::wizard {

class EstimateSession;

// One fee line of an estimate: the tariff code of a section slot and its fee.
struct MatrixLine
{
    int slot = 0;
    int section = 0;
    QString code;
    double fee = 0;
};

// The estimate of one call over one tariffs file, or why there is none.
struct MatrixCell
{
    int call = 0;
    int tariffs = 0;
    QString error;         // the call could not be estimated (unreadable call, damaged profile): no figures
    QStringList problems;  // parts of the call that could not be applied (refused keys, failed scripts)
    double grandTotal = 0; // efr_GT
    // The eight sections' totals (efr_PA ... efr_PU) and the agency fees as counted (efr_AG).
    std::array<double, calc::SectionCount> sections{};
    double grossTonnage = 0; // the call's GT
    QString subject;         // the tariffs' subject name, "Constantza"
    std::vector<MatrixLine> lines;

    bool estimated() const { return error.isEmpty(); }
    // Whether the call was estimated whole: read, and every part of it applied.
    bool whole() const { return error.isEmpty() && problems.isEmpty(); }
    // The fee of `code` in `section` (all its movements together), 0 when the estimate has no such line.
    double feeOf(int section, const QString& code) const;
};

// Estimates every call over every tariffs file, on several threads at once. Each worker has its own
// tariffs books (loaded from private copies), its own EstimateSession a cell and its own regional settings
// (those in force when `run` starts), so nothing shared is written while it runs, and a cell's figures do
// not depend on the number of workers or on the cells a worker did before.
class EstimateMatrix final
{
public:
    // What a worker hands to `Options::finish` after each estimate, on its own thread.
    struct Finished
    {
        const MatrixCall& call;
        const tariffs::TariffsBook& book;
        EstimateSession& session;
        ScriptedPrompt& prompt;
        MatrixCell& cell;
    };

    struct Options
    {
        int workers = 0;           // 0: one a core
        EstimateSettings settings; // its regional settings are every book's and estimate's
        QString dataFolder;        // the vessel profiles' and tugs scenarios' folder
        // Called on the worker's thread after each estimate (the proforma of a batch); may set the cell's
        // problems. Must be safe to call from several threads at once.
        std::function<void(const Finished&)> finish;
    };

    // The images and the calls must outlive `run`.
    EstimateMatrix(const QList<MatrixCall>& calls, const std::vector<tariffs::TariffsFileImage>& tariffs,
                   Options options);

    // Runs every cell and returns them call by call, each call's tariffs in order. `progress(done, total)` is
    // called from the workers, one at a time, after each cell. After `cancel`, the cells not yet started
    // are left out (none is half done).
    std::vector<MatrixCell> run(const std::function<void(int done, int total)>& progress = {});
    // Stops the run from any thread: each worker finishes the estimate it is on and starts no other.
    void cancel() { m_cancelled = true; }
    bool cancelled() const { return m_cancelled; }

    int cellCount() const { return int(m_calls.size()) * int(m_tariffs.size()); }
    int workerCount() const;

private:
    class Worker;

    const QList<MatrixCall>& m_calls;
    const std::vector<tariffs::TariffsFileImage>& m_tariffs;
    Options m_options;
    std::atomic<bool> m_cancelled{false};
};

} // namespace tarvex::wizard
