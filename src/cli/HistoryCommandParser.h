#pragma once

#include "CommandCall.h"
#include "HistoryStoreOption.h"

#include "history/HistoryStore.h"
#include "proforma/ExportFormat.h"
#include "proforma/ProformaExporter.h"

#include <QString>

namespace tarvex::cli {

// What the history's actions share: the store options (--history-db, --data-dir), the parse with its
// usage errors, the issued proforma's id and the opening of the store.
class HistoryCommandParser final : public CommandCall
{
public:
    HistoryCommandParser(const QString& action, const char* usage, CliContext& context);

    // For another command on the same store ("principals"): its name in messages, and what the missing
    // positional argument is ("a principal's name is required").
    void setCommand(const QString& command, const QString& missingArgument);
    // Parses; false after the usage error was printed. `--help` prints the usage and sets `helped`.
    // `positionals` is how many positional arguments the action takes (0 or 1, the id).
    // `optional` more positional arguments may follow. Every option is given once at the most.
    bool parse(const QStringList& arguments, int positionals, bool* helped, int optional = 0);
    // The id given as the positional argument (a whole number above 0), else 0 after printing the error.
    qint64 id();
    // Parses the arguments of an action on one issued proforma (its id first): the exit code when the call
    // ends there (--help, a usage error), else nothing with `issuedId` set.
    std::optional<int> parseIssued(const QStringList& arguments, qint64* issuedId);
    // The options of an action that writes a document: --format FORMAT and --out FILE.
    QCommandLineOption formatOption();
    QCommandLineOption outOption();
    // Opens the store; prints why not (a usage error: the store named cannot be used, or not written when
    // the action writes).
    bool openStore(history::HistoryStore& store,
                   HistoryStoreOption::Access access = HistoryStoreOption::Access::Read);
    // Opens the store and loads the issued proforma `id`: the exit code after printing why not.
    std::optional<int> loadIssued(history::HistoryStore& store, qint64 id, history::IssuedProforma* issued,
                                  HistoryStoreOption::Access access = HistoryStoreOption::Access::Read);
    // Writes `sheet` as a document through the export settings of the data folder and the proforma's print
    // options.
    Result<QString> writeDocument(proforma::ExportFormat format, const proforma::Proforma& sheet,
                                  const QString& path) const;
    QString dataFolder() const;
    // The percentage `option` gives, by default the variance threshold of the settings; false after the
    // usage error.
    bool readThreshold(const QCommandLineOption& option, double* threshold);
    // Refuses an output that is one of the inputs (the SQLite store among them) or may not be written;
    // prints why and returns false.
    bool checkOutput(const QString& path, const QStringList& inputs = {});

private:
    QString m_action;
    QString m_missingArgument = QStringLiteral("the id of an issued proforma is required");
    QCommandLineOption m_dataOption;
};

} // namespace tarvex::cli
