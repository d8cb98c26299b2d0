/*
 * Converts doubles to and from number texts. toDecimal turns a value into a Decimal holding a
 * fixed count of significant digits (15 unless another count is given). roundDigits and
 * roundToDecimals cut that digit string, rounding half away from zero. integerPart, fractionPart
 * and groupThousands then lay the digits out. floatToStr, fixed and formatFloat are built on this
 * pipeline, while parseFloat and parseInteger go the other way and accept only the whole trimmed
 * text.
 */
#include "NumberText.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tarvex::script {

namespace {

// value = 0.digits x 10^exponent; digits without trailing zeros, empty for zero.
struct Decimal
{
    bool negative = false;
    QByteArray digits;
    int exponent = 0;
};

// Prints |value| in scientific form with `significant` digits, so the library does the rounding,
// then reads the digits and the exponent back. Example: 12.345 prints as 1.23450000000000e+01,
// giving digits "123450000000000" and exponent 1 + 1 = 2; trailing zeros are then dropped, leaving
// "12345". Zero ends with no digits and exponent 0. The sign comes from signbit, so -0.0 is marked
// negative.
Decimal toDecimal(double value, int significant = 15)
{
    Decimal d;
    d.negative = std::signbit(value);
    char buffer[64];
    // One byte is held back for the terminating zero written after the text.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer - 1, std::fabs(value),
                                       std::chars_format::scientific, significant - 1);
    *written.ptr = 0;
    const char* p = buffer;
    d.digits.append(*p++);
    if (*p == '.')
        ++p;
    while (*p && *p != 'e')
        d.digits.append(*p++);
    // A scientific exponent e means d.ddd × 10^e, which is 0.dddd × 10^(e+1), hence the +1.
    d.exponent = (*p == 'e' ? std::atoi(p + 1) : 0) + 1;
    while (!d.digits.isEmpty() && d.digits.endsWith('0'))
        d.digits.chop(1);
    if (d.digits.isEmpty())
        d.exponent = 0;
    return d;
}

// Keeps `keep` digits, rounding half away from zero.
void roundDigits(Decimal& d, qsizetype keep)
{
    // Nothing is cut when the digit string is already short enough.
    if (keep >= d.digits.size())
        return;
    // A negative count means the value lies below half of the last kept place, so it rounds to
    // zero. Example: 0.009 at one decimal has exponent -2 and gives keep -1.
    if (keep < 0) {
        d.digits.clear();
        d.exponent = 0;
        return;
    }
    // With keep 0 the first digit alone decides. Example: 0.6 at 0 decimals has digits "6" and
    // exponent 0; it rounds up to "1" with exponent 1, which is 1.
    const bool up = d.digits.at(keep) >= '5';
    d.digits.truncate(keep);
    if (up) {
        qsizetype k = keep - 1;
        // Carries through trailing nines. Example: 9.996 at two decimals cuts "9996" to "999",
        // turns that into "000", and the prepend below makes "1000" with exponent 2. Zero trimming
        // then leaves "1", which is 10.
        while (k >= 0 && d.digits.at(k) == '9') {
            d.digits[k] = '0';
            --k;
        }
        if (k < 0) {
            d.digits.prepend('1');
            ++d.exponent;
        } else {
            d.digits[k] = char(d.digits.at(k) + 1);
        }
    }
    // Restores Decimal's no-trailing-zeros rule, which the layout functions rely on.
    while (!d.digits.isEmpty() && d.digits.endsWith('0'))
        d.digits.chop(1);
    if (d.digits.isEmpty())
        d.exponent = 0;
}

void roundToDecimals(Decimal& d, int decimals)
{
    // The first `exponent` digits lie before the point, so keeping exponent + decimals digits ends
    // at the wanted decimal place. Example: 12.345 at 2 decimals keeps 4 digits and becomes 12.35.
    roundDigits(d, qsizetype(d.exponent) + decimals);
}

QString integerPart(const Decimal& d)
{
    // Values below 1 have no integer digits in the string.
    if (d.exponent <= 0 || d.digits.isEmpty())
        return QStringLiteral("0");
    // Missing places are zeros: digits "1" with exponent 3 gives "100".
    QString s = QString::fromLatin1(d.digits.left(d.exponent));
    while (s.size() < d.exponent)
        s += QLatin1Char('0');
    return s;
}

