/*
 * Keeps principals and their agreed rules in the history store's database, through HistoryStore's
 * connection and transactions as its friend. Reads query the tables directly. Each change (save,
 * rename, remove, import) runs in a write transaction opened by begin, which on PostgreSQL also
 * takes a transaction-scoped advisory lock. Principals are found by a case-folded name key. A
 * change ends in commit, or in fail or rollback. A principal's rules are always rewritten whole:
 * write deletes them and inserts the given list again, numbered from zero.
 */
#include "PrincipalStore.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace tarvex::history {
namespace {

using principals::AgreedRule;
using principals::Principal;

// The name key removes surrounding spaces and folds case, so " Alpha " and "ALPHA" share one key;
// lookups and uniqueness go by it.
QString keyOf(const QString& name)
{
    return name.trimmed().toCaseFolded();
}

// A text to bind: an empty text is kept as one, never as NULL.
QString text(const QString& value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

QString unknownPrincipal(const QString& name)
{
    return QStringLiteral("No principal named \"") + name + QLatin1Char('"');
}

} // namespace

Result<void> PrincipalStore::begin()
{
    // The store's begin opens the transaction; a failure there is passed on unchanged.
    if (Result<void> started = m_store.begin(); !started)
        return started;
    if (m_store.m_driver == HistoryConnection::Driver::Postgres) {
        // One change of the principals at a time, in every office: the next one reads what this one wrote.
        QSqlQuery lock(m_store.database());
        // Only the PostgreSQL driver takes this lock. It lasts until the transaction ends, so
        // another process's begin waits here until this change commits or rolls back.
        if (!lock.exec(QStringLiteral("SELECT pg_advisory_xact_lock(7319002)")))
            return m_store.fail(QStringLiteral("Cannot lock the principals"), lock.lastError().text());
    }
    return {};
}

bool PrincipalStore::readRules(qint64 id, QList<AgreedRule>* rules, QString* error) const
{
    QSqlQuery query(m_store.database());
    // Rules come back in the order write numbered them.
    query.prepare(QStringLiteral("SELECT validity, scope, kind, value, remark FROM principal_rule "
                                 "WHERE principal_id = ? ORDER BY position"));
    query.addBindValue(id);
    if (!query.exec()) {
        *error = query.lastError().text();
        return false;
    }
    // The list is cleared only once the query has run, so a failed query leaves it as it was.
    rules->clear();
    while (query.next()) {
        AgreedRule rule;
        rule.validity = query.value(0).toString();
        rule.scope = query.value(1).toString();
        principals::ruleKindFromName(query.value(2).toString(), &rule.kind);
        rule.value = query.value(3).toString();
        rule.remark = query.value(4).toString();
        rules->append(rule);
    }
    return true;
}

bool PrincipalStore::readAll(std::vector<Principal>* principals, QString* error) const
{
    principals->clear();
    // ids runs in step with principals: index i of one belongs to index i of the other.
    std::vector<qint64> ids;
    {
        QSqlQuery query(m_store.database());
        if (!query.exec(QStringLiteral("SELECT id, name, second_currency, prefunding, terms FROM principal "
                                       "ORDER BY name_key"))) {
            *error = query.lastError().text();
            return false;
        }
        while (query.next()) {
            ids.push_back(query.value(0).toLongLong());
            Principal p;
            p.name = query.value(1).toString();
            p.secondCurrency = query.value(2).toString();
            p.prefunding = query.value(3).toString();
            p.terms = query.value(4).toString();
            principals->push_back(p);
        }
    }
    // The rules are read after the principal query's scope has ended, one rule query per
    // principal. Example: three principals take one principal query and then three rule queries.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (!readRules(ids[i], &(*principals)[i].rules, error))
            return false;
    }
    return true;
}

bool PrincipalStore::idOf(const QString& name, qint64* id, QString* error) const
{
    QSqlQuery query(m_store.database());
    query.prepare(QStringLiteral("SELECT id FROM principal WHERE name_key = ?"));
    query.addBindValue(keyOf(name));
    if (!query.exec()) {
        *error = query.lastError().text();
        return false;
    }
    *id = query.next() ? query.value(0).toLongLong() : 0;
    return true;
}

