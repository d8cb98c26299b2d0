#include "SecondCurrency.h"

#include "common/RegionalSettings.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace tarvex::proforma {
namespace {

constexpr int kMaxCodeLength = 10;
constexpr int kMaxRateDigits = 15;
constexpr int kMaxRateDecimals = 6;

// A plain decimal number: its sign, its digits (most significant first, no point) and how many of them are
// decimals.
struct Decimal
{
    bool negative = false;
    std::vector<int> digits;
    int decimals = 0;
};

// decimal := [ "-" | "+" ] digit* [ point digit* ], with at least one digit; blanks around are ignored.
std::optional<Decimal> readDecimal(const QString& text, QChar point)
{
    const QString t = text.trimmed();
    Decimal d;
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        d.negative = t[i] == QLatin1Char('-');
        ++i;
    }
    bool seenPoint = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == point && !seenPoint) {
            seenPoint = true;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            d.digits.push_back(c.digitValue());
            if (seenPoint)
                ++d.decimals;
        } else {
            return std::nullopt;
        }
    }
    if (d.digits.empty())
        return std::nullopt;
    return d;
}

// The digits of `d` without leading zeros before the point and trailing zeros after it, "." as point.
QString plainText(const Decimal& d)
{
    QString whole;
    QString fraction;
    const auto wholeCount = static_cast<qsizetype>(d.digits.size()) - d.decimals;
    for (qsizetype i = 0; i < static_cast<qsizetype>(d.digits.size()); ++i)
        (i < wholeCount ? whole : fraction) += QChar(u'0' + d.digits[std::size_t(i)]);
    while (whole.size() > 1 && whole.front() == QLatin1Char('0'))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    while (!fraction.isEmpty() && fraction.back() == QLatin1Char('0'))
        fraction.chop(1);
    return fraction.isEmpty() ? whole : whole + QLatin1Char('.') + fraction;
}

// Schoolbook multiplication of the digit strings: exact, whatever their length.
Decimal product(const Decimal& a, const Decimal& b)
{
    std::vector<int> sum(a.digits.size() + b.digits.size(), 0);
    for (std::size_t i = a.digits.size(); i-- > 0;) {
        for (std::size_t j = b.digits.size(); j-- > 0;)
            sum[i + j + 1] += a.digits[i] * b.digits[j];
    }
    for (std::size_t k = sum.size(); k-- > 1;) {
        sum[k - 1] += sum[k] / 10;
        sum[k] %= 10;
    }
    return Decimal{a.negative != b.negative, sum, a.decimals + b.decimals};
}

// How many digits a plainText() holds.
qsizetype digitCount(const QString& plain)
{
    return plain.size() - (plain.contains(QLatin1Char('.')) ? 1 : 0);
}

// `d` rounded to two decimals, halves away from zero, as "-12.35" ("." as point, no sign on zero).
QString roundedText(Decimal d)
{
    while (d.decimals < 2) {
        d.digits.push_back(0);
        ++d.decimals;
    }
    const std::size_t keep = d.digits.size() - std::size_t(d.decimals - 2);
    const bool roundUp = keep < d.digits.size() && d.digits[keep] >= 5;
    d.digits.resize(keep);
    d.decimals = 2;
    if (roundUp) {
        std::size_t k = keep;
        while (k > 0 && d.digits[k - 1] == 9)
            d.digits[--k] = 0;
        if (k == 0)
            d.digits.insert(d.digits.begin(), 1);
        else
            ++d.digits[k - 1];
    }
    QString text = plainText(d);
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".00");
    else if (text.size() - text.indexOf(QLatin1Char('.')) == 2)
        text += QLatin1Char('0');
    const bool zero = std::all_of(d.digits.begin(), d.digits.end(), [](int digit) { return digit == 0; });
    return d.negative && !zero ? QLatin1Char('-') + text : text;
}

bool isCodeCharacter(QChar c)
{
    return c.isLetterOrNumber() || c.category() == QChar::Symbol_Currency;
}

} // namespace

bool SecondCurrency::parse(const QString& code, const QString& rateText, SecondCurrency* out, QString* error,
                           QChar decimal)
{
    const QString c = code.trimmed();
    const QString r = rateText.trimmed();
    *out = SecondCurrency();
    if (c.isEmpty() && r.isEmpty())
        return true;
    if (c.isEmpty() || c.size() > kMaxCodeLength || !std::all_of(c.begin(), c.end(), isCodeCharacter)) {
        *error =
            QStringLiteral("The second currency's code must be 1 to 10 letters, digits or currency signs "
                           "(for instance USD).");
        return false;
    }
    QString plain;
    QString why;
    if (!readRate(r, &plain, &why, decimal)) {
        *error = why + QStringLiteral(": how many ") + c + QStringLiteral(" one unit of the tariffs' currency is worth.");
        return false;
    }
    out->m_code = c;
    out->m_rate = plain;
    return true;
}

bool SecondCurrency::readRate(const QString& rateText, QString* plain, QString* error, QChar decimal)
{
    const QString r = rateText.trimmed();
    const QChar machinePoint = decimal;
    std::optional<Decimal> rate = readDecimal(r, QLatin1Char('.'));
    if (!rate && !machinePoint.isNull())
        rate = readDecimal(r, machinePoint);
    const bool positive = rate && !rate->negative &&
                          std::any_of(rate->digits.begin(), rate->digits.end(), [](int d) { return d; });
    const QString text = rate ? plainText(*rate) : QString();
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const qsizetype decimals = point < 0 ? 0 : text.size() - point - 1;
    if (!positive || r.startsWith(QLatin1Char('+')) || digitCount(text) > kMaxRateDigits ||
        decimals > kMaxRateDecimals) {
        *error = QStringLiteral("The rate must be a number greater than zero, of up to 15 digits with at most 6 "
                                "decimals, not \"") +
                 r + QLatin1Char('"');
        return false;
    }
    *plain = text;
    return true;
}

double SecondCurrency::rate() const
{
    return m_rate.toDouble();
}

QString SecondCurrency::multiply(const QString& amount, const QString& rate)
{
    const std::optional<Decimal> a = readDecimal(amount, QLatin1Char('.'));
    const std::optional<Decimal> b = readDecimal(rate, QLatin1Char('.'));
    if (!a || !b)
        return {};
    return roundedText(product(*a, *b));
}

QString SecondCurrency::convert(const QString& amount, QChar decimal) const
{
    if (!isSet())
        return {};
    QString text = amount.trimmed();
    if (decimal != QLatin1Char('.')) {
        if (text.contains(QLatin1Char('.')))
            return {};
        text.replace(decimal, QLatin1Char('.'));
    }
    QString result = multiply(text, m_rate);
    if (decimal != QLatin1Char('.'))
        result.replace(QLatin1Char('.'), decimal);
    return result;
}

QString SecondCurrency::amountText(const QString& amount, QChar decimal) const
{
    const QString converted = convert(amount, decimal);
    return converted.isEmpty() ? QString() : converted + QLatin1Char(' ') + m_code;
}

} // namespace tarvex::proforma
