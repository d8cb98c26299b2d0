/*
 * Parses, formats and converts money held as whole cents. parse splits the text with a pattern and
 * builds the cents within fixed bounds; text is its inverse; convert formats the cents, multiplies
 * them by the rate through proforma::SecondCurrency and parses the product back, and
 * secondTotalText puts that result beside the currency's name and rate.
 */
#include "Cents.h"

#include "IssuedProforma.h"

#include "proforma/SecondCurrency.h"

#include <QRegularExpression>

namespace tarvex::history {
namespace {

constexpr qint64 kLimit = 1000000000000000LL; // 10^15 cents

// [-]digits[(.|,)digits]; returns the digits and the decimals (possibly more than two).
bool split(const QString& text, bool* negative, QString* whole, QString* decimals)
{
    // Sign, whole part and decimals are each optional, but at least one digit is needed: "-" or
    // "." alone fail, ".5" and "12." read.
    static const QRegularExpression pattern(QStringLiteral("^([+-]?)(\\d*)(?:[.,](\\d*))?$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch() || (match.captured(2).isEmpty() && match.captured(3).isEmpty()))
        return false;
    *negative = match.captured(1) == QLatin1String("-");
    *whole = match.captured(2);
    *decimals = match.captured(3);
    return true;
}

} // namespace

std::optional<qint64> Cents::parse(const QString& text)
{
    bool negative = false;
    QString whole;
    QString decimals;
    // At most 13 whole digits keep whole times 100 within qint64. "12,5" gives whole 12 and
    // decimals "5", padded to "50": 1250.
    if (!split(text, &negative, &whole, &decimals) || decimals.size() > 2 || whole.size() > 13)
        return std::nullopt;
    qint64 value = whole.isEmpty() ? 0 : whole.toLongLong();
    value = value * 100 + decimals.leftJustified(2, QLatin1Char('0')).toLongLong();
    if (value >= kLimit)
        return std::nullopt;
    // "-0" and "-0.00" give 0.
    return negative ? -value : value;
}

QString Cents::text(qint64 cents)
{
    // Works on the magnitude so -75 reads "-0.75" and not "0.-75".
    const qint64 magnitude = cents < 0 ? -cents : cents;
    return (cents < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 100) +
           QLatin1Char('.') + QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

std::optional<qint64> Cents::convert(qint64 cents, const QString& rate)
{
    // The rate follows the one rule of a second currency's rate; the product is the exact decimal one.
    QString plainRate;
    QString error;
    if (!proforma::SecondCurrency::readRate(rate, &plainRate, &error))
        return std::nullopt;
    // The product text goes through parse, so a product parse does not accept gives nothing.
    return parse(proforma::SecondCurrency::multiply(text(cents), plainRate));
}

QString Cents::secondTotalText(qint64 cents, const std::optional<SecondCurrency>& second)
{
    if (!second)
        return {};
    const std::optional<qint64> converted = convert(cents, second->rate);
    // Without a converted amount the name and rate still show, as "USD at 1.0875".
    return (converted ? text(*converted) + QLatin1Char(' ') : QString()) + second->name + QStringLiteral(" at ") +
           second->rate;
}

} // namespace tarvex::history
