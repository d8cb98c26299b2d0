/*
 * Defines the history's schema as numbered migrations, each a list of SQL statements in one
 * driver's dialect, and applies them in order. version reads the number stored in schema_version.
 * migrate runs the statements of every later version, fills the call digests at version 4, and
 * writes the new number after each step, all inside the caller's transaction, so a rollback after
 * any failure leaves the store as it was. Migrations only add tables and columns. A store already
 * past a version never runs that version again, so changing a shipped version reaches no existing
 * store.
 */
#include "HistorySchema.h"

#include "CallDigest.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace tarvex::history {
namespace {

using Driver = HistoryConnection::Driver;

QStringList version1(Driver driver)
{
    // The two dialects differ only in the auto-numbered key and the byte column type. The version
    // row starts at 0, and migrate raises it to 1 in the same loop that ran these statements.
    const QString key = driver == Driver::Sqlite ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")
                                                 : QStringLiteral("BIGSERIAL PRIMARY KEY");
    const QString blob = driver == Driver::Sqlite ? QStringLiteral("BLOB") : QStringLiteral("BYTEA");
    return {
        QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL)"),
        QStringLiteral("INSERT INTO schema_version (version) VALUES (0)"),
        QStringLiteral("CREATE TABLE tariffs_copy (sha256 TEXT PRIMARY KEY, bytes ") + blob +
            QStringLiteral(" NOT NULL)"),
        QStringLiteral("CREATE TABLE issued_proforma (id ") + key +
            QStringLiteral(
                ", issued_at TEXT NOT NULL, operator_name TEXT NOT NULL, agency TEXT NOT NULL, "
                "vessel TEXT NOT NULL, call_period TEXT NOT NULL, profile_name TEXT NOT NULL, "
                "profile_path TEXT NOT NULL, tariffs_path TEXT NOT NULL, "
                "tariffs_sha256 TEXT NOT NULL REFERENCES tariffs_copy (sha256), "
                "estimate_json TEXT NOT NULL, issued_text TEXT NOT NULL, "
                "grand_total_cents BIGINT NOT NULL, currency TEXT NOT NULL, method TEXT NOT NULL)"),
        QStringLiteral("CREATE INDEX issued_proforma_issued_at ON issued_proforma (issued_at)"),
        QStringLiteral("CREATE INDEX issued_proforma_vessel ON issued_proforma (vessel)"),
    };
}

// The state column defaults to 'open', so rows written under version 1 become open proformas.
// final_line is keyed by proforma and position, matching insertFinalLines' numbering from 0.
QStringList version2(Driver)
{
    return {
        QStringLiteral("ALTER TABLE issued_proforma ADD COLUMN second_currency TEXT"),
        QStringLiteral("ALTER TABLE issued_proforma ADD COLUMN second_rate TEXT"),
        QStringLiteral("ALTER TABLE issued_proforma ADD COLUMN state TEXT NOT NULL DEFAULT 'open'"),
        QStringLiteral(
            "CREATE TABLE final_line (proforma_id BIGINT NOT NULL REFERENCES issued_proforma (id), "
            "position INTEGER NOT NULL, code TEXT NOT NULL, section INTEGER NOT NULL, "
            "description TEXT NOT NULL, proforma_cents BIGINT, final_cents BIGINT, "
            "remark TEXT NOT NULL, added INTEGER NOT NULL, PRIMARY KEY (proforma_id, position))"),
    };
}

