#include "AccuracyRows.h"

#include "HistoryRows.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>

namespace tarvex::history {
namespace {

// The issued proformas' period as SQL conditions on `column` and their values.
QString periodWhere(const AccuracyFilter& filter, const QString& column, QVariantList* values)
{
    QStringList where;
    if (filter.from) {
        where << column + QStringLiteral(" >= ?");
        *values << HistoryRows::instantText(QDateTime(*filter.from, QTime(0, 0), QTimeZone::utc()));
    }
    if (filter.to) {
        where << column + QStringLiteral(" < ?");
        *values << HistoryRows::instantText(QDateTime(filter.to->addDays(1), QTime(0, 0), QTimeZone::utc()));
    }
    return where.join(QStringLiteral(" AND "));
}

// How much of the end of the stored estimate is read for its vessel type.
constexpr int TailLength = 512;

// The end of the stored estimate. The estimate is stored as compact JSON with its keys in order, so its
// last member is "vesselType": reading the tail spares parsing every estimate whole.
QString estimateTailColumn(HistoryConnection::Driver driver)
{
    return driver == HistoryConnection::Driver::Sqlite
               ? QStringLiteral("substr(estimate_json, -%1)").arg(TailLength)
               : QStringLiteral("right(estimate_json, %1)").arg(TailLength);
}

// The vessel type when the estimate's text ends with its top-level "vesselType" member: `"vesselType":"..."`
// followed by the closing brace of the whole document (nothing nested can end there). Nothing otherwise.
std::optional<QString> vesselTypeAtEnd(const QString& tail)
{
    static const QString key = QStringLiteral("\"vesselType\":");
    if (!tail.endsWith(QLatin1Char('}')))
        return std::nullopt;
    for (qsizetype at = tail.lastIndexOf(key); at >= 0; at = at > 0 ? tail.lastIndexOf(key, at - 1) : -1) {
        const qsizetype start = at + key.size();
        if (start >= tail.size() || tail.at(start) != QLatin1Char('"'))
            continue;
        // The string literal: up to the first quote not escaped.
        qsizetype end = start + 1;
        while (end < tail.size() && tail.at(end) != QLatin1Char('"'))
            end += tail.at(end) == QLatin1Char('\\') ? 2 : 1;
        if (end != tail.size() - 2)
            continue;
        const QJsonArray value = QJsonDocument::fromJson(
            QByteArray("[") + QStringView(tail).mid(start, end - start + 1).toUtf8() + QByteArray("]")).array();
        if (value.size() == 1 && value.at(0).isString())
            return value.at(0).toString();
    }
    return std::nullopt;
}

// The vessel type of an estimate whose tail did not give it: the whole estimate read and parsed.
bool vesselTypeOfWhole(const QSqlDatabase& database, qint64 id, QString* vesselType, QString* error)
{
    QSqlQuery query(database);
    query.prepare(QStringLiteral("SELECT estimate_json FROM issued_proforma WHERE id = ?"));
    query.addBindValue(id);
    if (!query.exec()) {
        *error = query.lastError().text();
        return false;
    }
    if (query.next())
        *vesselType = QJsonDocument::fromJson(query.value(0).toString().toUtf8())
                          .object()
                          .value(QStringLiteral("vesselType"))
                          .toString();
    return true;
}

bool run(QSqlQuery& query, const QString& statement, const QVariantList& values, QString* error)
{
    query.setForwardOnly(true);
    bool ok = query.prepare(statement);
    if (ok) {
        for (const QVariant& value : values)
            query.addBindValue(value);
        ok = query.exec();
    }
    if (!ok)
        *error = query.lastError().text();
    return ok;
}

struct Closed
{
    IssuedProforma issued;
    QString vesselType;
    std::vector<FinalLine> lines;
};

} // namespace

bool AccuracyRows::select(const QSqlDatabase& database, HistoryConnection::Driver driver,
                          const AccuracyFilter& filter, AccuracyInput* input, QString* error)
{
    *input = {};
    QVariantList values;
    const QString period = periodWhere(filter, QStringLiteral("issued_at"), &values);
    QSqlQuery query(database);
    if (!run(query,
             QStringLiteral("SELECT id, issued_at, operator_name, vessel, tariffs_path, grand_total_cents, currency, "
                            "state, ") +
                 estimateTailColumn(driver) + QStringLiteral(" FROM issued_proforma") +
                 (period.isEmpty() ? QString() : QStringLiteral(" WHERE ") + period) +
                 QStringLiteral(" ORDER BY issued_at, id"),
             values, error))
        return false;
    std::vector<Closed> closed;
    QHash<qint64, std::size_t> indexOf;
    while (query.next()) {
        const QString vessel = query.value(3).toString();
        QString vesselType;
        if (const std::optional<QString> atEnd = vesselTypeAtEnd(query.value(8).toString()))
            vesselType = *atEnd;
        else if (!vesselTypeOfWhole(database, query.value(0).toLongLong(), &vesselType, error))
            return false;
        const QString operatorName = query.value(2).toString();
        const QString tariffsPath = query.value(4).toString();
        if (!filter.matches(vessel, vesselType, operatorName, tariffsPath))
            continue;
        if (query.value(7).toString() != QLatin1String("closed")) {
            ++input->openFinals;
            continue;
        }
        Closed call;
        call.issued.id = query.value(0).toLongLong();
        call.issued.issuedAt = QDateTime::fromString(query.value(1).toString(), Qt::ISODateWithMs).toUTC();
        call.issued.operatorName = operatorName;
        call.issued.vessel = vessel;
        call.issued.tariffsPath = tariffsPath;
        call.issued.grandTotalCents = query.value(5).toLongLong();
        call.issued.currency = query.value(6).toString();
        call.issued.state = IssuedProforma::State::Closed;
        call.vesselType = vesselType;
        indexOf.insert(call.issued.id, closed.size());
        closed.push_back(std::move(call));
    }
    query.finish();
    if (closed.empty())
        return true;

    values.clear();
    const QString linePeriod = periodWhere(filter, QStringLiteral("p.issued_at"), &values);
    if (!run(query,
             QStringLiteral("SELECT l.proforma_id, l.section, l.proforma_cents, l.final_cents, l.added "
                            "FROM final_line l JOIN issued_proforma p ON p.id = l.proforma_id "
                            "WHERE p.state = 'closed'") +
                 (linePeriod.isEmpty() ? QString() : QStringLiteral(" AND ") + linePeriod) +
                 QStringLiteral(" ORDER BY l.proforma_id, l.position"),
             values, error))
        return false;
    while (query.next()) {
        const auto found = indexOf.constFind(query.value(0).toLongLong());
        if (found == indexOf.constEnd())
            continue; // left out by a name filter
        FinalLine line;
        line.section = query.value(1).toInt();
        if (!query.value(2).isNull())
            line.proformaCents = query.value(2).toLongLong();
        if (!query.value(3).isNull())
            line.finalCents = query.value(3).toLongLong();
        line.added = query.value(4).toInt() != 0;
        closed[*found].lines.push_back(line);
    }
    query.finish();

    input->calls.reserve(closed.size());
    for (const Closed& call : closed) {
        if (std::optional<AccuracyCall> counted = AccuracyCall::of(call.issued, call.vesselType, call.lines))
            input->calls.push_back(std::move(*counted));
        else
            ++input->closedUnentered;
    }
    return true;
}

} // namespace tarvex::history