QString fractionPart(const Decimal& d)
{
    if (d.digits.isEmpty() || d.digits.size() <= d.exponent)
        return {};
    QString s;
    // A negative exponent needs that many leading zeros. Example: 0.00123 is "123" with exponent
    // -2 and yields "00123".
    for (int k = d.exponent; k < 0; ++k)
        s += QLatin1Char('0');
    s += QString::fromLatin1(d.digits.mid(std::max(0, d.exponent)));
    return s;
}

QString groupThousands(const QString& digits, QChar thousands)
{
    if (thousands.isNull())
        return digits;
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype k = 0; k < n; ++k) {
        // A separator goes before each digit that has a multiple of three digits after it, so
        // "1234567" becomes "1,234,567" with ','.
        if (k > 0 && (n - k) % 3 == 0)
            out += thousands;
        out += digits.at(k);
    }
    return out;
}

QString specialValue(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
}

QString general(double value, int precision, QChar decimal)
{
    if (!std::isfinite(value))
        return specialValue(value);
    const Decimal d = toDecimal(value, std::clamp(precision, 1, 17));
    if (d.digits.isEmpty())
        return QStringLiteral("0");
    const QString sign = d.negative ? QStringLiteral("-") : QString();
    // exp10 is the power of ten of the leading digit, one less than the Decimal exponent. Example:
    // 1.5E-7 has digits "15" and exponent -6, so exp10 is -7.
    const int exp10 = d.exponent - 1;
    if (exp10 >= precision || exp10 < -5) {
        QString mantissa = QString(QLatin1Char(d.digits.at(0)));
        // A single digit prints with no decimal point, as in "1E15".
        if (d.digits.size() > 1)
            mantissa += decimal + QString::fromLatin1(d.digits.mid(1));
        return sign + mantissa + QLatin1Char('E') + QString::number(exp10);
    }
    const QString fraction = fractionPart(d);
    return sign + integerPart(d) + (fraction.isEmpty() ? QString() : decimal + fraction);
}

} // namespace

QString NumberText::floatToStr(double value, QChar decimal)
{
    // Whole numbers below 10^15 print as integers; this is the common case and needs no digit rounding.
    if (value == std::trunc(value) && std::fabs(value) < 1e15 && !(value == 0 && std::signbit(value)))
        return QString::number(static_cast<qint64>(value));
    return general(value, 15, decimal);
}

QString NumberText::fixed(double value, int decimals, QChar decimal, QChar thousands)
{
    if (!std::isfinite(value))
        return specialValue(value);
    // Rounding always starts from 15 significant digits; places beyond them come only from the
    // zero padding below.
    Decimal d = toDecimal(value);
    roundToDecimals(d, decimals);
    QString fraction = fractionPart(d);
    while (fraction.size() < decimals)
        fraction += QLatin1Char('0');
    // A value that rounds to zero loses its sign. Example: -0.004 at two decimals has digits "4"
    // and exponent -2, keeps no digit and prints "0.00".
    const bool negative = d.negative && !d.digits.isEmpty();
    return (negative ? QStringLiteral("-") : QString()) + groupThousands(integerPart(d), thousands) +
           (decimals > 0 ? decimal + fraction : QString());
}

