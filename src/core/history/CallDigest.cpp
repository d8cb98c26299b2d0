/*
 * Builds and writes the `call_digest` row of each issued proforma. ofIssued gives the row as a
 * proforma is recorded, with no sections; close later sums the proforma's final lines per section
 * with sectionsOf and stores them as the text of sectionsText, which AccuracyRows reads back
 * through sectionsFromText. fillMissing writes digests for proformas that have none, taking vessel
 * type and principal from their stored estimate JSON. Every write binds texts through notNull
 * because the columns do not accept NULL.
 */
#include "CallDigest.h"

#include "HistoryRows.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace tarvex::history {
namespace {

// A missing key gives a null string, which notNull turns into an empty text when inserted.
QString vesselTypeOf(const QJsonObject& estimate)
{
    return estimate.value(QStringLiteral("vesselType")).toString();
}

QString principalOf(const QJsonObject& estimate)
{
    // No "principal" object, or one without "name", gives a null string.
    return estimate.value(QStringLiteral("principal")).toObject().value(QStringLiteral("name")).toString();
}

// A text never bound as NULL: the columns are NOT NULL, and a null QString binds as NULL.
QString notNull(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// Always false, so callers can write `return query.exec() || failed(query, error)`.
bool failed(const QSqlQuery& query, QString* error)
{
    *error = query.lastError().text();
    return false;
}

} // namespace

CallDigest CallDigest::ofIssued(const IssuedProforma& issued)
{
    CallDigest digest;
    digest.issuedAt = HistoryRows::instantText(issued.issuedAt);
    digest.operatorName = issued.operatorName;
    digest.vessel = issued.vessel;
    digest.vesselType = vesselTypeOf(issued.estimate);
    digest.principal = principalOf(issued.estimate);
    digest.tariffsPath = issued.tariffsPath;
    digest.quotedCents = issued.grandTotalCents;
    digest.currency = issued.currency;
    // Only the Closed state marks the digest closed.
    digest.closed = issued.state == IssuedProforma::State::Closed;
    return digest;
}

std::vector<CallDigest::Section> CallDigest::sectionsOf(const std::vector<FinalLine>& lines)
{
    std::vector<Section> sections;
    // Sections are found by a linear search, so they keep the order of each slot's first line.
    for (const FinalLine& line : lines) {
        auto found = std::find_if(sections.begin(), sections.end(),
                                  [&line](const Section& s) { return s.slot == line.section; });
        if (found == sections.end()) {
            sections.push_back({line.section, 0, 0, 0, 0});
            found = sections.end() - 1;
        }
        // A line without a proforma amount adds 0 to quoted; a line without a final amount adds
        // its proforma amount to final and so no variance. Proforma 100.00 without final: quoted
        // 10000, final 10000; no proforma, final 50.00: quoted 0, final 5000.
        const qint64 quoted = line.proformaCents.value_or(0);
        found->quotedCents += quoted;
        found->finalCents += line.finalCents.value_or(quoted);
        ++found->lines;
        // Only lines with an entered final amount count here; AccuracyRows skips a call whose
        // count is 0 in every section.
        if (line.finalCents)
            ++found->linesWithFinal;
    }
    return sections;
}

QString CallDigest::sectionsText(const std::vector<Section>& sections)
{
    QStringList parts;
    // One section reads like "3 120000 118550 4 3": slot, quoted, final, lines, lines with final.
    for (const Section& s : sections)
        parts << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(s.slot)
                     .arg(s.quotedCents)
                     .arg(s.finalCents)
                     .arg(s.lines)
                     .arg(s.linesWithFinal);
    // No sections give an empty text, which sectionsFromText reads back as no sections.
    return parts.join(QLatin1Char(';'));
}

bool CallDigest::sectionsFromText(const QString& text, std::vector<Section>* sections)
{
    sections->clear();
    // An empty text is valid and means no sections.
    if (text.isEmpty())
        return true;
    for (const QStringView part : QStringView(text).split(QLatin1Char(';'))) {
        const QList<QStringView> fields = part.split(QLatin1Char(' '));
        // A part without exactly five fields fails, including the empty part that a leading,
        // trailing or doubled ";" produces.
        if (fields.size() != 5)
            return false;
        bool ok[5] = {};
        Section s;
        s.slot = fields[0].toInt(&ok[0]);
        s.quotedCents = fields[1].toLongLong(&ok[1]);
        s.finalCents = fields[2].toLongLong(&ok[2]);
        s.lines = fields[3].toInt(&ok[3]);
        s.linesWithFinal = fields[4].toInt(&ok[4]);
        // A field that is not an integer fails; sections read before it stay in the vector.
        if (!(ok[0] && ok[1] && ok[2] && ok[3] && ok[4]))
            return false;
        sections->push_back(s);
    }
    return true;
}

bool CallDigests::insert(const QSqlDatabase& database, qint64 id, const CallDigest& digest, QString* error)
{
    QSqlQuery query(database);
    query.prepare(QStringLiteral(
        "INSERT INTO call_digest (proforma_id, issued_at, operator_name, vessel, vessel_type, principal, "
        "tariffs_path, quoted_cents, currency, closed, final_sections) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?)"));
    // The binding order follows the column list of the INSERT.
    query.addBindValue(id);
    query.addBindValue(digest.issuedAt);
    for (const QString* text :
         {&digest.operatorName, &digest.vessel, &digest.vesselType, &digest.principal, &digest.tariffsPath})
        query.addBindValue(notNull(*text));
    query.addBindValue(digest.quotedCents);
    query.addBindValue(notNull(digest.currency));
    query.addBindValue(digest.closed ? 1 : 0);
    query.addBindValue(notNull(CallDigest::sectionsText(digest.sections)));
    return query.exec() || failed(query, error);
}

bool CallDigests::close(const QSqlDatabase& database, qint64 id, QString* error)
{
    QSqlQuery query(database);
    std::vector<FinalLine> lines;
    // selectFinalLines runs on this query object, so on failure its last error becomes `error`.
    if (!HistoryRows::selectFinalLines(query, id, &lines))
        return failed(query, error);
    query.prepare(
        QStringLiteral("UPDATE call_digest SET closed = 1, final_sections = ? WHERE proforma_id = ?"));
    // The sections are recomputed from every final line, replacing any stored before.
    query.addBindValue(notNull(CallDigest::sectionsText(CallDigest::sectionsOf(lines))));
    query.addBindValue(id);
    // An id with no digest row makes the UPDATE change nothing, and it still succeeds.
    return query.exec() || failed(query, error);
}

bool CallDigests::fillMissing(const QSqlDatabase& database, QString* error)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    // NOT EXISTS keeps only proformas without a digest, so running this again inserts no
    // duplicates.
    if (!query.exec(QStringLiteral(
            "SELECT id, issued_at, operator_name, vessel, tariffs_path, grand_total_cents, currency, state, "
            "estimate_json FROM issued_proforma p WHERE NOT EXISTS "
            "(SELECT 1 FROM call_digest d WHERE d.proforma_id = p.id) ORDER BY id")))
        return failed(query, error);
    std::vector<std::pair<qint64, CallDigest>> digests;
    while (query.next()) {
        CallDigest digest;
        digest.issuedAt = query.value(1).toString();
        digest.operatorName = query.value(2).toString();
        digest.vessel = query.value(3).toString();
        digest.tariffsPath = query.value(4).toString();
        digest.quotedCents = query.value(5).toLongLong();
        digest.currency = query.value(6).toString();
        digest.closed = query.value(7).toString() == QLatin1String("closed");
        // An estimate that does not parse gives an empty object, so vessel type and principal come
        // out empty.
        const QJsonObject estimate = QJsonDocument::fromJson(query.value(8).toString().toUtf8()).object();
        digest.vesselType = vesselTypeOf(estimate);
        digest.principal = principalOf(estimate);
        digests.emplace_back(query.value(0).toLongLong(), std::move(digest));
    }
    // The result is released before the same query object is reused for the final lines.
    query.finish();
    // Written once the list is read: PostgreSQL's driver drops a result still being read by another query.
    for (auto& [id, digest] : digests) {
        // Only a closed proforma gets sections; an open one is inserted without, as ofIssued
        // gives.
        if (digest.closed) {
            std::vector<FinalLine> lines;
            if (!HistoryRows::selectFinalLines(query, id, &lines))
                return failed(query, error);
            digest.sections = CallDigest::sectionsOf(lines);
        }
        if (!insert(database, id, digest, error))
            return false;
    }
    return true;
}

} // namespace tarvex::history
