#include "MatrixInputs.h"

#include "CliFiles.h"
#include "HistoryStoreOption.h"

#include "common/DataFolder.h"
#include "history/HistoryStore.h"
#include "history/IssuedCall.h"

#include <QFileInfo>

#include <memory>

namespace tarvex::cli {

MatrixInputs::MatrixInputs(QCommandLineParser& parser, bool history)
    : m_parser(parser),
      m_history(history),
      m_callsOption(QStringLiteral("calls"), QStringLiteral("Calls: .vdt, .json, a calls table .tsv, or a folder."),
                    QStringLiteral("FILE|DIR")),
      m_dataOption(QStringLiteral("data-dir"), QStringLiteral("The data folder (profiles, tugs scenarios)."),
                   QStringLiteral("DIR")),
      m_jobsOption(QStringLiteral("jobs"), QStringLiteral("Estimates run at once (default: one a core)."),
                   QStringLiteral("N")),
      m_historyOption(QStringLiteral("history"), QStringLiteral("The calls of the issued proformas.")),
      m_storeOption(HistoryStoreOption::option()),
      m_vesselOption(QStringLiteral("vessel"), QStringLiteral("Vessel contains."), QStringLiteral("TEXT")),
      m_operatorOption(QStringLiteral("operator"), QStringLiteral("Operator."), QStringLiteral("NAME")),
      m_fromOption(QStringLiteral("from"), QStringLiteral("Issued on or after."), QStringLiteral("DATE")),
      m_toOption(QStringLiteral("to"), QStringLiteral("Issued on or before."), QStringLiteral("DATE")),
      m_textOption(QStringLiteral("text"), QStringLiteral("Text anywhere."), QStringLiteral("TEXT"))
{
    parser.addOptions({m_callsOption, m_dataOption, m_jobsOption});
    if (history)
        parser.addOptions({m_historyOption, m_storeOption, m_vesselOption, m_operatorOption, m_fromOption,
                           m_toOption, m_textOption});
}

bool MatrixInputs::callsGiven() const
{
    return m_parser.isSet(m_callsOption) || (m_history && m_parser.isSet(m_historyOption));
}

bool MatrixInputs::read(const QString& prefix, CliContext& context)
{
    if (m_parser.isSet(m_jobsOption)) {
        bool ok = false;
        m_jobs = m_parser.value(m_jobsOption).toInt(&ok);
        if (!ok || m_jobs < 1 || m_jobs > 256) {
            context.err << prefix << ": --jobs: a whole number from 1 to 256 expected\n";
            return false;
        }
    }
    if (m_parser.isSet(m_dataOption)) {
        m_dataFolder = QFileInfo(m_parser.value(m_dataOption)).absoluteFilePath();
        if (!QFileInfo(m_dataFolder).isDir()) {
            context.err << prefix << ": no folder " << m_parser.value(m_dataOption) << '\n';
            return false;
        }
    } else {
        m_dataFolder = DataFolder::path();
    }
    const bool fromHistory = m_history && m_parser.isSet(m_historyOption);
    if (fromHistory == m_parser.isSet(m_callsOption)) {
        context.err << prefix
                    << (m_history ? ": give either --calls FILE|DIR... or --history\n" : ": --calls FILE|DIR... is required\n");
        return false;
    }
    if (fromHistory)
        return readHistory(prefix, context);
    for (const QString& path : m_parser.values(m_callsOption)) {
        if (!QFileInfo::exists(path)) {
            context.err << prefix << ": no file or folder " << path << '\n';
            return false;
        }
    }
    m_calls = calc::MatrixCall::fromPaths(m_parser.values(m_callsOption));
    return true;
}

bool MatrixInputs::readHistory(const QString& prefix, CliContext& context)
{
    history::HistoryFilter filter;
    filter.vessel = m_parser.value(m_vesselOption);
    filter.operatorName = m_parser.value(m_operatorOption);
    filter.text = m_parser.value(m_textOption);
    filter.order = history::HistoryFilter::Order::OldestFirst;
    for (const auto& [option, date] : {std::pair{&m_fromOption, &filter.from}, std::pair{&m_toOption, &filter.to}}) {
        if (!m_parser.isSet(*option))
            continue;
        const QDate day = QDate::fromString(m_parser.value(*option), Qt::ISODate);
        if (!day.isValid() || day.toString(Qt::ISODate) != m_parser.value(*option)) {
            context.err << prefix << ": expected a date YYYY-MM-DD, got " << m_parser.value(*option) << '\n';
            return false;
        }
        *date = day;
    }
    history::HistoryStore store;
    QString error;
    if (!HistoryStoreOption::open(m_parser, m_dataFolder, store, &error)) {
        context.err << prefix << ": " << error << '\n';
        return false;
    }
    std::vector<history::IssuedSummary> rows;
    if (const history::HistoryResult listed = store.list(filter, &rows); !listed) {
        context.err << prefix << ": " << listed.error << '\n';
        return false;
    }
    for (const history::IssuedSummary& row : rows) {
        calc::MatrixCall call;
        call.name = QStringLiteral("history ") + QString::number(row.id) + QLatin1Char(' ') + row.vessel;
        history::IssuedProforma issued;
        if (const history::HistoryResult loaded = store.load(row.id, &issued); !loaded)
            call.unreadable = loaded.error;
        else
            call.description = history::IssuedCall::description(issued);
        m_calls << call;
    }
    return true;
}

std::optional<tariffs::TariffsFileImage> MatrixInputs::readTariffs(const QString& path, const QString& prefix,
                                                                   QTextStream& err)
{
    QString error;
    QStringList problems;
    auto image = tariffs::TariffsFileImage::read(path, &error, &problems);
    if (!image) {
        if (problems.isEmpty())
            err << prefix << ": " << error << '\n';
        else
            CliFiles::reportDamage(err, prefix, path, QStringLiteral("tariffs file"), problems);
    }
    return image;
}

std::function<void(int, int)> MatrixInputs::progressTo(QTextStream& err, const QString& prefix)
{
    auto shown = std::make_shared<int>(-1);
    return [&err, prefix, shown](int done, int total) {
        const int tenth = total > 0 ? done * 10 / total : 10;
        if (tenth == *shown && done != total)
            return;
        *shown = tenth;
        err << prefix << ": " << done << " of " << total << " estimates\n";
        err.flush();
    };
}

} // namespace tarvex::cli
