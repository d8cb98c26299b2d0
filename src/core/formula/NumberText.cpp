/*
 * Formats doubles as text, always with '.' and ','. A value is first turned into at most 15
 * correctly rounded significant decimal digits, then rounded again to the wanted decimals and laid
 * out with zero padding, grouping commas and a decimal point. fixed gives a set number of
 * decimals, general gives the plain form or the E form, and withMask reads a pattern of 0, #, '.'
 * and ',' with literal text around it.
 */
#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace tarvex::NumberText {
namespace {

constexpr int SignificantDigits = 15;
constexpr int MaxDecimals = 20;

// A value as decimal digits: 0.d1 d2 ... dn times 10^pointPosition, at most 15 digits, no trailing zeros.
struct Decimal
{
    char digits[SignificantDigits + 2] = {};
    int count = 0;         // 0 for the value 0
    int pointPosition = 0; // digits before the decimal point (may be 0 or negative)
    bool negative = false;
};

Decimal toDecimal(double value)
{
    Decimal d;
    // Zero, infinities and NaN all come back with count 0, the value 0; general handles NaN and
    // INF before calling this.
    if (value == 0.0 || !std::isfinite(value))
        return d;
    char buffer[40];
    // "-d.dddddddddddddde+XX": correctly rounded to 15 significant digits.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                                      SignificantDigits - 1);
    const char* p = buffer;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; p != result.ptr && *p != 'e'; ++p) {
        if (*p != '.')
            d.digits[d.count++] = *p;
    }
    int exponent = 0;
    // from_chars reads a leading '-' but not '+', so a '+' is skipped.
    if (p != result.ptr)
        std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), result.ptr, exponent);
    // 1234.5 gives "1.23450000000000e+03": digits 123450000000000, exponent 3, pointPosition 4;
    // trimming leaves 12345, that is 0.12345 × 10^4.
    d.pointPosition = exponent + 1;
    while (d.count > 0 && d.digits[d.count - 1] == '0')
        --d.count;
    return d;
}

// Keeps `decimals` digits after the point, halves away from zero.
void roundTo(Decimal& d, int decimals)
{
    // keep is how many digits survive. For 12345 at pointPosition 4 and 0 decimals, keep is 4, and
    // the digit '5' rounds the value up to 1235.
    const int keep = d.pointPosition + decimals;
    if (keep >= d.count)
        return;
    // The rounding digit is a zero before the stored digits, so the value rounds to 0: 0.0004 at 2
    // decimals.
    if (keep < 0) {
        d.count = 0;
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.count = keep;
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9')
            --i;
        if (i < 0) { // 9.99 -> 10.0: one digit more before the point
            d.digits[0] = '1';
            d.count = 1;
            ++d.pointPosition;
        } else {
            ++d.digits[i];
            d.count = i + 1;
        }
    }
    while (d.count > 0 && d.digits[d.count - 1] == '0')
        --d.count;
}

char digitAt(const Decimal& d, int index)
{
    // Positions before or after the stored digits read as '0', which supplies the leading and
    // trailing padding.
    return index >= 0 && index < d.count ? d.digits[index] : '0';
}

struct Layout
{
    int minIntegerDigits = 1;
    bool grouping = false;
    int minDecimals = 0;
    int maxDecimals = 0;
};

QString render(double value, const Layout& layout)
{
    Decimal d = toDecimal(value);
    roundTo(d, layout.maxDecimals);
    QString text;
    // The sign is dropped when rounding left no digits, so -0.001 at 2 decimals prints 0.00.
    if (d.count > 0 && d.negative)
        text += u'-';
    // The digits before the point, or more when the layout asks for leading zeros. 0.05 with a
    // minimum of 1 gets one place, read at index -2 as '0'.
    const int integerDigits = std::max(d.pointPosition, layout.minIntegerDigits);
    for (int i = 0; i < integerDigits; ++i) {
        const int index = d.pointPosition - integerDigits + i;
        text += QLatin1Char(digitAt(d, index));
        const int remaining = integerDigits - 1 - i;
        // A comma goes before each full group of three remaining places: 1234567 becomes
        // 1,234,567.
        if (layout.grouping && remaining > 0 && remaining % 3 == 0)
            text += u',';
    }
    // The digits left after rounding, held between the minimum and the maximum: 0.05 with both at
    // 3 gives 0.050.
    int decimals = std::max(layout.minDecimals, std::min(layout.maxDecimals, d.count - d.pointPosition));
    if (decimals > 0) {
        text += u'.';
        for (int j = 0; j < decimals; ++j)
            text += QLatin1Char(digitAt(d, d.pointPosition + j));
    }
    return text;
}

} // namespace

QString fixed(double value, int decimals)
{
    decimals = std::clamp(decimals, 0, MaxDecimals);
    return render(value, Layout{1, false, decimals, decimals});
}

QString general(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    const Decimal d = toDecimal(value);
    if (d.count == 0)
        return QStringLiteral("0");
    const int exponent = d.pointPosition - 1;
    // The plain form runs from 1E-5 up to below 1E15, with every stored digit: 0.00001 stays
    // plain, 1e-6 becomes 1E-6, and 1.5e20 becomes 1.5E20.
    if (exponent >= -5 && exponent < SignificantDigits)
        return render(value, Layout{1, false, 0, std::max(0, d.count - d.pointPosition)});
    QString text;
    if (d.negative)
        text += u'-';
    text += QLatin1Char(d.digits[0]);
    if (d.count > 1) {
        text += u'.';
        text += QLatin1String(d.digits + 1, d.count - 1);
    }
    text += u'E';
    text += QString::number(exponent);
    return text;
}

QString withMask(double value, QStringView mask)
{
    if (mask.isEmpty())
        return general(value);
    // Only these four characters shape the number; text before the first and after the last is
    // copied as it stands.
    const auto isPlaceholder = [](QChar c) { return c == u'0' || c == u'#' || c == u'.' || c == u','; };
    qsizetype first = 0;
    while (first < mask.size() && !isPlaceholder(mask[first]))
        ++first;
    // A mask without placeholders is returned unchanged, and the value is not shown.
    if (first == mask.size())
        return mask.toString();
    qsizetype last = mask.size() - 1;
    while (!isPlaceholder(mask[last]))
        --last;
    // minIntegerDigits starts at 0, so only a '0' before the point forces integer digits: "#.##"
    // on 0.5 gives ".5".
    Layout layout{0, false, 0, 0};
    bool afterPoint = false;
    for (qsizetype i = first; i <= last; ++i) {
        const QChar c = mask[i];
        if (c == u'.') {
            afterPoint = true;
        } else if (!afterPoint) {
            layout.minIntegerDigits += c == u'0' ? 1 : 0;
            layout.grouping = layout.grouping || c == u',';
        } else if (c == u'0' || c == u'#') {
            ++layout.maxDecimals;
            layout.minDecimals += c == u'0' ? 1 : 0;
        }
    }
    layout.minIntegerDigits = std::min(layout.minIntegerDigits, 40);
    layout.maxDecimals = std::min(layout.maxDecimals, MaxDecimals);
    layout.minDecimals = std::min(layout.minDecimals, layout.maxDecimals);
    QString number = render(value, layout);
    // The minus goes before the mask's leading text: -1234.5 with "$#,##0.00 EUR" gives -$1,234.50
    // EUR.
    const bool negative = number.startsWith(u'-');
    if (negative)
        number.remove(0, 1);
    QString text;
    if (negative)
        text += u'-';
    text += mask.first(first);
    text += number;
    text += mask.sliced(last + 1);
    return text;
}

} // namespace tarvex::NumberText
