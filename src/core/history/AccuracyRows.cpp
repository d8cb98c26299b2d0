/*
 * Reads the call digests issued within the filter's period into an AccuracyInput for the accuracy
 * report. periodWhere turns the optional from and to days into conditions on issued_at with their
 * bound values, and select builds one statement from them. Each row is then matched against the
 * name filters in C++, open finals and closed calls with no entered final amount are only counted,
 * and every other row's section text becomes an AccuracyCall.
 */
#include "AccuracyRows.h"

#include "CallDigest.h"
#include "HistoryRows.h"

#include "tariffs/VesselTypes.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>

namespace tarvex::history {
namespace {

// The issued proformas' period as SQL conditions on `column` and their values.
QString periodWhere(const AccuracyFilter& filter, const QString& column, QVariantList* values)
{
    // Each condition appends its value in the same order as its "?", so select can bind the list
    // positionally. The values go through HistoryRows::instantText, the same function
    // CallDigest::ofIssued uses to write issued_at, so the text comparison meets the stored form.
    QStringList where;
    if (filter.from) {
        where << column + QStringLiteral(" >= ?");
        *values << HistoryRows::instantText(QDateTime(*filter.from, QTime(0, 0), QTimeZone::utc()));
    }
    // The bound is exclusive at midnight UTC of the day after `to`, so the whole `to` day is
    // included: a `to` of day D keeps issued_at earlier than D+1 at 00:00.
    if (filter.to) {
        where << column + QStringLiteral(" < ?");
        *values << HistoryRows::instantText(QDateTime(filter.to->addDays(1), QTime(0, 0), QTimeZone::utc()));
    }
    // With neither date set the result is empty, and select then adds no WHERE.
    return where.join(QStringLiteral(" AND "));
}

} // namespace

bool AccuracyRows::select(const QSqlDatabase& database, const AccuracyFilter& filter, AccuracyInput* input,
                          QString* error)
{
    *input = {};
    QVariantList values;
    const QString period = periodWhere(filter, QStringLiteral("issued_at"), &values);
    QSqlQuery query(database);
    query.setForwardOnly(true);
    bool ok = query.prepare(
        QStringLiteral(
            "SELECT proforma_id, issued_at, operator_name, vessel, vessel_type, principal, tariffs_path, "
            "quoted_cents, currency, closed, final_sections FROM call_digest") +
        (period.isEmpty() ? QString() : QStringLiteral(" WHERE ") + period) +
        QStringLiteral(" ORDER BY issued_at, proforma_id"));
    // Values are bound only after a successful prepare.
    if (ok) {
        for (const QVariant& value : values)
            query.addBindValue(value);
        ok = query.exec();
    }
    if (!ok) {
        *error = query.lastError().text();
        return false;
    }
    std::vector<CallDigest::Section> sections;
    while (query.next()) {
        const QString vessel = query.value(3).toString();
        const QString vesselType = query.value(4).toString();
        const QString operatorName = query.value(2).toString();
        const QString principal = query.value(5).toString();
        const QString tariffsPath = query.value(6).toString();
        // The name filters run here rather than in SQL, so letter case is folded by
        // AccuracyFilter::matches for every alphabet.
        if (!filter.matches(vessel, vesselType, operatorName, tariffsPath, principal))
            continue;
        // A digest not yet marked closed is an open final D/A: it is counted and left out of the
        // calls.
        if (query.value(9).toInt() == 0) {
            ++input->openFinals;
            continue;
        }
        const qint64 id = query.value(0).toLongLong();
        // The vector is reused across rows; sectionsFromText clears it first, and an empty text
        // reads as no sections.
        if (!CallDigest::sectionsFromText(query.value(10).toString(), &sections)) {
            *error = QStringLiteral("the digest of issued proforma %1 does not read").arg(id);
            return false;
        }
        AccuracyCall call;
        // finalCents sums the sections' final amounts, in which lines without an entered amount
        // count at their proforma amount. A section of 4 lines with 3 entered adds 1 to
        // linesWithoutFinal.
        int entered = 0;
        for (const CallDigest::Section& s : sections) {
            call.sections.push_back({s.slot, s.quotedCents, s.finalCents});
            call.finalCents += s.finalCents;
            call.linesWithoutFinal += s.lines - s.linesWithFinal;
            entered += s.linesWithFinal;
        }
        // Closed but with no line carrying an entered final amount: counted in closedUnentered and
        // kept out of the figures.
        if (entered == 0) {
            ++input->closedUnentered;
            continue;
        }
        call.id = id;
        call.issuedAt = QDateTime::fromString(query.value(1).toString(), Qt::ISODateWithMs).toUTC();
        call.vessel = vessel;
        // Passed through the same withoutTags the filter applies, so grouping by vessel type
        // ignores tags.
        call.vesselType = tariffs::VesselTypes::withoutTags(vesselType);
        call.operatorName = operatorName;
        call.principal = principal;
        call.tariffsPath = tariffsPath;
        call.currency = query.value(8).toString();
        // The quoted amount is the grand total as issued, not the sum of the sections' quoted
        // amounts.
        call.quotedCents = query.value(7).toLongLong();
        input->calls.push_back(std::move(call));
    }
    return true;
}

} // namespace tarvex::history
