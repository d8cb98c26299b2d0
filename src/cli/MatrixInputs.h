#pragma once

#include "CommandCall.h"
#include "HistoryFilterOptions.h"

#include "tariffs/TariffsFileImage.h"
#include "wizard/EstimateMatrix.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace tarvex::settings {
class SettingsModel;
}

namespace tarvex::cli {

// What the commands that estimate many calls at once share: the calls (--calls FILE|DIR... or --history
// with the history list's filters), the data folder, the number of workers (--jobs) and the tariffs files
// read once, and the progress written on standard error.
class MatrixInputs final
{
public:
    // Adds the options to `call`; `history` also adds --history and its filters.
    MatrixInputs(CommandCall& call, bool history);

    // Reads the options after the parse: false after printing why (a usage error).
    bool read();

    const QList<wizard::MatrixCall>& calls() const { return m_calls; }
    const QString& dataFolder() const { return m_dataFolder; }
    int jobs() const { return m_jobs; }
    bool callsGiven() const;

    // The options of a matrix of estimates run with `settings` and `regional` in `dataFolder`, `jobs` at
    // once (0: one a core).
    static wizard::EstimateMatrix::Options options(const settings::SettingsModel& settings,
                                                   const RegionalSettings& regional,
                                                   const QString& dataFolder, int jobs);
    // The options for the calls read, in the command's regional settings.
    wizard::EstimateMatrix::Options options(const settings::SettingsModel& settings) const
    {
        return options(settings, m_call.context().regional, m_dataFolder, m_jobs);
    }

    // A progress printer for EstimateMatrix::run: "PREFIX: N of M estimates" each time another tenth (or
    // the last one) is done.
    static std::function<void(int, int)> progressTo(QTextStream& err, const QString& prefix);

private:
    bool readHistory();

    CommandCall& m_call;
    const QCommandLineParser& m_parser;
    bool m_history;
    QCommandLineOption m_callsOption;
    QCommandLineOption m_dataOption;
    QCommandLineOption m_jobsOption;
    QCommandLineOption m_historyOption;
    QCommandLineOption m_storeOption;
    std::optional<HistoryFilterOptions> m_filterOptions;
    QList<wizard::MatrixCall> m_calls;
    QString m_dataFolder;
    int m_jobs = 0;
};

} // namespace tarvex::cli
