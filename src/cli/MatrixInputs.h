#pragma once

#include "CliContext.h"

#include "tariffs/TariffsFileImage.h"
#include "wizard/EstimateMatrix.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace tarvex::cli {

// What the commands that estimate many calls at once share: the calls (--calls FILE|DIR... or --history
// with the history list's filters), the data folder, the number of workers (--jobs) and the tariffs files
// read once, and the progress written on standard error.
class MatrixInputs final
{
public:
    // Adds the options to `parser`; `history` also adds --history and its filters.
    MatrixInputs(QCommandLineParser& parser, bool history);

    // Reads the options after the parse: false after printing why (a usage error).
    bool read(const QString& prefix, CliContext& context);
    // Reads one tariffs file whole; nothing after printing why.
    static std::optional<tariffs::TariffsFileImage> readTariffs(const QString& path, const QString& prefix,
                                                                QTextStream& err);

    const QList<calc::MatrixCall>& calls() const { return m_calls; }
    const QString& dataFolder() const { return m_dataFolder; }
    int jobs() const { return m_jobs; }
    bool callsGiven() const;

    // A progress printer for EstimateMatrix::run: "PREFIX: N of M estimates" each time another tenth (or
    // the last one) is done.
    static std::function<void(int, int)> progressTo(QTextStream& err, const QString& prefix);

private:
    bool readHistory(const QString& prefix, CliContext& context);

    QCommandLineParser& m_parser;
    bool m_history;
    QCommandLineOption m_callsOption;
    QCommandLineOption m_dataOption;
    QCommandLineOption m_jobsOption;
    QCommandLineOption m_historyOption;
    QCommandLineOption m_storeOption;
    QCommandLineOption m_vesselOption;
    QCommandLineOption m_operatorOption;
    QCommandLineOption m_fromOption;
    QCommandLineOption m_toOption;
    QCommandLineOption m_textOption;
    QList<calc::MatrixCall> m_calls;
    QString m_dataFolder;
    int m_jobs = 0;
};

} // namespace tarvex::cli
