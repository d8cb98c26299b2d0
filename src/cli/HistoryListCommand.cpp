/*
 * Runs "history list", which takes no positional argument. It registers --json, the filter options
 * and --sort on the shared parser and builds a HistoryFilter from them. It then opens the store
 * with read access and prints every summary row, either as one indented JSON array or as one
 * fixed-width text line per proforma. The helpers below map a --sort name to an order and format a
 * single row both ways.
 */
#include "HistoryListCommand.h"

#include "HistoryCommandParser.h"
#include "HistoryFilterOptions.h"

#include "common/Money.h"
#include "history/HistoryRows.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tarvex::cli {
namespace {

using history::HistoryFilter;
using history::IssuedSummary;

const char* const usage =
    "Usage: tarvex-cli history list [--json] [--vessel TEXT] [--operator NAME] [--from YYYY-MM-DD]\n"
    "                               [--to YYYY-MM-DD] [--text TEXT] [--sort "
    "newest|oldest|vessel|operator|total]\n"
    "                               [--history-db STORE] [--data-dir DIR]\n"
    "STORE: an SQLite file or postgresql://USER@HOST:PORT/DATABASE (password: TARVEX_PG_PASSWORD).\n";

// The lookup is exact and case-sensitive: "total" gives GrandTotal, while "Total" returns false
// and leaves *order untouched.
bool orderFromName(const QString& name, HistoryFilter::Order* order)
{
    const std::pair<const char*, HistoryFilter::Order> names[] = {
        {"newest", HistoryFilter::Order::NewestFirst},
        {"oldest", HistoryFilter::Order::OldestFirst},
        {"vessel", HistoryFilter::Order::Vessel},
        {"operator", HistoryFilter::Order::Operator},
        {"total", HistoryFilter::Order::GrandTotal}};
    for (const auto& [text, value] : names) {
        if (name == QLatin1String(text)) {
            *order = value;
            return true;
        }
    }
    return false;
}

// Any state other than Closed prints as "open".
QString stateName(history::IssuedProforma::State state)
{
    return state == history::IssuedProforma::State::Closed ? QStringLiteral("closed")
                                                           : QStringLiteral("open");
}

// Amounts go out as the text Money formats, not as JSON numbers.
QJsonObject rowJson(const IssuedSummary& row)
{
    QJsonObject json{{QStringLiteral("id"), row.id},
                     {QStringLiteral("issuedAt"), history::HistoryRows::instantText(row.issuedAt)},
                     {QStringLiteral("operator"), row.operatorName},
                     {QStringLiteral("agency"), row.agency},
                     {QStringLiteral("vessel"), row.vessel},
                     {QStringLiteral("callPeriod"), row.callPeriod},
                     {QStringLiteral("profile"), row.profileName},
                     {QStringLiteral("grandTotal"), Money(row.grandTotalCents).text()},
                     {QStringLiteral("currency"), row.currency},
                     {QStringLiteral("method"), history::issueMethodName(row.method)},
                     {QStringLiteral("finalState"), stateName(row.state)}};
    // The second-currency total is the grand total times the stored rate; when times gives no
    // value, its grandTotal is an empty string rather than missing.
    if (row.secondCurrency) {
        const std::optional<Money> converted = Money(row.grandTotalCents).times(row.secondCurrency->rate());
        json.insert(QStringLiteral("secondCurrency"),
                    QJsonObject{{QStringLiteral("code"), row.secondCurrency->code()},
                                {QStringLiteral("rate"), row.secondCurrency->rateText()},
                                {QStringLiteral("grandTotal"), converted ? converted->text() : QString()}});
    }
    return json;
}

// Columns: the id right-aligned in 6, the issue time, then the vessel cut or padded to 20, the
// call period to 23 and the operator to 12. The total is right-aligned in 14, followed by the
// currency, the state and the second-currency total when there is one. Example: id 42 prints as "
// 42".
QString rowText(const IssuedSummary& row)
{
    return QString::number(row.id).rightJustified(6) + QStringLiteral("  ") +
           row.issuedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QStringLiteral("  ") +
           row.vessel.leftJustified(20, QLatin1Char(' '), true) + QStringLiteral("  ") +
           row.callPeriod.leftJustified(23, QLatin1Char(' '), true) + QStringLiteral("  ") +
           row.operatorName.leftJustified(12, QLatin1Char(' '), true) +
           Money(row.grandTotalCents).text().rightJustified(14) + QLatin1Char(' ') + row.currency +
           QStringLiteral("  ") + stateName(row.state) +
           (row.secondCurrency ? QStringLiteral("  ") + row.secondTotalText() : QString());
}

} // namespace

int HistoryListCommand::run(const QStringList& arguments, CliContext& context)
{
    HistoryCommandParser command(name(), usage, context);
    const QCommandLineOption jsonOption =
        command.option(QStringLiteral("json"), QStringLiteral("Print JSON."));
    const HistoryFilterOptions filterOptions(command.parser());
    const QCommandLineOption sortOption =
        command.option(QStringLiteral("sort"), QStringLiteral("Order."), QStringLiteral("ORDER"));
    bool helped = false;
    if (!command.parse(arguments, 0, &helped))
        return helped ? ExitOk : ExitUsage;
    const QCommandLineParser& parser = command.parser();

    // The filters and the sort name are checked before the store is opened, so a bad date or order
    // never reaches the store.
    HistoryFilter filter;
    if (QString why; !filterOptions.read(parser, &filter, &why))
        return command.fail(why);
    if (parser.isSet(sortOption) && !orderFromName(parser.value(sortOption), &filter.order))
        return command.fail(QStringLiteral("unknown order ") + parser.value(sortOption) +
                            QStringLiteral(" (newest, oldest, vessel, operator or total)"));

    history::HistoryStore store;
    // openStore has already printed why; read access is enough for listing.
    if (!command.openStore(store))
        return ExitUsage;
    std::vector<IssuedSummary> rows;
    if (const Result<void> listed = store.list(filter, &rows); !listed)
        return command.runFailed(listed.message());
    if (parser.isSet(jsonOption)) {
        QJsonArray array;
        for (const IssuedSummary& row : rows)
            array.append(rowJson(row));
        // An empty result still prints an empty JSON array, while the text form prints nothing at
        // all.
        context.out << QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
        return ExitOk;
    }
    for (const IssuedSummary& row : rows)
        context.out << rowText(row) << '\n';
    return ExitOk;
}

} // namespace tarvex::cli
