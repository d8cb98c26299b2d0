/*
 * Builds test data for the history store tests: an issued proforma filled in from the caller's
 * vessel, operator and issue time, and an optional PostgreSQL connection read from the
 * environment. The proforma's estimate, sheet text and grand total agree with one another, so
 * tests can check fees, final lines and totals against each other.
 */
#include "HistoryFixture.h"

#include <QJsonArray>

namespace tarvex::history::test {
namespace {

// Every fee gets the same remark "AC", and its amount stays a decimal string as in the estimate
// JSON.
QJsonObject fee(const char* code, const char* amount)
{
    return QJsonObject{{QStringLiteral("code"), QLatin1String(code)},
                       {QStringLiteral("fee"), QLatin1String(amount)},
                       {QStringLiteral("remark"), QStringLiteral("AC")}};
}

QJsonObject applied(const char* code, const char* name)
{
    return QJsonObject{{QStringLiteral("code"), QLatin1String(code)},
                       {QStringLiteral("name"), QLatin1String(name)}};
}

} // namespace

IssuedProforma sampleIssued(const QString& vessel, const QString& operatorName, const QDateTime& issuedAt)
{
    IssuedProforma p;
    p.issuedAt = issuedAt;
    p.operatorName = operatorName;
    p.agency = QStringLiteral("Constantza office");
    p.vessel = vessel;
    p.callPeriod = QStringLiteral("06.04.2026 - 11.04.2026");
    p.profileName = vessel;
    p.profilePath = QStringLiteral("/data/") + vessel + QStringLiteral(".vdt");
    p.tariffsPath = QStringLiteral("/data/Default.trf");
    // The explicit length keeps the bytes after the embedded NUL, which the plain char pointer
    // constructor would cut off. Appending the vessel gives each vessel a different tariffs copy.
    p.tariffsCopy = QByteArray("TRF\0\x01\x02 tariffs of ", 17) + vessel.toUtf8();
    // Slot 0 holds PA10 and PA19 and slot 1 holds Q10, so the fees sum to 8125.00 + 185.00 +
    // 6000.00 = 14310.00.
    const QJsonArray slots{
        QJsonObject{{QStringLiteral("slot"), 0},
                    {QStringLiteral("fees"), QJsonArray{fee("PA10", "8125.00"), fee("PA19", "185.00")}},
                    {QStringLiteral("applied"),
                     QJsonArray{applied("PA10", "Port dues"), applied("PA19", "ISPS fee")}}},
        QJsonObject{{QStringLiteral("slot"), 1},
                    {QStringLiteral("fees"), QJsonArray{fee("Q10", "6000.00")}},
                    {QStringLiteral("applied"), QJsonArray{applied("Q10", "Quay dues")}}},
    };
    const QJsonArray lines{
        QJsonObject{{QStringLiteral("kind"), QStringLiteral("P")},
                    {QStringLiteral("text"), QString(QStringLiteral("To: ") + vessel)}},
        QJsonObject{{QStringLiteral("kind"), QStringLiteral("I")},
                    {QStringLiteral("text"), QStringLiteral("  PA10  Port dues   8125.00")}},
        QJsonObject{{QStringLiteral("kind"), QStringLiteral("S")},
                    {QStringLiteral("text"), QStringLiteral("Total  14310.00")}},
    };
    p.estimate = QJsonObject{{QStringLiteral("slots"), slots}, {QStringLiteral("proforma"), lines}};
    p.issuedText =
        QStringLiteral("To: ") + vessel + QStringLiteral("\n  PA10  Port dues   8125.00\nTotal  14310.00\n");
    // 14310.00 in cents: the sum of the three fees and of the "Total" sheet line.
    p.grandTotalCents = 1431000;
    p.currency = QStringLiteral("Euro");
    p.method = IssueMethod::Export;
    return p;
}

// Gives nothing both when TARVEX_TEST_PG is unset and when it does not parse. The parse error text
// is dropped, so a mistyped URI makes the PostgreSQL tests skip rather than fail.
std::optional<HistoryConnection> testPostgres()
{
    const QString uri = qEnvironmentVariable("TARVEX_TEST_PG");
    if (uri.isEmpty())
        return std::nullopt;
    HistoryConnection connection;
    QString error;
    if (!HistoryConnection::parse(uri, &connection, &error))
        return std::nullopt;
    return connection;
}

} // namespace tarvex::history::test
