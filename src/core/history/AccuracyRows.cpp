#include "AccuracyRows.h"

#include "HistoryRows.h"

#include "tariffs/VesselTypes.h"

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

// An issued proforma of the period as first read.
struct Issued
{
    qint64 id = 0;
    QString issuedAt;
    QString operatorName;
    QString vessel;
    QString tariffsPath;
    qint64 grandTotalCents = 0;
    QString currency;
    bool closed = false;
    std::optional<QString> vesselType; // absent: to be read from the whole estimate
};

} // namespace

bool AccuracyRows::select(const QSqlDatabase& database, HistoryConnection::Driver driver,
                          const AccuracyFilter& filter, bool withVesselType, AccuracyInput* input, QString* error)
{
    *input = {};
    QVariantList values;
    const QString period = periodWhere(filter, QStringLiteral("issued_at"), &values);
    withVesselType = withVesselType || !filter.vesselType.isEmpty();
    QSqlQuery query(database);
    if (!run(query,
             QStringLiteral("SELECT id, issued_at, operator_name, vessel, tariffs_path, grand_total_cents, currency, "
                            "state") +
                 (withVesselType ? QStringLiteral(", ") + estimateTailColumn(driver) : QString()) +
                 QStringLiteral(" FROM issued_proforma") +
                 (period.isEmpty() ? QString() : QStringLiteral(" WHERE ") + period) +
                 QStringLiteral(" ORDER BY issued_at, id"),
             values, error))
        return false;
    std::vector<Issued> issued;
    while (query.next()) {
        Issued row;
        row.id = query.value(0).toLongLong();
        row.issuedAt = query.value(1).toString();
        row.operatorName = query.value(2).toString();
        row.vessel = query.value(3).toString();
        row.tariffsPath = query.value(4).toString();
        row.grandTotalCents = query.value(5).toLongLong();
        row.currency = query.value(6).toString();
        row.closed = query.value(7).toString() == QLatin1String("closed");
        row.vesselType = withVesselType ? vesselTypeAtEnd(query.value(8).toString()) : QString();
        issued.push_back(std::move(row));
    }
    query.finish();
    // Read only once the list is done: PostgreSQL's driver drops a result still being read by another query.
    for (Issued& row : issued) {
        if (!row.vesselType) {
            QString type;
            if (!vesselTypeOfWhole(database, row.id, &type, error))
                return false;
            row.vesselType = type;
        }
    }

    std::vector<AccuracyCall> closed;
    QHash<qint64, std::size_t> indexOf;
    for (const Issued& row : issued) {
        if (!filter.matches(row.vessel, *row.vesselType, row.operatorName, row.tariffsPath))
            continue;
        if (!row.closed) {
            ++input->openFinals;
            continue;
        }
        AccuracyCall call;
        call.id = row.id;
        call.issuedAt = QDateTime::fromString(row.issuedAt, Qt::ISODateWithMs).toUTC();
        call.vessel = row.vessel;
        call.vesselType = tariffs::VesselTypes::withoutTags(*row.vesselType);
        call.operatorName = row.operatorName;
        call.tariffsPath = row.tariffsPath;
        call.currency = row.currency;
        call.quotedCents = row.grandTotalCents;
        indexOf.insert(call.id, closed.size());
        closed.push_back(std::move(call));
    }
    if (closed.empty())
        return true;

    // The final lines summed per final D/A and section by the database, as the variance report sums them:
    // quoted the proforma amounts of all lines, final the entered amounts and, for the lines left without
    // one, their proforma amounts.
    // Every final D/A's lines are read, those of the calls left out skipped here: joining the proformas to
    // keep the closed ones would read each proforma's whole row (past its stored estimate) per line.
    if (!run(query,
             QStringLiteral("SELECT proforma_id, section, SUM(COALESCE(proforma_cents, 0)), "
                            "SUM(COALESCE(final_cents, proforma_cents, 0)), COUNT(*), COUNT(final_cents), "
                            "MIN(position) FROM final_line GROUP BY proforma_id, section "
                            "ORDER BY proforma_id, MIN(position)"),
             {}, error))
        return false;
    std::vector<int> entered(closed.size(), 0);
    while (query.next()) {
        const auto found = indexOf.constFind(query.value(0).toLongLong());
        if (found == indexOf.constEnd())
            continue; // left out by a name filter
        AccuracyCall& call = closed[*found];
        const qint64 sectionFinal = query.value(3).toLongLong();
        call.sections.push_back({query.value(1).toInt(), query.value(2).toLongLong(), sectionFinal});
        call.finalCents += sectionFinal;
        const int lines = query.value(4).toInt();
        const int withFinal = query.value(5).toInt();
        call.linesWithoutFinal += lines - withFinal;
        entered[*found] += withFinal;
    }
    query.finish();

    input->calls.reserve(closed.size());
    for (std::size_t i = 0; i < closed.size(); ++i) {
        if (entered[i] > 0)
            input->calls.push_back(std::move(closed[i]));
        else
            ++input->closedUnentered;
    }
    return true;
}

} // namespace tarvex::history
