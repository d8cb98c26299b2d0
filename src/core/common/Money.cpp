#include "Money.h"

#include <algorithm>

namespace tarvex {
namespace {

constexpr qint64 powerOfTen(int exponent)
{
    qint64 power = 1;
    for (int i = 0; i < exponent; ++i)
        power *= 10;
    return power;
}

quint64 magnitude(qint64 value)
{
    return value < 0 ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A decimal number as written: its sign, if any, and the digits before and after its point.
struct DecimalText
{
    QChar sign; // '+', '-' or none
    QStringView whole;
    QStringView decimals;
};

// The one reader of decimal text: [ "+" | "-" ] digit* [ point digit* ] with at least one digit, blanks
// around ignored; `point` or `otherPoint` (either may be null) as the decimal point.
std::optional<DecimalText> readDecimal(QStringView text, QChar point, QChar otherPoint)
{
    QStringView rest = text.trimmed();
    DecimalText d;
    if (!rest.isEmpty() && (rest.front() == u'-' || rest.front() == u'+')) {
        d.sign = rest.front();
        rest = rest.sliced(1);
    }
    const qsizetype wholeDigits = std::find_if_not(rest.begin(), rest.end(), isDigit) - rest.begin();
    d.whole = rest.first(wholeDigits);
    rest = rest.sliced(wholeDigits);
    if (!rest.isEmpty()) {
        const QChar c = rest.front();
        if ((point.isNull() || c != point) && (otherPoint.isNull() || c != otherPoint))
            return std::nullopt;
        d.decimals = rest.sliced(1);
        if (!std::all_of(d.decimals.begin(), d.decimals.end(), isDigit))
            return std::nullopt;
    }
    if (d.whole.isEmpty() && d.decimals.isEmpty())
        return std::nullopt;
    return d;
}

std::optional<Money> moneyOf(const std::optional<DecimalText>& d)
{
    if (!d || d->decimals.size() > 2)
        return std::nullopt;
    qint64 units = 0;
    for (const QChar c : d->whole) {
        units = units * 10 + c.digitValue();
        if (units >= Money::Limit / 100)
            return std::nullopt;
    }
    qint64 cents = units * 100;
    for (qsizetype i = 0; i < 2; ++i)
        cents += (i < d->decimals.size() ? d->decimals[i].digitValue() : 0) * (i == 0 ? 10 : 1);
    return Money(d->sign == u'-' ? -cents : cents);
}

} // namespace

std::optional<Money> Money::read(QStringView text)
{
    return moneyOf(readDecimal(text, u'.', u','));
}

std::optional<Money> Money::read(QStringView text, QChar point)
{
    return moneyOf(readDecimal(text, point, QChar()));
}

QString Money::text(QChar point) const
{
    const quint64 units = magnitude(m_cents);
    QString t = m_cents < 0 ? QStringLiteral("-") : QString();
    t += QString::number(units / 100);
    t += point;
    t += QString::number(units % 100).rightJustified(2, u'0');
    return t;
}

std::optional<Money> Money::times(const Rate& rate) const
{
    // Both the amount (below 10^15 cents) and the rate's digits (below 10^15) may have 15 digits: the product
    // is taken in parts that each fit in 64 bits. With the rate as whole + fraction / scale and the amount as
    // high * 10^6 + low:
    //   amount * rate = amount * whole + high * fraction * 10^(6 - decimals) + low * fraction / scale,
    // where fraction < scale <= 10^6, so each part stays below 10^15 or is refused.
    const quint64 amount = magnitude(m_cents);
    if (amount >= quint64(Limit))
        return std::nullopt;
    const auto scale = static_cast<quint64>(powerOfTen(rate.m_decimals));
    const auto whole = static_cast<quint64>(rate.m_digits) / scale;
    const auto fraction = static_cast<quint64>(rate.m_digits) % scale;
    if (whole != 0 && amount > quint64(Limit - 1) / whole)
        return std::nullopt;
    const quint64 high = amount / 1000000;
    const quint64 low = amount % 1000000;
    const quint64 lowProduct = low * fraction;
    quint64 cents = amount * whole + high * fraction * static_cast<quint64>(powerOfTen(6 - rate.m_decimals)) +
                    lowProduct / scale;
    if (2 * (lowProduct % scale) >= scale)
        ++cents; // halves away from zero, on either side
    if (cents >= quint64(Limit))
        return std::nullopt;
    const auto rounded = static_cast<qint64>(cents);
    return Money(m_cents < 0 ? -rounded : rounded);
}

std::optional<Rate> Rate::read(QStringView text, QChar machinePoint)
{
    const std::optional<DecimalText> d = readDecimal(text, u'.', machinePoint);
    if (!d || !d->sign.isNull())
        return std::nullopt;
    QStringView whole = d->whole;
    while (!whole.isEmpty() && whole.front() == u'0')
        whole = whole.sliced(1);
    QStringView decimals = d->decimals;
    while (!decimals.isEmpty() && decimals.back() == u'0')
        decimals.chop(1);
    if (std::max<qsizetype>(whole.size(), 1) + decimals.size() > MaxDigits || decimals.size() > MaxDecimals)
        return std::nullopt;
    qint64 digits = 0;
    for (const QStringView part : {whole, decimals}) {
        for (const QChar c : part)
            digits = digits * 10 + c.digitValue();
    }
    if (digits == 0)
        return std::nullopt;
    return Rate(digits, static_cast<int>(decimals.size()));
}

QString Rate::refusal(QStringView text)
{
    return QStringLiteral("The rate must be a number greater than zero, of up to 15 digits with at most 6 "
                          "decimals, not \"") +
           text.trimmed().toString() + QLatin1Char('"');
}

QString Rate::text(QChar point) const
{
    const qint64 scale = powerOfTen(m_decimals);
    QString t = QString::number(m_digits / scale);
    if (m_decimals > 0) {
        t += point;
        t += QString::number(m_digits % scale).rightJustified(m_decimals, u'0');
    }
    return t;
}

double Rate::value() const
{
    // Both are exact binary values, so the quotient is the nearest binary value of the rate.
    return static_cast<double>(m_digits) / static_cast<double>(powerOfTen(m_decimals));
}

} // namespace tarvex