bool PrincipalStore::write(const Principal& principal, qint64 id, QString* error)
{
    QSqlQuery query(m_store.database());
    const auto failed = [&] {
        *error = query.lastError().text();
        return false;
    };
    // id 0 inserts a new row; any other id updates that row in place, keeping its id and so the
    // key its rules hang on.
    if (id == 0) {
        QString statement =
            QStringLiteral("INSERT INTO principal (name, name_key, second_currency, prefunding, "
                           "terms) VALUES (?, ?, ?, ?, ?)");
        // PostgreSQL hands back the new id from the INSERT itself; otherwise it is taken from
        // lastInsertId below.
        if (m_store.m_driver == HistoryConnection::Driver::Postgres)
            statement += QStringLiteral(" RETURNING id");
        query.prepare(statement);
    } else {
        query.prepare(QStringLiteral("UPDATE principal SET name = ?, name_key = ?, second_currency = ?, "
                                     "prefunding = ?, terms = ? WHERE id = ?"));
    }
    // Both statements bind the trimmed name, its key and the three texts in the same order; the
    // UPDATE binds the id last, for its WHERE.
    query.addBindValue(principal.name.trimmed());
    query.addBindValue(keyOf(principal.name));
    query.addBindValue(text(principal.secondCurrency));
    query.addBindValue(text(principal.prefunding));
    query.addBindValue(text(principal.terms));
    if (id != 0)
        query.addBindValue(id);
    if (!query.exec())
        return failed();
    // From here id is the row's id, whether it was inserted or updated.
    if (id == 0) {
        id = m_store.m_driver == HistoryConnection::Driver::Postgres && query.next()
                 ? query.value(0).toLongLong()
                 : query.lastInsertId().toLongLong();
    }
    // Deleting the old rules and inserting the given ones makes the stored list equal
    // principal.rules, with positions 0, 1, 2 in list order.
    query.prepare(QStringLiteral("DELETE FROM principal_rule WHERE principal_id = ?"));
    query.addBindValue(id);
    if (!query.exec())
        return failed();
    int position = 0;
    for (const AgreedRule& rule : principal.rules) {
        query.prepare(
            QStringLiteral("INSERT INTO principal_rule (principal_id, position, validity, scope, kind, "
                           "value, remark) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        query.addBindValue(id);
        query.addBindValue(position++);
        query.addBindValue(text(rule.validity));
        query.addBindValue(text(rule.scope));
        query.addBindValue(principals::ruleKindName(rule.kind));
        query.addBindValue(text(rule.value));
        query.addBindValue(text(rule.remark));
        if (!query.exec())
            return failed();
    }
    return true;
}

bool PrincipalStore::erase(qint64 id, QString* error)
{
    QSqlQuery query(m_store.database());
    // The rules go first: SQLite only cascades with its foreign keys switched on.
    query.prepare(QStringLiteral("DELETE FROM principal_rule WHERE principal_id = ?"));
    query.addBindValue(id);
    // Both deletes share one query object, so the error read below is that of whichever delete
    // failed.
    if (query.exec()) {
        query.prepare(QStringLiteral("DELETE FROM principal WHERE id = ?"));
        query.addBindValue(id);
        if (query.exec())
            return true;
    }
    *error = query.lastError().text();
    return false;
}

Result<void> PrincipalStore::list(std::vector<Principal>* principals) const
{
    principals->clear();
    // A store that is not open is refused before any query.
    if (!m_store.isOpen())
        return Result<void>::failure(QStringLiteral("The history is not open"));
    QString error;
    if (!readAll(principals, &error))
        return Result<void>::failure(QStringLiteral("Cannot read the principals: ") + error);
    return {};
}

Result<void> PrincipalStore::find(const QString& name, std::optional<Principal>* found) const
{
    found->reset();
    if (!m_store.isOpen())
        return Result<void>::failure(QStringLiteral("The history is not open"));
    QString error;
    qint64 id = 0;
    if (!idOf(name, &id, &error))
        return Result<void>::failure(QStringLiteral("Cannot read the principals: ") + error);
    // No principal of that name is not an error: found stays empty and the result succeeds.
    if (id == 0)
        return {};
    QSqlQuery query(m_store.database());
    query.prepare(
        QStringLiteral("SELECT name, second_currency, prefunding, terms FROM principal WHERE id = ?"));
    query.addBindValue(id);
    // The row was just found by idOf; if it cannot be read now, that is reported as a read
    // failure.
    if (!query.exec() || !query.next())
        return Result<void>::failure(QStringLiteral("Cannot read the principals: ") +
                                     query.lastError().text());
    Principal p;
    p.name = query.value(0).toString();
    p.secondCurrency = query.value(1).toString();
    p.prefunding = query.value(2).toString();
    p.terms = query.value(3).toString();
    if (!readRules(id, &p.rules, &error))
        return Result<void>::failure(QStringLiteral("Cannot read the principals: ") + error);
    *found = p;
    return {};
}

Result<void> PrincipalStore::load(const QString& name, Principal* principal) const
{
    std::optional<Principal> found;
    if (Result<void> read = find(name, &found); !read)
        return read;
    // load turns find's empty answer into the "No principal named" error.
    if (!found)
        return Result<void>::failure(unknownPrincipal(name));
    *principal = *found;
    return {};
}

Result<void> PrincipalStore::save(const Principal& principal, const QString& previousName)
{
    // A name that is empty after trimming is refused before any transaction starts.
    if (principal.name.trimmed().isEmpty())
        return Result<void>::failure(QStringLiteral("A principal needs a name"));
    if (Result<void> started = begin(); !started)
        return started;
    QString error;
    qint64 id = 0;
    qint64 taken = 0;
    // previousName names the row to change, and an empty one means a new principal; taken is
    // whichever row already holds the new name's key.
    if ((!previousName.isEmpty() && !idOf(previousName, &id, &error)) ||
        !idOf(principal.name, &taken, &error))
        return m_store.fail(QStringLiteral("Cannot save the principal"), error);
    // Changing a principal that no longer exists is refused, after rolling the transaction back.
    if (!previousName.isEmpty() && id == 0) {
        m_store.rollback();
        return Result<void>::failure(unknownPrincipal(previousName));
    }
    // Example: saving "Alpha" over previousName "Beta" while Alpha is another row gives taken ≠ id
    // and is refused. Saving "ALPHA" over "Alpha" finds taken == id and goes ahead, so a change of
    // letter case alone is allowed.
    if (taken != 0 && taken != id) {
        m_store.rollback();
        return Result<void>::failure(QStringLiteral("A principal named \"") + principal.name.trimmed() +
                                     QStringLiteral("\" exists already"));
    }
    // The test hook runs inside the transaction, after the lookups and before the first write.
    m_store.runHook();
    if (!write(principal, id, &error))
        return m_store.fail(QStringLiteral("Cannot save the principal"), error);
    return m_store.commit();
}

Result<void> PrincipalStore::rename(const QString& from, const QString& to)
{
    Principal principal;
    if (Result<void> loaded = load(from, &principal); !loaded)
        return loaded;
    // save is given from as previousName, so it checks both the old and the new name again inside
    // its own transaction.
    principal.name = to.trimmed();
    return save(principal, from);
}

Result<void> PrincipalStore::remove(const QString& name)
{
    if (Result<void> started = begin(); !started)
        return started;
    QString error;
    qint64 id = 0;
    if (!idOf(name, &id, &error))
        return m_store.fail(QStringLiteral("Cannot delete the principal"), error);
    // An unknown name rolls the transaction back and is reported by name.
    if (id == 0) {
        m_store.rollback();
        return Result<void>::failure(unknownPrincipal(name));
    }
    if (!erase(id, &error))
        return m_store.fail(QStringLiteral("Cannot delete the principal"), error);
    return m_store.commit();
}

Result<void> PrincipalStore::import(const std::vector<principals::ImportedPrincipal>& imported,
                                    bool replaceAll)
{
    if (Result<void> started = begin(); !started)
        return started;
    QString error;
    std::vector<Principal> stored;
    // The stored principals are read inside the transaction, after begin's lock, so on PostgreSQL
    // the merge sees what the last change committed.
    if (!readAll(&stored, &error))
        return m_store.fail(QStringLiteral("Cannot import the principals"), error);
    // replaceAll deletes every stored principal and its rules, found again by name, then merges
    // into an empty list, so each imported principal is written as new.
    if (replaceAll) {
        for (const Principal& p : stored) {
            qint64 id = 0;
            if (!idOf(p.name, &id, &error) || !erase(id, &error))
                return m_store.fail(QStringLiteral("Cannot import the principals"), error);
        }
        stored.clear();
    }
    m_store.runHook();
    for (const principals::ImportedPrincipal& in : imported) {
        const auto known = std::find_if(stored.begin(), stored.end(), [&in](const Principal& p) {
            return principals::sameName(p.name, in.principal.name);
        });
        Principal merged = known != stored.end() ? *known : Principal{};
        // A principal not yet stored is taken from the import whole.
        if (known == stored.end()) {
            merged = in.principal;
        } else {
            // For a known principal, only the fields the import says it carries replace the stored
            // ones; the others keep their values.
            if (in.hasSecondCurrency)
                merged.secondCurrency = in.principal.secondCurrency;
            if (in.hasPrefunding)
                merged.prefunding = in.principal.prefunding;
            if (in.hasTerms)
                merged.terms = in.principal.terms;
            // Rules merge on scope, letter case ignored, together with an exact validity. Example:
            // an imported "PILOT" rule with the same validity replaces a stored "pilot" rule,
            // while a different validity appends a second rule.
            for (const AgreedRule& rule : in.principal.rules) {
                const auto same =
                    std::find_if(merged.rules.begin(), merged.rules.end(), [&rule](const AgreedRule& r) {
                        return r.scope.compare(rule.scope, Qt::CaseInsensitive) == 0 &&
                               r.validity == rule.validity;
                    });
                if (same != merged.rules.end())
                    *same = rule;
                else
                    merged.rules.append(rule);
            }
        }
        qint64 id = 0;
        // The row is looked up by name again, so a known principal is updated and a new one
        // inserted. An earlier entry of this import with the same name already has a row, so the
        // later entry overwrites it.
        if (!idOf(merged.name, &id, &error) || !write(merged, id, &error))
            return m_store.fail(QStringLiteral("Cannot import the principals"), error);
    }
    // Nothing is committed until every imported principal is written; a failure on the way returns
    // before this commit.
    return m_store.commit();
}

} // namespace tarvex::history
