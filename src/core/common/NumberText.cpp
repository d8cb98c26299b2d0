#include "NumberText.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tarvex::NumberText {
namespace {

constexpr int SignificantDigits = 15;
constexpr int MaxDecimals = 20;

// A finite value as decimal digits: 0.d1 d2 ... dn times 10^pointPosition, at most 15 digits, no trailing
// zeros; no digits for the value 0.
struct Decimal
{
    char digits[SignificantDigits + 2] = {};
    int count = 0;
    int pointPosition = 0; // digits before the decimal point (may be 0 or negative)
    bool negative = false;

    char digitAt(int index) const { return index >= 0 && index < count ? digits[index] : '0'; }
    void dropTrailingZeros()
    {
        while (count > 0 && digits[count - 1] == '0')
            --count;
        if (count == 0)
            pointPosition = 0;
    }
};

// A value that is no number gives the digits of 0.
Decimal toDecimal(double value)
{
    Decimal d;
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
    if (p != result.ptr)
        std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), result.ptr, exponent);
    d.pointPosition = exponent + 1;
    d.dropTrailingZeros();
    return d;
}

// Keeps the first `keep` digits, halves away from zero.
void roundDigits(Decimal& d, int keep)
{
    if (keep >= d.count)
        return;
    if (keep < 0) {
        d.count = 0;
        d.pointPosition = 0;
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
    d.dropTrailingZeros();
}

// Keeps `decimals` digits after the point.
void roundToDecimals(Decimal& d, int decimals)
{
    roundDigits(d, d.pointPosition + decimals);
}

// The digits before the point, at least `minDigits` of them (leading zeros), grouped by `thousands` when it
// is not null.
QString wholePart(const Decimal& d, int minDigits, QChar thousands)
{
    const int count = std::max(d.pointPosition, minDigits);
    QString text;
    text.reserve(count + count / 3);
    for (int i = 0; i < count; ++i) {
        text += QLatin1Char(d.digitAt(d.pointPosition - count + i));
        const int remaining = count - 1 - i;
        if (!thousands.isNull() && remaining > 0 && remaining % 3 == 0)
            text += thousands;
    }
    return text;
}

// The digits after the point, at least `minDigits` of them (trailing zeros).
QString fractionPart(const Decimal& d, int minDigits)
{
    const int count = std::max(minDigits, d.count - d.pointPosition);
    QString text;
    text.reserve(count);
    for (int j = 0; j < count; ++j)
        text += QLatin1Char(d.digitAt(d.pointPosition + j));
    return text;
}

QString specialValue(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
}

// One section of a pattern, read: the literal texts around the number and its placeholders.
struct Pattern
{
    QString prefix;
    QString suffix;
    int wholePlaces = 0;
    int minWhole = 0;
    int fractionPlaces = 0;
    int minFraction = 0;  // the place of the last "0" after the point
    int minExponent = -1; // -1: no exponent
    bool grouping = false;
    bool exponentPlus = false;
    bool anyPlace = false;
};

Pattern readPattern(QStringView section)
{
    Pattern p;
    bool seenPoint = false;
    for (qsizetype k = 0; k < section.size(); ++k) {
        const QChar ch = section.at(k);
        QString& literal = p.anyPlace ? p.suffix : p.prefix;
        if (ch == u'"' || ch == u'\'') {
            const qsizetype end = section.indexOf(ch, k + 1);
            literal += section.mid(k + 1, (end < 0 ? section.size() : end) - k - 1);
            k = end < 0 ? section.size() : end;
        } else if (ch == u'0' || ch == u'#') {
            p.anyPlace = true;
            if (seenPoint) {
                ++p.fractionPlaces;
                if (ch == u'0')
                    p.minFraction = p.fractionPlaces;
            } else {
                ++p.wholePlaces;
                if (ch == u'0')
                    ++p.minWhole;
            }
        } else if (ch == u'.' && !seenPoint && p.minExponent < 0) {
            seenPoint = true;
        } else if (ch == u',') {
            p.grouping = true;
        } else if ((ch == u'E' || ch == u'e') && k + 1 < section.size() &&
                   (section.at(k + 1) == u'+' || section.at(k + 1) == u'-') && p.anyPlace &&
                   p.minExponent < 0) {
            p.exponentPlus = section.at(k + 1) == u'+';
            k += 2;
            p.minExponent = 0;
            while (k < section.size() && section.at(k) == u'0') {
                ++p.minExponent;
                ++k;
            }
            --k;
        } else {
            literal += ch;
        }
    }
    return p;
}

// The section of `pattern` that writes `value`, and whether the value's sign is written before it.
QStringView chooseSection(QStringView pattern, double value, bool& writeSign)
{
    QList<QStringView> sections{pattern.first(0)};
    qsizetype start = 0;
    QChar quote;
    for (qsizetype k = 0; k < pattern.size(); ++k) {
        const QChar ch = pattern.at(k);
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
        } else if (ch == u'"' || ch == u'\'') {
            quote = ch;
        } else if (ch == u';') {
            sections.last() = pattern.sliced(start, k - start);
            start = k + 1;
            sections.append(pattern.first(0));
        }
    }
    sections.last() = pattern.sliced(start);
    writeSign = value < 0;
    if (value < 0 && sections.size() > 1 && !sections.at(1).isEmpty()) {
        writeSign = false;
        return sections.at(1);
    }
    if (value == 0 && sections.size() > 2 && !sections.at(2).isEmpty())
        return sections.at(2);
    return sections.at(0);
}

} // namespace

