#pragma once

#include "history/HistoryStore.h"

#include <QCommandLineOption>
#include <QString>

class QCommandLineParser;

namespace tarvex::cli {

// The history store a command works on: `--history-db FILE|postgresql://USER@HOST:PORT/DATABASE`, else
// the one the settings name (by default history.sqlite in the data folder).
class HistoryStoreOption final
{
public:
    static QCommandLineOption option();
    // The store named; false, with `error`, for a --history-db text that names none.
    static bool connection(const QCommandLineParser& parser, const QString& dataFolder,
                           history::HistoryConnection* connection, QString* error);
    enum class Access { Read, Write };
    // Opens the store (for writing: checked that this user may write it, before any work); false, with
    // `error` naming the store and the driver's reason, when it cannot be used so.
    static bool open(const QCommandLineParser& parser, const QString& dataFolder,
                     history::HistoryStore& store, QString* error, Access access = Access::Read);
};

} // namespace tarvex::cli