// The principals of the agency and their agreed rules. `name_key` is the name in case-folded form: a name
// is unique whatever its letter case.
QStringList version3(Driver driver)
{
    const QString key = driver == Driver::Sqlite ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")
                                                 : QStringLiteral("BIGSERIAL PRIMARY KEY");
    // Deleting a principal deletes its rules through ON DELETE CASCADE; on SQLite this holds only
    // because HistoryStore::open switches foreign keys on for each connection.
    return {
        QStringLiteral("CREATE TABLE principal (id ") + key +
            QStringLiteral(
                ", name TEXT NOT NULL, name_key TEXT NOT NULL UNIQUE, second_currency TEXT NOT NULL, "
                "prefunding TEXT NOT NULL, terms TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE principal_rule (principal_id BIGINT NOT NULL REFERENCES principal (id) "
                       "ON DELETE CASCADE, position INTEGER NOT NULL, validity TEXT NOT NULL, "
                       "scope TEXT NOT NULL, kind TEXT NOT NULL, value TEXT NOT NULL, remark TEXT NOT NULL, "
                       "PRIMARY KEY (principal_id, position))"),
    };
}

// What the accuracy reads of each issued proforma, in a narrow row (see CallDigest); the rows of the
// proformas already stored are written from their estimates by CallDigests::fillMissing.
QStringList version4(Driver)
{
    return {
        QStringLiteral(
            "CREATE TABLE call_digest (proforma_id BIGINT PRIMARY KEY REFERENCES issued_proforma (id), "
            "issued_at TEXT NOT NULL, operator_name TEXT NOT NULL, vessel TEXT NOT NULL, "
            "vessel_type TEXT NOT NULL, principal TEXT NOT NULL, tariffs_path TEXT NOT NULL, "
            "quoted_cents BIGINT NOT NULL, currency TEXT NOT NULL, closed INTEGER NOT NULL, "
            "final_sections TEXT NOT NULL)"),
        QStringLiteral("CREATE INDEX call_digest_issued_at ON call_digest (issued_at)"),
    };
}

} // namespace

// A version outside 1 to Latest gives an empty list.
QStringList HistorySchema::migration(int version, Driver driver)
{
    switch (version) {
    case 1:
        return version1(driver);
    case 2:
        return version2(driver);
    case 3:
        return version3(driver);
    case 4:
        return version4(driver);
    default:
        return {};
    }
}

int HistorySchema::version(const QSqlDatabase& database, QString* error)
{
    // A store with no schema_version table is treated as new: 0 makes migrate run every version
    // from 1.
    if (!database.tables().contains(QStringLiteral("schema_version")))
        return 0;
    QSqlQuery query(database);
    // A version table without a row is reported as an error rather than read as 0.
    if (!query.exec(QStringLiteral("SELECT version FROM schema_version")) || !query.next()) {
        *error = QStringLiteral("Cannot read the history's version: ") + query.lastError().text();
        return -1;
    }
    return query.value(0).toInt();
}

bool HistorySchema::migrate(QSqlDatabase& database, Driver driver, int from, QString* error)
{
    // A store written by a later program is refused before any statement runs, so this program
    // never alters a schema it does not know.
    if (from > Latest) {
        *error = QStringLiteral("The history is of version %1; this program knows versions up to %2")
                     .arg(from)
                     .arg(Latest);
        return false;
    }
    // Steps run from `from` + 1 upward: a store at version 2 gets version 3, then version 4.
    for (int version = from + 1; version <= Latest; ++version) {
        QSqlQuery query(database);
        for (const QString& statement : migration(version, driver)) {
            if (!query.exec(statement)) {
                *error = QStringLiteral("Cannot bring the history to version %1: ").arg(version) +
                         query.lastError().text();
                return false;
            }
        }
        // The digests are filled once version 4's table exists and before the number becomes 4, so
        // a failed fill leaves the number at 3 once the caller rolls back.
        if (version == 4 && !CallDigests::fillMissing(database, error)) {
            *error = QStringLiteral("Cannot bring the history to version %1: ").arg(version) + *error;
            return false;
        }
        // The number is written after each version rather than once at the end; the caller's
        // single transaction still commits or drops all steps together.
        query.prepare(QStringLiteral("UPDATE schema_version SET version = ?"));
        query.addBindValue(version);
        if (!query.exec()) {
            *error = QStringLiteral("Cannot bring the history to version %1: ").arg(version) +
                     query.lastError().text();
            return false;
        }
    }
    return true;
}

} // namespace tarvex::history
