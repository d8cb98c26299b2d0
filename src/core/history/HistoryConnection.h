#pragma once

#include <QString>

class QSettings;

namespace tarvex::history {

// Where the history lives: an SQLite file (the default, "history.sqlite" in the data folder) or a
// PostgreSQL database shared by the offices of an agency.
//
// Stored in the program's settings below "History": "Driver" ("sqlite" or "postgresql"), "SqliteFile",
// "Host", "Port", "Database", "User", "PasswordFile". The password itself is never stored there: it comes
// from the environment variable TARVEX_PG_PASSWORD, else from the first line of "PasswordFile" (which
// must be readable by its owner only), else libpq finds it itself (PGPASSFILE, ~/.pgpass).
struct HistoryConnection
{
    enum class Driver { Sqlite, Postgres };

    Driver driver = Driver::Sqlite;
    QString sqliteFile;
    QString host; // a host name, or the folder of a Unix socket
    int port = 5432;
    QString database;
    QString user;
    QString passwordFile;

    static HistoryConnection sqlite(const QString& file);
    // The settings' connection; an SQLite file left empty is `dataFolder`/history.sqlite.
    static HistoryConnection fromSettings(const QSettings& settings, const QString& dataFolder);
    void save(QSettings& settings) const;

    // A PostgreSQL URI-like text "postgresql://user@host:port/database" (with "?host=/folder" for a Unix
    // socket; a password in it is refused) or an SQLite file path; the
    // command line's --history-db takes either. False, with `error`, for a text that is neither.
    static bool parse(const QString& text, HistoryConnection* connection, QString* error);
    // For messages: the file, or "user@host:port/database"; never a password.
    QString describe() const;

    // The password for PostgreSQL (see above); empty when libpq is to find it. False, with `error`, when
    // the password file cannot be read, belongs to another user, or may be read or written by others than
    // its owner.
    bool password(QString* password, QString* error) const;
};

// The history's own settings.
class HistorySettings final
{
public:
    // Lines whose final amount differs from the proforma's by more than this percentage are marked in the
    // variance report: "History/VarianceThreshold", default 10.
    static double varianceThreshold(const QSettings& settings);
    static void setVarianceThreshold(QSettings& settings, double percent);
};

} // namespace tarvex::history
