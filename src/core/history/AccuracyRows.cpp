#include "AccuracyRows.h"

#include "HistoryRows.h"

#include <QHash>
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

// The estimate's vessel type, read by the database from the stored JSON rather than parsing every estimate
// here.
QString vesselTypeColumn(HistoryConnection::Driver driver)
{
    return driver == HistoryConnection::Driver::Sqlite ? QStringLiteral("json_extract(estimate_json, '$.vesselType')")
                                                       : QStringLiteral("(estimate_json::json ->> 'vesselType')");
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
                 vesselTypeColumn(driver) + QStringLiteral(" FROM issued_proforma") +
                 (period.isEmpty() ? QString() : QStringLiteral(" WHERE ") + period) +
                 QStringLiteral(" ORDER BY issued_at, id"),
             values, error))
        return false;
    std::vector<Closed> closed;
    QHash<qint64, std::size_t> indexOf;
    while (query.next()) {
        const QString vessel = query.value(3).toString();
        const QString vesselType = query.value(8).toString();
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
