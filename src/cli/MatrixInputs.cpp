/*
 * Gathers the inputs shared by commands that estimate many calls at once. The constructor
 * registers the options on a CommandCall, and read(), called after the parse, turns them into the
 * list of calls, the data folder and the worker count. Calls come either from the --calls paths
 * or, when history is enabled, from the issued proformas matching the history filters, listed from
 * the store oldest first. The static helpers build EstimateMatrix options from settings and make a
 * progress printer that reports each tenth of the work.
 */
#include "MatrixInputs.h"

#include "HistoryStoreOption.h"

#include "history/HistoryStore.h"
#include "history/IssuedCall.h"

#include <QFileInfo>

#include <memory>

namespace tarvex::cli {

MatrixInputs::MatrixInputs(CommandCall& call, bool history)
    : m_call(call), m_parser(call.parser()), m_history(history),
      m_callsOption(QStringLiteral("calls"),
                    QStringLiteral("Calls: .vdt, .json, a calls table .tsv, or a folder."),
                    QStringLiteral("FILE|DIR")),
      m_dataOption(QStringLiteral("data-dir"), QStringLiteral("The data folder (profiles, tugs scenarios)."),
                   QStringLiteral("DIR")),
      m_jobsOption(QStringLiteral("jobs"), QStringLiteral("Estimates run at once (default: one a core)."),
                   QStringLiteral("N")),
      m_historyOption(QStringLiteral("history"), QStringLiteral("The calls of the issued proformas.")),
      m_storeOption(HistoryStoreOption::option())
{
    // --calls may carry several paths; read() takes them all back through values().
    call.add(m_callsOption, CommandCall::Repeat::Free);
    call.add(m_dataOption);
    call.add(m_jobsOption);
    if (history) {
        call.add(m_historyOption);
        call.add(m_storeOption);
        // The filter options exist only when history is true, and readHistory dereferences
        // m_filterOptions, so it must run only in that case.
        m_filterOptions.emplace(call.parser());
    }
}

bool MatrixInputs::callsGiven() const
{
    // --history counts only when this instance registered it.
    return m_parser.isSet(m_callsOption) || (m_history && m_parser.isSet(m_historyOption));
}

bool MatrixInputs::read()
{
    m_jobs = m_call.readJobs(m_jobsOption, false);
    // A negative count means readJobs rejected --jobs; the header's contract is that the reason is
    // already printed.
    if (m_jobs < 0)
        return false;
    const std::optional<QString> folder = m_call.readDataFolder(m_dataOption, false);
    if (!folder)
        return false;
    m_dataFolder = *folder;
    const bool fromHistory = m_history && m_parser.isSet(m_historyOption);
    // Exactly one source must be given, so both set or both unset are refused. Without history,
    // fromHistory is always false, so this just requires --calls.
    if (fromHistory == m_parser.isSet(m_callsOption)) {
        m_call.refuse(m_history ? QStringLiteral("give either --calls FILE|DIR... or --history")
                                : QStringLiteral("--calls FILE|DIR... is required"));
        return false;
    }
    if (fromHistory)
        return readHistory();
    // Every path is checked before any is read, so one missing path refuses the whole list.
    for (const QString& path : m_parser.values(m_callsOption)) {
        if (!QFileInfo::exists(path)) {
            m_call.refuse(QStringLiteral("no file or folder ") + path);
            return false;
        }
    }
    m_calls = wizard::MatrixCall::fromPaths(m_parser.values(m_callsOption));
    return true;
}

bool MatrixInputs::readHistory()
{
    history::HistoryFilter filter;
    // The order is set first; the user's filter options then fill in the rest of filter.
    filter.order = history::HistoryFilter::Order::OldestFirst;
    if (QString why; !m_filterOptions->read(m_parser, &filter, &why)) {
        m_call.refuse(why);
        return false;
    }
    history::HistoryStore store;
    QString error;
    // The store is opened relative to m_dataFolder, which read() must set before calling here.
    if (!HistoryStoreOption::open(m_parser, m_dataFolder, store, &error)) {
        m_call.refuse(error);
        return false;
    }
    std::vector<history::IssuedSummary> rows;
    if (const Result<void> listed = store.list(filter, &rows); !listed) {
        m_call.refuse(listed.message());
        return false;
    }
    for (const history::IssuedSummary& row : rows) {
        wizard::MatrixCall call;
        call.name = QStringLiteral("history ") + QString::number(row.id) + QLatin1Char(' ') + row.vessel;
        history::IssuedProforma issued;
        // A proforma that cannot be loaded still becomes a call, carrying its error in unreadable,
        // so one bad row does not stop the listing.
        if (const Result<void> loaded = store.load(row.id, &issued); !loaded)
            call.unreadable = loaded.message();
        else
            call.description = history::IssuedCall::description(issued);
        m_calls << call;
    }
    return true;
}

wizard::EstimateMatrix::Options MatrixInputs::options(const settings::SettingsModel& settings,
                                                      const RegionalSettings& regional,
                                                      const QString& dataFolder, int jobs)
{
    wizard::EstimateMatrix::Options options;
    options.workers = jobs;
    options.settings = wizard::EstimateSettings::fromSettings(settings);
    options.settings.regional = regional;
    options.dataFolder = dataFolder;
    return options;
}

std::function<void(int, int)> MatrixInputs::progressTo(QTextStream& err, const QString& prefix)
{
    // The shared counter keeps the last tenth printed across calls of the copied lambda. It starts
    // at -1, so the first call is always printed.
    auto shown = std::make_shared<int>(-1);
    return [&err, prefix, shown](int done, int total) {
        // With 25 estimates, done 3 gives 30/25 = tenth 1 and is printed, while done 4 gives tenth
        // 1 again and is skipped. A total of zero counts as tenth 10, and done == total is always
        // printed. err is captured by reference and must outlive the returned function.
        const int tenth = total > 0 ? done * 10 / total : 10;
        if (tenth == *shown && done != total)
            return;
        *shown = tenth;
        err << prefix << ": " << done << " of " << total << " estimates\n";
        err.flush();
    };
}

} // namespace tarvex::cli
