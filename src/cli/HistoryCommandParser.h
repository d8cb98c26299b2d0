#pragma once

#include "CliContext.h"
#include "HistoryStoreOption.h"

#include "history/HistoryStore.h"

#include <QCommandLineParser>
#include <QString>

namespace tarvex::cli {

// What the history's actions share: the store options (--history-db, --data-dir), the parse with its
// usage errors, the issued proforma's id and the opening of the store.
class HistoryCommandParser final
{
public:
    HistoryCommandParser(const QString& action, const char* usage, CliContext& context);

    QCommandLineParser& parser() { return m_parser; }
    // For another command on the same store ("principals"): its name in messages, and what the missing
    // positional argument is ("a principal's name is required").
    void setCommand(const QString& command, const QString& missingArgument)
    {
        m_command = command;
        m_missingArgument = missingArgument;
    }
    // Parses; false after the usage error was printed. `--help` prints the usage and sets `helped`.
    // `positionals` is how many positional arguments the action takes (0 or 1, the id).
    // `optional` more positional arguments may follow.
    bool parse(const QStringList& arguments, int positionals, bool* helped, int optional = 0);
    // Prints "tarvex-cli history ACTION: WHY" and the usage; returns ExitUsage.
    int fail(const QString& why) const;
    // Prints "tarvex-cli history ACTION: WHY" alone; returns ExitUsage.
    int refuse(const QString& why) const;
    // The id given as the positional argument (a whole number above 0), else 0 after printing the error.
    qint64 id();
    // Opens the store; prints why not (a usage error: the store named cannot be used, or not written when
    // the action writes).
    bool openStore(history::HistoryStore& store,
                   HistoryStoreOption::Access access = HistoryStoreOption::Access::Read);
    QString dataFolder() const;
    // Refuses an output that is one of the inputs (the SQLite store among them) or may not be written;
    // prints why and returns false.
    bool checkOutput(const QString& path, const QStringList& inputs = {});

private:
    QString m_action;
    QString m_command = QStringLiteral("history");
    QString m_missingArgument = QStringLiteral("the id of an issued proforma is required");
    const char* m_usage;
    CliContext& m_context;
    QCommandLineParser m_parser;
    QCommandLineOption m_dataOption;
};

} // namespace tarvex::cli
