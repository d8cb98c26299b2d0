#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

#include <compare>
#include <optional>

namespace tarvex {

class Rate;

// An amount of money in whole cents, so sums, differences and conversions are exact. Every amount the
// program handles stays below `Limit` cents either way (ten thousand billion units).
class Money final
{
public:
    static constexpr qint64 Limit = 1000000000000000LL; // 10^15 cents

    constexpr Money() = default;
    constexpr explicit Money(qint64 cents) : m_cents(cents) {}

    // "1234.5", "-0.75", "12", ".25", "+3": at most two decimals, no thousands separator, blanks around
    // allowed, "." or "," as the decimal point; nothing for any other text or an amount of `Limit` cents or
    // more either way.
    static std::optional<Money> read(QStringView text);
    // The same with `point` as the only decimal point.
    static std::optional<Money> read(QStringView text, QChar point);

    constexpr qint64 cents() const { return m_cents; }
    // "1234.50", "-0.75", "0.00": two decimals after `point`, a sign only below zero.
    QString text(QChar point = u'.') const;
    // The amount times `rate`, rounded to the cent, halves away from zero; nothing when that reaches `Limit`.
    std::optional<Money> times(const Rate& rate) const;

    friend constexpr Money operator-(Money a, Money b) { return Money(a.m_cents - b.m_cents); }
    friend constexpr auto operator<=>(Money, Money) = default;

private:
    qint64 m_cents = 0;
};

// How many units of another currency one unit of money is worth, exactly as written. The one rule for a rate:
// a number greater than zero, without a sign, of up to 15 digits (leading zeros of the whole part and
// trailing zeros of the decimals not counted) with at most 6 decimals.
class Rate final
{
public:
    static constexpr int MaxDigits = 15;
    static constexpr int MaxDecimals = 6;

    // One, until another is read.
    constexpr Rate() = default;

    // "1.0875", "0.86000", "004,97" (with "," the machine's decimal point): "." or `machinePoint` as its
    // point, blanks around allowed; nothing for any text the rule refuses.
    static std::optional<Rate> read(QStringView text, QChar machinePoint = QChar());
    // Why `text` is no rate, as the operator is told.
    static QString refusal(QStringView text);

    // The rate as a plain decimal: "1.0875", "4.97", "1000000" (no zero before or after its digits but the
    // one before a point), `point` as its point.
    QString text(QChar point = u'.') const;
    // The nearest binary value.
    double value() const;

    friend constexpr bool operator==(const Rate&, const Rate&) = default;

private:
    constexpr Rate(qint64 digits, int decimals) : m_digits(digits), m_decimals(decimals) {}

    friend class Money;

    // The rate is m_digits / 10^m_decimals, with no trailing zero among its decimals.
    qint64 m_digits = 1;
    int m_decimals = 0;
};

} // namespace tarvex