QString NumberText::formatFloat(const QString& pattern, double value, QChar decimal, QChar thousands)
{
    if (pattern.isEmpty())
        return floatToStr(value, decimal);
    if (!std::isfinite(value))
        return specialValue(value);
    // Split into sections at ";" outside quotes.
    QStringList sections{QString()};
    // Quote characters stay in the section text; they are tracked here only so that a ';' inside
    // quotes is not taken as a separator.
    QChar quote;
    for (QChar ch : pattern) {
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
        } else if (ch == QLatin1Char('"') || ch == QLatin1Char('\'')) {
            quote = ch;
        } else if (ch == QLatin1Char(';')) {
            sections.append(QString());
            continue;
        }
        sections.last() += ch;
    }
    QString section = sections.at(0);
    bool addSign = value < 0;
    // A non-empty second section replaces the first for negatives and supplies its own sign. A
    // non-empty third section is used only for an exact zero, judged before any rounding.
    if (value < 0 && sections.size() > 1 && !sections.at(1).isEmpty()) {
        section = sections.at(1);
        addSign = false;
    } else if (value == 0 && sections.size() > 2 && !sections.at(2).isEmpty()) {
        section = sections.at(2);
    }

    QString prefix, suffix;
    // intPlaces and fracPlaces count all placeholders; minInt and minFrac count the ones that must
    // print a digit. minFrac is the position of the last '0' after the point, so "0.0#0" keeps
    // three decimals. minExp stays -1 until an exponent is seen, then holds its digit count.
    int intPlaces = 0, minInt = 0, fracPlaces = 0, minFrac = 0, minExp = -1;
    bool seenPoint = false, grouping = false, expPlus = false, anyPlace = false;
    for (qsizetype k = 0; k < section.size(); ++k) {
        const QChar ch = section.at(k);
        // Literal text before the first placeholder belongs to the prefix, and everything after it
        // to the suffix.
        QString& literal = anyPlace ? suffix : prefix;
        if (ch == QLatin1Char('"') || ch == QLatin1Char('\'')) {
            const qsizetype end = section.indexOf(ch, k + 1);
            // An unclosed quote takes the rest of the section as literal text.
            literal += section.mid(k + 1, (end < 0 ? section.size() : end) - k - 1);
            k = end < 0 ? section.size() : end;
        } else if (ch == QLatin1Char('0') || ch == QLatin1Char('#')) {
            anyPlace = true;
            if (seenPoint) {
                ++fracPlaces;
                if (ch == QLatin1Char('0'))
                    minFrac = fracPlaces;
            } else {
                ++intPlaces;
                if (ch == QLatin1Char('0'))
                    ++minInt;
            }
        } else if (ch == QLatin1Char('.') && !seenPoint && minExp < 0) {
            // Only the first point counts, and none after an exponent; any other point falls
            // through as a literal.
            seenPoint = true;
        } else if (ch == QLatin1Char(',')) {
            // A ',' anywhere turns grouping on and never prints itself.
            grouping = true;
        } else if ((ch == QLatin1Char('E') || ch == QLatin1Char('e')) && k + 1 < section.size() &&
                   (section.at(k + 1) == QLatin1Char('+') || section.at(k + 1) == QLatin1Char('-')) &&
                   anyPlace && minExp < 0) {
            // An E without a following sign, or one before any placeholder, is a literal. The
            // zeros after the sign give the minimum exponent width. k is stepped back one so that
            // the loop's ++k lands on the first character after them.
            expPlus = section.at(k + 1) == QLatin1Char('+');
            k += 2;
            minExp = 0;
            while (k < section.size() && section.at(k) == QLatin1Char('0')) {
                ++minExp;
                ++k;
            }
            --k;
        } else {
            literal += ch;
        }
    }
    // A section without placeholders prints only its literals, with no sign.
    if (!anyPlace)
        return prefix + suffix;

    QString intText, fracText, expText;
    if (minExp >= 0) {
        // The integer placeholders set how many digits stand before the point (at least one). The
        // value is rounded to that many digits plus the fraction places. Example: "0.00E+00" on
        // 12345 keeps "123", and the exponent is 5 - 1 = 4, giving "1.23E+04".
        const int lead = std::max(1, intPlaces);
        Decimal d = toDecimal(value);
        roundDigits(d, lead + fracPlaces);
        const int exp10 = d.digits.isEmpty() ? 0 : d.exponent - lead;
        // Pads with zeros when rounding left fewer digits than places, so zero prints as all zeros
        // with exponent 0.
        const QByteArray all = d.digits.leftJustified(lead + fracPlaces, '0');
        intText = QString::fromLatin1(all.left(lead));
        fracText = QString::fromLatin1(all.mid(lead));
        expText = QString::number(std::abs(exp10)).rightJustified(minExp, QLatin1Char('0'));
        expText.prepend(exp10 < 0 ? QStringLiteral("E-")
                                  : (expPlus ? QStringLiteral("E+") : QStringLiteral("E")));
    } else {
        Decimal d = toDecimal(value);
        roundToDecimals(d, fracPlaces);
        intText = integerPart(d);
        fracText = fractionPart(d);
        while (fracText.size() < fracPlaces)
            fracText += QLatin1Char('0');
        // With only '#' before the point, a zero integer part disappears: "#.##" on 0.5 gives
        // ".5".
        if (intText == QLatin1String("0") && minInt == 0)
            intText.clear();
        while (intText.size() < minInt)
            intText.prepend(QLatin1Char('0'));
        if (grouping)
            intText = groupThousands(intText, thousands);
    }
    // Trailing zeros in the fraction are trimmed, but never below minFrac places.
    while (fracText.size() > minFrac && fracText.endsWith(QLatin1Char('0')))
        fracText.chop(1);
    QString number = intText;
    if (!fracText.isEmpty())
        number += decimal + fracText;
    // The sign goes in front of the prefix literals.
    return (addSign ? QStringLiteral("-") : QString()) + prefix + number + expText + suffix;
}

