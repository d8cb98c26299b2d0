/*
 * Renders a pattern with %-specifiers against a list of FormatArg values. The main loop copies
 * plain text; for each '%' it reads an optional argument index, a '-' flag, a width and a
 * precision, then takes the next argument and formats it by its type letter. %f, %n and %m reuse
 * fixed. generalWith and scientificWith build the %g and %e forms from snprintf output. Any
 * mismatch ends the whole call with no text and an error message.
 */
#include "NumberText.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdio>

// NumberText::format, Delphi's Format.
namespace tarvex::script {

namespace {

// Precision 15 defers to floatToStr; other precisions reshape snprintf's %g output. Example:
// 1234567 at precision 3 prints "1.23e+06", becomes "1.23E+06", then "1.23E06", and the regex
// drops the exponent's leading zeros to give "1.23E6".
QString generalWith(double value, int precision, QChar decimal)
{
    QString s = NumberText::floatToStr(value, decimal);
    if (precision == 15)
        return s;
    // Other precisions: the same rules with fewer or more digits.
    const int p = std::clamp(precision, 1, 17);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", p, value);
    s = QString::fromLatin1(buffer).toUpper();
    s.replace(QLatin1Char('.'), decimal);
    s.replace(QLatin1String("E+"), QLatin1String("E"));
    s.replace(QRegularExpression(QStringLiteral("E(-?)0+(\\d)")), QStringLiteral("E\\1\\2"));
    return s;
}

QString scientificWith(double value, int precision, QChar decimal)
{
    if (!std::isfinite(value))
        return NumberText::floatToStr(value, decimal);
    const int p = std::clamp(precision, 1, 17);
    char buffer[64];
    // %E with p - 1 decimals gives p significant digits. Example: 1500 at precision 3 prints
    // "1.50E+03", which is widened below to "1.50E+003".
    std::snprintf(buffer, sizeof buffer, "%.*E", p - 1, value);
    QString s = QString::fromLatin1(buffer);
    s.replace(QLatin1Char('.'), decimal);
    // At least three exponent digits, as Delphi writes them.
    const qsizetype e = s.indexOf(QLatin1Char('E'));
    // Position e + 1 holds the exponent sign, so the digits start at e + 2.
    QString exp = s.mid(e + 2);
    while (exp.size() < 3)
        exp.prepend(QLatin1Char('0'));
    return s.left(e + 2) + exp;
}

} // namespace

std::optional<QString> NumberText::format(const QString& pattern, const std::vector<FormatArg>& args,
                                          QChar decimal, QChar thousands, QString* error)
{
    QString out;
    size_t next = 0;
    qsizetype k = 0;
    // Quotes the pattern from the '%' up to where reading stopped, so the message shows the faulty
    // specifier.
    const auto fail = [&](qsizetype from) -> std::optional<QString> {
        if (error)
            *error = QStringLiteral("Format '%1' invalid or incompatible with argument")
                         .arg(pattern.mid(from, k - from + 1));
        return std::nullopt;
    };
    const auto readNumber = [&](int& value) {
        bool any = false;
        value = 0;
        while (k < pattern.size() && pattern.at(k).isDigit()) {
            // Caps numbers at 100000 so a long digit run cannot overflow int.
            value = std::min(value * 10 + pattern.at(k).digitValue(), 100000);
            any = true;
            ++k;
        }
        return any;
    };
    while (k < pattern.size()) {
        const QChar ch = pattern.at(k);
        if (ch != QLatin1Char('%')) {
            out += ch;
            ++k;
            continue;
        }
        const qsizetype start = k++;
        if (k < pattern.size() && pattern.at(k) == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++k;
            continue;
        }
        int number = 0;
        const qsizetype mark = k;
        // Digits followed by ':' select the argument index, and later specifiers continue from
        // there. Otherwise the digits are rewound and read again as the width.
        if (readNumber(number) && k < pattern.size() && pattern.at(k) == QLatin1Char(':')) {
            next = size_t(number);
            ++k;
        } else {
            k = mark;
        }
        bool left = false;
        if (k < pattern.size() && pattern.at(k) == QLatin1Char('-')) {
            left = true;
            ++k;
        }
        int width = 0;
        readNumber(width);
        int precision = -1;
        if (k < pattern.size() && pattern.at(k) == QLatin1Char('.')) {
            ++k;
            // A '.' with no digits leaves precision 0, not the default -1.
            readNumber(precision);
        }
        if (k >= pattern.size() || next >= args.size())
            return fail(start);
        const FormatArg& arg = args[next++];
        // Type letters are case-insensitive.
        const QChar type = pattern.at(k).toLower();
        const bool isNumber = arg.kind != FormatArg::String;
        // Integer arguments are also accepted by the float types, converted to double.
        const double real = arg.kind == FormatArg::Float ? arg.number : double(arg.integer);
        QString text;
        switch (type.unicode()) {
        case 'd':
        case 'u':
        case 'x': {
            if (arg.kind != FormatArg::Integer)
                return fail(start);
            qint64 v = arg.integer;
            // Negative values within the 32-bit range print in their unsigned 32-bit form: -1
            // gives 4294967295 with %u and FFFFFFFF with %x.
            if (type == QLatin1Char('u') && v < 0)
                v = v >= INT32_MIN ? qint64(quint32(v)) : v;
            text = type == QLatin1Char('x') ? QString::number(quint64(v), 16).toUpper()
                                            : QString::number(std::abs(v));
            if (type == QLatin1Char('x') && v < 0 && v >= INT32_MIN)
                text = QString::number(quint32(v), 16).toUpper();
            // Precision pads the digits, not the sign: -5 with %.4d gives "-0005".
            while (precision > 0 && text.size() < precision)
                text.prepend(QLatin1Char('0'));
            if (type == QLatin1Char('d') && v < 0)
                text.prepend(QLatin1Char('-'));
            break;
        }
        case 'e':
            if (!isNumber)
                return fail(start);
            // %e and %g default to 15 significant digits.
            text = scientificWith(real, precision < 0 ? 15 : precision, decimal);
            break;
        case 'f':
            if (!isNumber)
                return fail(start);
            // %f, %n and %m default to two decimals and allow at most 18; only %n and %m group
            // thousands.
            text = fixed(real, precision < 0 ? 2 : std::min(precision, 18), decimal);
            break;
        case 'n':
        case 'm':
            if (!isNumber)
                return fail(start);
            text = fixed(real, precision < 0 ? 2 : std::min(precision, 18), decimal, thousands);
            break;
        case 'g':
            if (!isNumber)
                return fail(start);
            text = generalWith(real, precision < 0 ? 15 : precision, decimal);
            break;
        case 's':
            if (arg.kind != FormatArg::String)
                return fail(start);
            // Precision cuts a string to that many characters.
            text = precision >= 0 ? arg.text.left(precision) : arg.text;
            break;
        // Any other type letter fails.
        default:
            return fail(start);
        }
        // Consumes the type letter.
        ++k;
        // Width pads with spaces, on the right when '-' was given, and never shortens a longer
        // text.
        if (text.size() < width)
            text = left ? text.leftJustified(width) : text.rightJustified(width);
        out += text;
    }
    return out;
}

} // namespace tarvex::script
