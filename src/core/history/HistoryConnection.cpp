/*
 * Describes where the history store lives, either an SQLite file or a PostgreSQL server, and
 * converts that description to and from three forms: QSettings under the "History/" group, a
 * command-line text, and a display string. For PostgreSQL, the password comes from the
 * TARVEX_PG_PASSWORD environment variable first, then from a password file. That file is refused
 * when another user owns it or when group or others may read or write it. The variance threshold
 * of the accuracy report is kept in the same settings group.
 */
#include "HistoryConnection.h"

#include "common/InputFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>
#include <QUrlQuery>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace tarvex::history {
namespace {

QString key(const char* name)
{
    // For example, key("Port") gives "History/Port".
    return QStringLiteral("History/") + QLatin1String(name);
}

// Whoever is not the owner may read it: group or others.
bool readableByOthers(const QFileInfo& file)
{
    return file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

// Whoever is not the owner may write it, and so put a password of their choosing in.
bool writableByOthers(const QFileInfo& file)
{
    return file.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther);
}

bool ownedByAnotherUser(const QFileInfo& file)
{
#ifdef Q_OS_UNIX
    // Compares the file's owner with the effective user ID. A file that does not exist passes this
    // check and is left for the read to report.
    return file.exists() && file.ownerId() != ::geteuid();
#else
    Q_UNUSED(file);
    return false;
#endif
}

// The address with the password part of its user information left out ("user:secret@host" becomes
// "user@host"), for messages. The user information ends at the last "@", so a password holding "@" is
// left out whole.
QString withoutPassword(const QString& text)
{
    const qsizetype scheme = text.indexOf(QLatin1String("://"));
    const qsizetype at = text.lastIndexOf(QLatin1Char('@'));
    if (scheme < 0 || at < scheme)
        return text;
    const qsizetype start = scheme + 3;
    const qsizetype colon = text.indexOf(QLatin1Char(':'), start);
    // A colon that comes only after the last "@", as in "host:5432", is a port, not a password, so
    // the text stays as it is.
    if (colon < 0 || colon > at)
        return text;
    return text.left(colon) + text.mid(at);
}

} // namespace

HistoryConnection HistoryConnection::sqlite(const QString& file)
{
    HistoryConnection connection;
    connection.sqliteFile = file;
    return connection;
}

HistoryConnection HistoryConnection::fromSettings(const QSettings& settings, const QString& dataFolder)
{
    HistoryConnection c;
    // Only "postgresql", in any letter case, selects PostgreSQL; a missing or any other value
    // falls back to SQLite.
    c.driver = settings.value(key("Driver")).toString().toLower() == QLatin1String("postgresql")
                   ? Driver::Postgres
                   : Driver::Sqlite;
    c.sqliteFile = settings.value(key("SqliteFile")).toString();
    if (c.sqliteFile.isEmpty())
        c.sqliteFile = QDir(dataFolder).filePath(QStringLiteral("history.sqlite"));
    c.host = settings.value(key("Host")).toString();
    c.port = settings.value(key("Port"), 5432).toInt();
    c.database = settings.value(key("Database")).toString();
    c.user = settings.value(key("User")).toString();
    c.passwordFile = settings.value(key("PasswordFile")).toString();
    return c;
}

void HistoryConnection::save(QSettings& settings) const
{
    // Every field is written whichever driver is chosen, so switching drivers keeps the other
    // driver's details.
    settings.setValue(key("Driver"),
                      driver == Driver::Postgres ? QStringLiteral("postgresql") : QStringLiteral("sqlite"));
    settings.setValue(key("SqliteFile"), sqliteFile);
    settings.setValue(key("Host"), host);
    settings.setValue(key("Port"), port);
    settings.setValue(key("Database"), database);
    settings.setValue(key("User"), user);
    settings.setValue(key("PasswordFile"), passwordFile);
}

bool HistoryConnection::parse(const QString& text, HistoryConnection* connection, QString* error)
{
    if (!text.startsWith(QLatin1String("postgresql://")) && !text.startsWith(QLatin1String("postgres://"))) {
        if (text.trimmed().isEmpty()) {
            *error = QStringLiteral("no history store named");
            return false;
        }
        *connection = sqlite(text);
        return true;
    }
    const QUrl url(text, QUrl::StrictMode);
    // A path shorter than two characters ("" or "/") names no database.
    if (!url.isValid() || url.path().size() < 2) {
        *error =
            QStringLiteral("expected postgresql://USER@HOST:PORT/DATABASE, got ") + withoutPassword(text);
        return false;
    }
    // A password inside the address is refused outright rather than being used or stripped.
    if (!url.password().isEmpty()) {
        *error = QStringLiteral("a password is not taken on the command line: use TARVEX_PG_PASSWORD or a "
                                "password file");
        return false;
    }
    HistoryConnection c;
    c.driver = Driver::Postgres;
    c.user = url.userName();
    // "?host=/run/postgresql" names the folder of a Unix socket, as libpq reads it.
    const QString socketFolder = QUrlQuery(url).queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded);
    c.host = socketFolder.isEmpty() ? url.host() : socketFolder;
    c.port = url.port(5432);
    // Drops the leading "/" of the URL path, so "/tarvex" names the database "tarvex".
    c.database = url.path().mid(1);
    *connection = c;
    return true;
}

QString HistoryConnection::describe() const
{
    if (driver == Driver::Sqlite)
        return sqliteFile;
    // For example, "user@host:5432/db"; no password is ever part of the text.
    return user + QLatin1Char('@') + host + QLatin1Char(':') + QString::number(port) + QLatin1Char('/') +
           database;
}

bool HistoryConnection::password(QString* password, QString* error) const
{
    // Cleared first, so that a successful return with no password found leaves it empty.
    password->clear();
    const QByteArray fromEnvironment = qgetenv("TARVEX_PG_PASSWORD");
    // The environment variable wins even when a password file is configured.
    if (!fromEnvironment.isEmpty()) {
        *password = QString::fromUtf8(fromEnvironment);
        return true;
    }
    // No password file configured means success with an empty password, and the connection is
    // tried without one.
    if (passwordFile.isEmpty())
        return true;
    const QFileInfo file(passwordFile);
    if (ownedByAnotherUser(file)) {
        *error = QStringLiteral("The password file \"") + passwordFile +
                 QStringLiteral("\" belongs to another user; use a file of your own");
        return false;
    }
    if (readableByOthers(file) || writableByOthers(file)) {
        *error = QStringLiteral("The password file \"") + passwordFile +
                 (readableByOthers(file) ? QStringLiteral("\" may be read by others than its owner")
                                         : QStringLiteral("\" may be written by others than its owner")) +
                 QStringLiteral("; allow its owner only (chmod 600)");
        return false;
    }
    // Only reached once ownership and permissions pass. The password is the file's first line with
    // any carriage return removed.
    const auto data = InputFile::read(passwordFile, 4096, QStringLiteral("a password file"), error);
    if (!data)
        return false;
    *password = QString::fromUtf8(*data).section(QLatin1Char('\n'), 0, 0).remove(QLatin1Char('\r'));
    return true;
}

double HistorySettings::varianceThreshold(const QSettings& settings)
{
    bool ok = false;
    const double value = settings.value(key("VarianceThreshold"), 10.0).toDouble(&ok);
    // A value that is not a number, or one below zero, falls back to the default of 10 %.
    return ok && value >= 0 ? value : 10.0;
}

void HistorySettings::setVarianceThreshold(QSettings& settings, double percent)
{
    settings.setValue(key("VarianceThreshold"), percent);
}

} // namespace tarvex::history
