/*
 * Builds the "Request for funds" sheet of an issued proforma. It reads the principal stored in the
 * issued estimate's JSON and takes that principal's pre-funding percentage of the grand total, or
 * 100 % when none was recorded. The sheet has introduction lines, then the amounts and due date,
 * then the remittance notes whose bank details and reference template come from the principal
 * settings. The due date counts back from the call period's first day by the settings' due days.
 */
#include "FundRequest.h"

#include "common/DateFormat.h"
#include "common/Money.h"
#include "common/Period.h"
#include "principals/PrincipalSettings.h"

#include <QJsonObject>

#include <cmath>

namespace tarvex::history {
namespace {

// Amount text followed by a space and the currency code, for the sheet's money lines.
QString money(qint64 cents, const QString& currency)
{
    return Money(cents).text() + QLatin1Char(' ') + currency;
}

} // namespace

std::optional<principals::Principal> FundRequest::principalOf(const IssuedProforma& issued)
{
    // The principal as recorded at issue sits under "principal" in the estimate; an absent, null
    // or non-object value means it was issued without one.
    const QJsonValue value = issued.estimate.value(QStringLiteral("principal"));
    if (!value.isObject())
        return std::nullopt;
    return principals::Principal::fromJson(value.toObject());
}

qint64 FundRequest::remitCents(qint64 totalCents, double percent)
{
    // Computed in double so that fractional percentages such as 12.5 work; the sign is carried
    // separately so rounding is symmetric.
    const double cents = static_cast<double>(totalCents) * percent / 100.0;
    // Rounds the magnitude half up and restores the sign: 12345 cents at 50 % gives 6172.5, so
    // 6173; at -12345 it gives -6173. The 1e-7 lets a product that floating point leaves a hair
    // under a half still round up.
    return static_cast<qint64>(std::copysign(std::floor(std::abs(cents) + 0.5 + 1e-7), cents));
}

QDate FundRequest::dueDate(const QString& callPeriod, int days)
{
    const std::optional<Period> period = Period::read(callPeriod);
    // For example, with days = 3 the due date is three days before the period's first day; an
    // unreadable period yields an invalid date, which compose prints as "before the call".
    return period ? period->first.addDays(-days) : QDate();
}

proforma::Proforma FundRequest::compose(const IssuedProforma& issued,
                                        const principals::PrincipalSettings& settings)
{
    using proforma::LineKind;
    proforma::Proforma sheet;
    sheet.title = QStringLiteral("Request for funds");
    sheet.vesselName = issued.vessel;
    // The sheet's profile name follows the issued proforma's with "-funds" appended, so the
    // request is kept apart from the proforma itself.
    sheet.profileName = issued.profileName.isEmpty() ? QStringLiteral("FundRequest")
                                                     : issued.profileName + QStringLiteral("-funds");
    const std::optional<principals::Principal> principal = principalOf(issued);
    // Without a recorded principal, the whole grand total is requested.
    const double percent = principal ? principal->prefundingPercent() : 100.0;
    const qint64 remit = remitCents(issued.grandTotalCents, percent);

    if (principal)
        sheet.append(LineKind::Introduction, QStringLiteral("Principal: ") + principal->name);
    sheet.append(LineKind::Introduction, QStringLiteral("Vessel: ") + issued.vessel);
    sheet.append(LineKind::Introduction, QStringLiteral("Call period: ") + issued.callPeriod);
    sheet.append(LineKind::Introduction, QStringLiteral("Proforma D/A no. %1 of %2")
                                             .arg(issued.id)
                                             .arg(DateFormat::machine().toString(issued.issuedAt.date())));
    sheet.appendSeparator();
    sheet.append(LineKind::Section,
                 QStringLiteral("Proforma total: ") + money(issued.grandTotalCents, issued.currency));
    // Shows the principal's pre-funding as its recorded text rather than the parsed percentage,
    // with "100" when there is no principal.
    sheet.append(LineKind::Section, QStringLiteral("Pre-funding: ") +
                                        (principal ? principal->prefunding : QStringLiteral("100")) +
                                        QStringLiteral(" %"));
    sheet.append(LineKind::Section, QStringLiteral("Amount to remit: ") + money(remit, issued.currency));
    if (issued.secondCurrency) {
        const proforma::SecondCurrency& second = *issued.secondCurrency;
        // The converted line is added only when the multiplication by the rate yields a value;
        // otherwise the sheet shows the amount in the issued currency alone.
        if (const std::optional<Money> converted = Money(remit).times(second.rate()))
            sheet.append(LineKind::Section,
                         QStringLiteral("Amount to remit: ") + money(converted->cents(), second.code()) +
                             QStringLiteral(" (1 ") + issued.currency + QStringLiteral(" = ") +
                             second.rateText() + QLatin1Char(' ') + second.code() + QLatin1Char(')'));
    }
    const QDate due = dueDate(issued.callPeriod, settings.dueDays());
    sheet.append(LineKind::Section,
                 QStringLiteral("Due date: ") + (due.isValid() ? DateFormat::machine().toString(due)
                                                               : QStringLiteral("before the call")));
    if (principal && !principal->terms.isEmpty())
        sheet.append(LineKind::Section, QStringLiteral("Payment terms: ") + principal->terms);
    sheet.appendSeparator();

    // The reference is a settings template whose placeholders are filled from the proforma; with
    // no principal, <<PRINCIPAL>> becomes empty.
    QString reference = settings.text(QStringLiteral("Reference"));
    reference.replace(QLatin1String("<<ID>>"), QString::number(issued.id));
    reference.replace(QLatin1String("<<VESSEL_NAME>>"), issued.vessel);
    reference.replace(QLatin1String("<<CALL_PERIOD>>"), issued.callPeriod);
    reference.replace(QLatin1String("<<PRINCIPAL>>"), principal ? principal->name : QString());
    sheet.append(LineKind::Note, QStringLiteral("Please remit to:"));
    // Each pair maps the caption printed on the sheet to the settings key its value is read from.
    const std::pair<const char*, const char*> bank[] = {{"Beneficiary", "Beneficiary"},
                                                        {"Bank", "Bank"},
                                                        {"IBAN/Account", "Account"},
                                                        {"SWIFT/BIC", "Swift"}};
    for (const auto& [caption, key] : bank)
        sheet.append(LineKind::Note, QString(QLatin1String(caption)) + QStringLiteral(": ") +
                                         settings.text(QLatin1String(key)));
    // Trimming drops the whitespace left at either end, for instance when an emptied placeholder
    // stood at the start or end of the template.
    sheet.append(LineKind::Note, QStringLiteral("Reference: ") + reference.trimmed());
    return sheet;
}

} // namespace tarvex::history