std::optional<double> NumberText::parseFloat(const QString& text, QChar decimal)
{
    const QString s = text.trimmed();
    qsizetype k = 0;
    QString normal;
    if (k < s.size() && (s.at(k) == QLatin1Char('+') || s.at(k) == QLatin1Char('-')))
        normal += s.at(k++);
    int digits = 0;
    // Only ASCII digits count; any other digit ends the number, and the parse then fails.
    while (k < s.size() && s.at(k).isDigit() && s.at(k).unicode() < 128) {
        normal += s.at(k++);
        ++digits;
    }
    if (k < s.size() && s.at(k) == decimal) {
        normal += QLatin1Char('.');
        ++k;
        while (k < s.size() && s.at(k).isDigit() && s.at(k).unicode() < 128) {
            normal += s.at(k++);
            ++digits;
        }
    }
    // Digits before and after the point both count, so ".5" and "5." parse but "." and "" do not.
    if (digits == 0)
        return std::nullopt;
    if (k < s.size() && (s.at(k) == QLatin1Char('e') || s.at(k) == QLatin1Char('E'))) {
        normal += QLatin1Char('e');
        ++k;
        if (k < s.size() && (s.at(k) == QLatin1Char('+') || s.at(k) == QLatin1Char('-')))
            normal += s.at(k++);
        int expDigits = 0;
        while (k < s.size() && s.at(k).isDigit() && s.at(k).unicode() < 128) {
            normal += s.at(k++);
            ++expDigits;
        }
        // An exponent mark needs at least one digit.
        if (expDigits == 0)
            return std::nullopt;
    }
    // Any trailing text rejects the whole input.
    if (k != s.size())
        return std::nullopt;
    bool ok = false;
    const double v = normal.toDouble(&ok);
    // Results that are not finite are rejected.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<qint64> NumberText::parseInteger(const QString& text)
{
    QString s = text.trimmed();
    bool negative = false;
    // Only one sign is taken; in the decimal branch a second sign fails because the text must then
    // start with a digit.
    if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) {
        negative = s.at(0) == QLatin1Char('-');
        s.remove(0, 1);
    }
    bool ok = false;
    quint64 magnitude = 0;
    // "$FF" and "0xFF" both read as hexadecimal 255.
    if (s.startsWith(QLatin1Char('$')))
        magnitude = s.mid(1).toULongLong(&ok, 16);
    else if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        magnitude = s.mid(2).toULongLong(&ok, 16);
    else if (!s.isEmpty() && s.at(0).isDigit())
        magnitude = s.toULongLong(&ok, 10);
    // The magnitude may reach 2^63 only when negative, so -9223372036854775808 is accepted and
    // +9223372036854775808 is not.
    if (!ok || magnitude > quint64(INT64_MAX) + (negative ? 1 : 0))
        return std::nullopt;
    // Negation works on the unsigned magnitude, so 2^63 maps to the smallest qint64 without signed
    // overflow.
    return negative ? qint64(0 - magnitude) : qint64(magnitude);
}

} // namespace tarvex::script