QString fixed(double value, int decimals, QChar decimal, QChar thousands)
{
    decimals = std::clamp(decimals, 0, MaxDecimals);
    Decimal d = toDecimal(value);
    roundToDecimals(d, decimals);
    // Written into one buffer: the sign, the whole digits (310 at most) with a separator every three, the
    // point and the decimals (as wholePart and fractionPart write them).
    char16_t text[1 + 320 + 110 + 1 + MaxDecimals];
    qsizetype n = 0;
    if (d.negative && d.count > 0)
        text[n++] = u'-';
    const int whole = std::max(d.pointPosition, 1);
    for (int i = 0; i < whole; ++i) {
        text[n++] = char16_t(d.digitAt(d.pointPosition - whole + i));
        const int remaining = whole - 1 - i;
        if (!thousands.isNull() && remaining > 0 && remaining % 3 == 0)
            text[n++] = thousands.unicode();
    }
    if (decimals > 0) {
        text[n++] = decimal.unicode();
        const int count = std::max(decimals, d.count - d.pointPosition);
        for (int j = 0; j < count; ++j)
            text[n++] = char16_t(d.digitAt(d.pointPosition + j));
    }
    return QString(reinterpret_cast<const QChar*>(text), n);
}

QString general(double value, QChar decimal)
{
    if (!std::isfinite(value))
        return specialValue(value);
    // Whole numbers below 10^15 are written as integers: the common case, with no digits to round.
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    const Decimal d = toDecimal(value);
    QString text;
    if (d.negative)
        text += u'-';
    const int exponent = d.pointPosition - 1;
    if (exponent >= -5 && exponent < SignificantDigits) {
        text += wholePart(d, 1, QChar());
        if (d.count > d.pointPosition) {
            text += decimal;
            text += fractionPart(d, 0);
        }
        return text;
    }
    text += QLatin1Char(d.digits[0]);
    if (d.count > 1) {
        text += decimal;
        text += QLatin1StringView(d.digits + 1, d.count - 1);
    }
    text += u'E';
    text += QString::number(exponent);
    return text;
}

QString formatFloat(QStringView pattern, double value, QChar decimal, QChar thousands)
{
    if (pattern.isEmpty())
        return general(value, decimal);
    if (!std::isfinite(value))
        return specialValue(value);
    bool writeSign = false;
    const Pattern p = readPattern(chooseSection(pattern, value, writeSign));
    if (!p.anyPlace)
        return p.prefix + p.suffix;

    Decimal d = toDecimal(value);
    QString whole, fraction, exponentText;
    if (p.minExponent >= 0) {
        const int lead = std::max(1, p.wholePlaces);
        roundDigits(d, lead + p.fractionPlaces);
        const int exponent = d.count == 0 ? 0 : d.pointPosition - lead;
        d.pointPosition = lead; // the digits as they stand before and after the point
        whole = wholePart(d, lead, QChar());
        fraction = fractionPart(d, p.fractionPlaces);
        exponentText = QString::number(std::abs(exponent)).rightJustified(p.minExponent, u'0');
        exponentText.prepend(exponent < 0 ? QStringLiteral("E-")
                                          : (p.exponentPlus ? QStringLiteral("E+") : QStringLiteral("E")));
    } else {
        roundToDecimals(d, p.fractionPlaces);
        whole = d.pointPosition > 0 || p.minWhole > 0
                    ? wholePart(d, p.minWhole, p.grouping ? thousands : QChar())
                    : QString();
        fraction = fractionPart(d, p.fractionPlaces);
    }
    while (fraction.size() > p.minFraction && fraction.endsWith(u'0'))
        fraction.chop(1);
    QString text;
    if (writeSign)
        text += u'-';
    text += p.prefix;
    text += whole;
    if (!fraction.isEmpty()) {
        text += decimal;
        text += fraction;
    }
    text += exponentText;
    text += p.suffix;
    return text;
}

} // namespace tarvex::NumberText
