/*
 * Converts between the history tables' rows and the store's values. Each function prepares one
 * statement, binds its parameters in column order and reads the result columns back by position,
 * so the SQL column lists and the value indexes must change together. Instants are stored as
 * fixed-width UTC text from instantText and read back by instantFromText. States and methods are
 * stored as names, and absent cents or second currencies as SQL NULL. selectList sends only the
 * date bounds and the order to the database, then applies the case-folded name and text filters to
 * each fetched row before counting it toward the limit.
 */
#include "HistoryRows.h"

#include "common/Money.h"

#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimeZone>

namespace tarvex::history {
namespace {

// The thirteen columns selectList reads as indexes 0 to 12; issued_text is appended as index 13
// only when a text filter is given, so a new column must go before the point where that index is
// read or shift it.
const char* const summaryColumns = "id, issued_at, operator_name, agency, vessel, call_period, profile_name, "
                                   "grand_total_cents, currency, method, state, second_currency, second_rate";

// The second currency of a record: none when the record has none, or when its rate is not one (a store
// written by hand), since nothing could be converted at it.
std::optional<proforma::SecondCurrency> storedSecondCurrency(const QVariant& code, const QVariant& rate)
{
    // A NULL code means the record has no second currency, and the rate column is then not looked
    // at.
    if (code.isNull())
        return std::nullopt;
    const std::optional<Rate> read = Rate::read(rate.toString());
    if (!read)
        return std::nullopt;
    return proforma::SecondCurrency(code.toString(), *read);
}

// Only `text` is folded here; `folded` must already be case-folded, so callers fold the filter
// once rather than once per field.
bool containsFolded(const QString& text, const QString& folded)
{
    return text.toCaseFolded().contains(folded);
}

// The vessel, operator and text filters on one row, letter case ignored in every alphabet.
bool matchesFolded(const HistoryFilter& filter, const IssuedSummary& row, const QString& issuedText)
{
    // The vessel matches on a substring but the operator only on the whole name: a filter of "bal"
    // keeps vessel "Baltic Star" but would not keep an operator named "Baltic Ops".
    if (!filter.vessel.isEmpty() && !containsFolded(row.vessel, filter.vessel.toCaseFolded()))
        return false;
    if (!filter.operatorName.isEmpty() &&
        row.operatorName.toCaseFolded() != filter.operatorName.toCaseFolded())
        return false;
    // The free text keeps the row when it occurs in any one of the six fields, issued text
    // included; issuedText is empty when no text filter was given, which is harmless since this
    // point is then never reached.
    if (filter.text.isEmpty())
        return true;
    const QString text = filter.text.toCaseFolded();
    for (const QString* field :
         {&row.vessel, &row.operatorName, &row.agency, &row.profileName, &row.callPeriod, &issuedText}) {
        if (containsFolded(*field, text))
            return true;
    }
    return false;
}

// Every order ends on id, so rows with equal keys come back in the same order on each call; the
// grand total sorts largest first, and NewestFirst or any order not listed falls through to the
// clause after the switch.
QString orderClause(HistoryFilter::Order order)
{
    switch (order) {
    case HistoryFilter::Order::OldestFirst:
        return QStringLiteral(" ORDER BY issued_at ASC, id ASC");
    case HistoryFilter::Order::Vessel:
        return QStringLiteral(" ORDER BY vessel ASC, issued_at DESC, id DESC");
    case HistoryFilter::Order::Operator:
        return QStringLiteral(" ORDER BY operator_name ASC, issued_at DESC, id DESC");
    case HistoryFilter::Order::GrandTotal:
        return QStringLiteral(" ORDER BY grand_total_cents DESC, id DESC");
    case HistoryFilter::Order::NewestFirst:
        break;
    }
    return QStringLiteral(" ORDER BY issued_at DESC, id DESC");
}

QDateTime instantFromText(const QString& text)
{
    QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    return at.toUTC();
}

// Any text other than "closed", an empty one included, reads as open, which is the column's
// default since version 2.
IssuedProforma::State stateFromText(const QString& text)
{
    return text == QLatin1String("closed") ? IssuedProforma::State::Closed : IssuedProforma::State::Open;
}

IssueMethod methodFromText(const QString& text)
{
    // Cli is the result whenever issueMethodFromName leaves `method` as it was.
    IssueMethod method = IssueMethod::Cli;
    issueMethodFromName(text, &method);
    return method;
}

// An absent amount binds as a typed LongLong null, which goes to the nullable BIGINT column as SQL
// NULL; a present amount binds its value, zero included.
QVariant optionalCents(const std::optional<qint64>& cents)
{
    return cents ? QVariant(*cents) : QVariant(QMetaType(QMetaType::LongLong));
}

// A text for a NOT NULL column: a null QString would be bound as SQL NULL.
QString notNull(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// The inverse of optionalCents: SQL NULL reads back as no amount, so an unset line stays distinct
// from a line of zero cents.
std::optional<qint64> centsValue(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    return value.toLongLong();
}

} // namespace

// HistoryStore::load compares an error with this exact text to report NotFound, so selectIssued
// must report a missing id with it unchanged.
QString HistoryRows::unknown(qint64 id)
{
    return QStringLiteral("No issued proforma ") + QString::number(id);
}

QString HistoryRows::instantText(const QDateTime& at)
{
    // Converting to UTC first gives every stored instant the same width and a trailing Z, so
    // comparing texts in WHERE and ORDER BY follows time order: 08:30 at UTC+2 is stored as 06:30
    // with Z.
    return at.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

bool HistoryRows::insertIssued(QSqlDatabase& database, HistoryConnection::Driver driver,
                               const IssuedProforma& issued, qint64* id, QString* error)
{
    QSqlQuery query(database);
    QString statement = QStringLiteral(
        "INSERT INTO issued_proforma (issued_at, operator_name, agency, vessel, call_period, profile_name, "
        "profile_path, tariffs_path, tariffs_sha256, estimate_json, issued_text, grand_total_cents, "
        "currency, "
        "method, second_currency, second_rate, state) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?)");
    // PostgreSQL returns the new id as a result row through RETURNING id; with SQLite it is read
    // from the driver's lastInsertId instead.
    const bool returning = driver == HistoryConnection::Driver::Postgres;
    if (returning)
        statement += QStringLiteral(" RETURNING id");
    query.prepare(statement);
    // The bindings follow the statement's column list one to one; a new column needs its binding
    // at the same position.
    query.addBindValue(instantText(issued.issuedAt));
    query.addBindValue(notNull(issued.operatorName));
    query.addBindValue(notNull(issued.agency));
    query.addBindValue(notNull(issued.vessel));
    query.addBindValue(notNull(issued.callPeriod));
    query.addBindValue(notNull(issued.profileName));
    query.addBindValue(notNull(issued.profilePath));
    query.addBindValue(notNull(issued.tariffsPath));
    // The hash must already be set and its tariffs_copy row written, since the column references
    // tariffs_copy; HistoryStore::record does both first.
    query.addBindValue(issued.tariffsSha256);
    query.addBindValue(QString::fromUtf8(QJsonDocument(issued.estimate).toJson(QJsonDocument::Compact)));
    query.addBindValue(notNull(issued.issuedText));
    query.addBindValue(issued.grandTotalCents);
    query.addBindValue(notNull(issued.currency));
    query.addBindValue(issueMethodName(issued.method));
    // A typed null string, so both second-currency columns get SQL NULL when there is none;
    // storedSecondCurrency then reads the NULL code back as none.
    const QVariant noText{QMetaType(QMetaType::QString)};
    query.addBindValue(issued.secondCurrency ? QVariant(issued.secondCurrency->code()) : noText);
    query.addBindValue(issued.secondCurrency ? QVariant(issued.secondCurrency->rateText()) : noText);
    query.addBindValue(issued.state == IssuedProforma::State::Closed ? QStringLiteral("closed")
                                                                     : QStringLiteral("open"));
    // With RETURNING, a successful exec that yields no row still counts as a failure, since there
    // would be no id to report.
    const bool ok = query.exec() && (!returning || query.next());
    if (ok)
        *id = returning ? query.value(0).toLongLong() : query.lastInsertId().toLongLong();
    if (!ok)
        *error = query.lastError().text();
    return ok;
}

bool HistoryRows::selectList(QSqlQuery& query, const HistoryFilter& filter, std::vector<IssuedSummary>* rows)
{
    // Only the dates go to the database. The names and texts are matched row by row below: the databases
    // fold letter case in A to Z only (SQLite always, PostgreSQL under a C or ASCII database).
    QStringList where;
    QVariantList values;
    if (filter.from) {
        where << QStringLiteral("issued_at >= ?");
        // `from` includes its whole day, from midnight UTC onward.
        values << instantText(QDateTime(*filter.from, QTime(0, 0), QTimeZone::utc()));
    }
    if (filter.to) {
        where << QStringLiteral("issued_at < ?");
        // `to` includes its whole day: the bound is midnight UTC of the following day, compared
        // with <, so a proforma issued at 23:59 UTC on the `to` day is listed.
        values << instantText(QDateTime(filter.to->addDays(1), QTime(0, 0), QTimeZone::utc()));
    }
    const bool withText = !filter.text.isEmpty();
    QString statement = QStringLiteral("SELECT ") + QLatin1String(summaryColumns) +
                        (withText ? QStringLiteral(", issued_text") : QString()) +
                        QStringLiteral(" FROM issued_proforma");
    if (!where.isEmpty())
        statement += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    statement += orderClause(filter.order);
    // Rows are read once, front to back, so a forward-only query spares the driver from keeping
    // them for going back.
    query.setForwardOnly(true);
    if (!query.prepare(statement))
        return false;
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        return false;
    // Because names and texts are filtered here, the limit counts only rows that pass; the loop
    // stops once `limit` rows are kept, and a limit of 0 or less keeps every match.
    while (query.next()) {
        IssuedSummary row;
        row.id = query.value(0).toLongLong();
        row.issuedAt = instantFromText(query.value(1).toString());
        row.operatorName = query.value(2).toString();
        row.agency = query.value(3).toString();
        row.vessel = query.value(4).toString();
        row.callPeriod = query.value(5).toString();
        row.profileName = query.value(6).toString();
        row.grandTotalCents = query.value(7).toLongLong();
        row.currency = query.value(8).toString();
        row.method = methodFromText(query.value(9).toString());
        row.state = stateFromText(query.value(10).toString());
        row.secondCurrency = storedSecondCurrency(query.value(11), query.value(12));
        if (!matchesFolded(filter, row, withText ? query.value(13).toString() : QString()))
            continue;
        rows->push_back(row);
        if (filter.limit > 0 && rows->size() >= size_t(filter.limit))
            break;
    }
    return true;
}

bool HistoryRows::selectIssued(QSqlQuery& query, qint64 id, IssuedProforma* issued, QString* error)
{
    // The inner JOIN brings along the tariffs bytes that are kept once per SHA-256 in
    // tariffs_copy; only a proforma whose copy row exists is found.
    query.prepare(QStringLiteral(
        "SELECT p.id, p.issued_at, p.operator_name, p.agency, p.vessel, p.call_period, p.profile_name, "
        "p.profile_path, p.tariffs_path, p.tariffs_sha256, c.bytes, p.estimate_json, p.issued_text, "
        "p.grand_total_cents, p.currency, p.method, p.second_currency, p.second_rate, p.state "
        "FROM issued_proforma p JOIN tariffs_copy c ON c.sha256 = p.tariffs_sha256 WHERE p.id = ?"));
    query.addBindValue(id);
    if (!query.exec()) {
        *error = QStringLiteral("Cannot read the history: ") + query.lastError().text();
        return false;
    }
    if (!query.next()) {
        *error = unknown(id);
        return false;
    }
    IssuedProforma p;
    p.id = query.value(0).toLongLong();
    p.issuedAt = instantFromText(query.value(1).toString());
    p.operatorName = query.value(2).toString();
    p.agency = query.value(3).toString();
    p.vessel = query.value(4).toString();
    p.callPeriod = query.value(5).toString();
    p.profileName = query.value(6).toString();
    p.profilePath = query.value(7).toString();
    p.tariffsPath = query.value(8).toString();
    p.tariffsSha256 = query.value(9).toString();
    p.tariffsCopy = query.value(10).toByteArray();
    // A text that is not a JSON object yields an empty estimate object rather than an error.
    p.estimate = QJsonDocument::fromJson(query.value(11).toString().toUtf8()).object();
    p.issuedText = query.value(12).toString();
    p.grandTotalCents = query.value(13).toLongLong();
    p.currency = query.value(14).toString();
    p.method = methodFromText(query.value(15).toString());
    p.secondCurrency = storedSecondCurrency(query.value(16), query.value(17));
    p.state = stateFromText(query.value(18).toString());
    *issued = p;
    return true;
}

bool HistoryRows::selectState(QSqlQuery& query, qint64 id, QString* state, bool lock)
{
    // FOR UPDATE is appended only when `lock` is set; lockOpenFinal asks for it on PostgreSQL
    // only.
    query.prepare(QStringLiteral("SELECT state FROM issued_proforma WHERE id = ?") +
                  (lock ? QStringLiteral(" FOR UPDATE") : QString()));
    query.addBindValue(id);
    // An unknown id gives a successful exec with no row, so false comes back with an empty driver
    // error, which lockOpenFinal reads as NotFound.
    if (!query.exec() || !query.next())
        return false;
    *state = query.value(0).toString();
    return true;
}

bool HistoryRows::selectFinalLines(QSqlQuery& query, qint64 id, std::vector<FinalLine>* lines)
{
    // The vector is cleared first, so it ends up holding only the lines of `id`, in their stored
    // position order.
    lines->clear();
    query.prepare(
        QStringLiteral("SELECT code, section, description, proforma_cents, final_cents, remark, added "
                       "FROM final_line WHERE proforma_id = ? ORDER BY position"));
    query.addBindValue(id);
    if (!query.exec())
        return false;
    while (query.next()) {
        FinalLine line;
        line.code = query.value(0).toString();
        line.section = query.value(1).toInt();
        line.description = query.value(2).toString();
        line.proformaCents = centsValue(query.value(3));
        line.finalCents = centsValue(query.value(4));
        line.remark = query.value(5).toString();
        // `added` is stored as the integer 0 or 1; any non-zero value reads as true.
        line.added = query.value(6).toInt() != 0;
        lines->push_back(line);
    }
    return true;
}

bool HistoryRows::insertFinalLines(QSqlQuery& query, qint64 id, const std::vector<FinalLine>& lines)
{
    query.prepare(
        QStringLiteral("INSERT INTO final_line (proforma_id, position, code, section, description, "
                       "proforma_cents, final_cents, remark, added) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Positions are numbered from 0 in vector order, which keeps the (proforma_id, position) key
    // unique and lets selectFinalLines restore the order. The old lines of `id` must be gone
    // first, as updateFinal ensures. An empty list inserts nothing and returns true.
    int position = 0;
    for (const FinalLine& line : lines) {
        query.addBindValue(id);
        query.addBindValue(position++);
        query.addBindValue(notNull(line.code));
        query.addBindValue(line.section);
        query.addBindValue(notNull(line.description));
        query.addBindValue(optionalCents(line.proformaCents));
        query.addBindValue(optionalCents(line.finalCents));
        query.addBindValue(notNull(line.remark));
        query.addBindValue(line.added ? 1 : 0);
        if (!query.exec())
            return false;
    }
    return true;
}

} // namespace tarvex::history
