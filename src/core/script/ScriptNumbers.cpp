/*
 * Parses and formats numbers for scripts, using a decimal separator the caller chooses. parseFloat
 * and parseInteger accept the whole trimmed text or fail. format implements a Delphi-style Format:
 * each % directive consumes an argument and converts it through generalWith, scientificWith or
 * fixedWith, which build on NumberText. It then pads the result to its width, checking the length
 * against maxLength before each append.
 */
#include "ScriptNumbers.h"

#include "common/NumberText.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tarvex::script {

namespace {

QString generalWith(double value, int precision, QChar decimal)
{
    QString s = NumberText::general(value, decimal);
    // 15 is the default %g precision, which NumberText::general already writes.
    if (precision == 15)
        return s;
    // Other precisions: the same rules with fewer or more digits.
    const int p = std::clamp(precision, 1, 17);
    char buffer[64];
    // Other precisions rewrite the C %g form: 1234567 at precision 3 gives 1.23e+06, then
    // 1.23E+06, 1.23E06, and 1.23E6 once leading exponent zeros go.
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
        return NumberText::general(value, decimal);
    const int p = std::clamp(precision, 1, 17);
    char buffer[64];
    // Precision counts significant digits, so p - 1 follow the point: 1234.5 at precision 3 gives
    // 1.23E+03.
    std::snprintf(buffer, sizeof buffer, "%.*E", p - 1, value);
    QString s = QString::fromLatin1(buffer);
    s.replace(QLatin1Char('.'), decimal);
    // At least three exponent digits, as Delphi writes them.
    const qsizetype e = s.indexOf(QLatin1Char('E'));
    // e + 2 skips the E and its sign, so 1.23E+03 becomes 1.23E+003.
    QString exp = s.mid(e + 2);
    while (exp.size() < 3)
        exp.prepend(QLatin1Char('0'));
    return s.left(e + 2) + exp;
}

// %f, %n and %m: the fixed form, with the texts of values that are no number.
QString fixedWith(double value, int decimals, QChar decimal, QChar thousands = QChar())
{
    if (!std::isfinite(value))
        return NumberText::general(value, decimal);
    return NumberText::fixed(value, decimals, decimal, thousands);
}

} // namespace

std::optional<double> ScriptNumbers::parseFloat(const QString& text, QChar decimal)
{
    const QString s = text.trimmed();
    qsizetype k = 0;
    QString normal;
    if (k < s.size() && (s.at(k) == QLatin1Char('+') || s.at(k) == QLatin1Char('-')))
        normal += s.at(k++);
    int digits = 0;
    // Only ASCII digits count; isDigit alone would accept digits of other scripts.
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
    // Digits on either side of the point suffice (.5 and 5. parse), but a lone sign or point does
    // not.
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
        if (expDigits == 0)
            return std::nullopt;
    }
    // Any character left over, a thousands separator included, rejects the whole text.
    if (k != s.size())
        return std::nullopt;
    bool ok = false;
    const double v = normal.toDouble(&ok);
    // A result that is not finite, such as from 1e999, is rejected.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<qint64> ScriptNumbers::parseInteger(const QString& text)
{
    QString s = text.trimmed();
    bool negative = false;
    // One leading sign is removed first, so -$FF gives -255.
    if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) {
        negative = s.at(0) == QLatin1Char('-');
        s.remove(0, 1);
    }
    bool ok = false;
    quint64 magnitude = 0;
    if (s.startsWith(QLatin1Char('$')))
        magnitude = s.mid(1).toULongLong(&ok, 16);
    else if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        magnitude = s.mid(2).toULongLong(&ok, 16);
    else if (!s.isEmpty() && s.at(0).isDigit())
        magnitude = s.toULongLong(&ok, 10);
    // A negative value may be one past INT64_MAX, so -9223372036854775808 parses, and the unsigned
    // negation gives INT64_MIN.
    if (!ok || magnitude > quint64(INT64_MAX) + (negative ? 1 : 0))
        return std::nullopt;
    return negative ? qint64(0 - magnitude) : qint64(magnitude);
}

std::optional<QString> ScriptNumbers::format(const QString& pattern, const std::vector<FormatArg>& args,
                                             QChar decimal, QChar thousands, QString* error,
                                             qsizetype maxLength)
{
    QString out;
    // A negative maxLength means no cap.
    const auto tooLong = [&](qsizetype more) {
        if (maxLength < 0 || out.size() + more <= maxLength)
            return false;
        if (error)
            *error = QStringLiteral("Out of memory");
        return true;
    };
    size_t next = 0;
    qsizetype k = 0;
    // The error quotes the directive from its % to the current character.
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
            // The cap at 100000 keeps long digit runs from overflowing an int.
            value = std::min(value * 10 + pattern.at(k).digitValue(), 100000);
            any = true;
            ++k;
        }
        return any;
    };
    while (k < pattern.size()) {
        const QChar ch = pattern.at(k);
        if (ch != QLatin1Char('%')) {
            if (tooLong(1))
                return std::nullopt;
            out += ch;
            ++k;
            continue;
        }
        const qsizetype start = k++;
        if (k < pattern.size() && pattern.at(k) == QLatin1Char('%')) {
            if (tooLong(1))
                return std::nullopt;
            out += QLatin1Char('%');
            ++k;
            continue;
        }
        int number = 0;
        const qsizetype mark = k;
        // An index like %1: sets the next argument and later directives continue from it, so '%1:s
        // %s' uses arguments 1 and 2; without the colon the digits are reread as a width.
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
            readNumber(precision);
        }
        // A % at the pattern's end, or an argument index past the list, fails the whole format.
        if (k >= pattern.size() || next >= args.size())
            return fail(start);
        const FormatArg& arg = args[next++];
        const QChar type = pattern.at(k).toLower();
        const bool isNumber = arg.kind != FormatArg::String;
        const double real = arg.kind == FormatArg::Float ? arg.number : double(arg.integer);
        QString text;
        switch (type.unicode()) {
        case 'd':
        case 'u':
        case 'x': {
            if (arg.kind != FormatArg::Integer)
                return fail(start);
            qint64 v = arg.integer;
            // Negative values within 32 bits print in their 32-bit unsigned form: -1 gives
            // 4294967295 with %u and FFFFFFFF with %x.
            if (type == QLatin1Char('u') && v < 0)
                v = v >= INT32_MIN ? qint64(quint32(v)) : v;
            text = type == QLatin1Char('x') ? QString::number(quint64(v), 16).toUpper()
                                            : QString::number(std::abs(v));
            if (type == QLatin1Char('x') && v < 0 && v >= INT32_MIN)
                text = QString::number(quint32(v), 16).toUpper();
            // Precision is a minimum digit count, padded before the sign: %.4d of -5 gives -0005.
            while (precision > 0 && text.size() < precision)
                text.prepend(QLatin1Char('0'));
            if (type == QLatin1Char('d') && v < 0)
                text.prepend(QLatin1Char('-'));
            break;
        }
        case 'e':
            if (!isNumber)
                return fail(start);
            text = scientificWith(real, precision < 0 ? 15 : precision, decimal);
            break;
        case 'f':
            if (!isNumber)
                return fail(start);
            // Fixed forms default to 2 decimals and take at most 18; %n and %m also group
            // thousands.
            text = fixedWith(real, precision < 0 ? 2 : std::min(precision, 18), decimal);
            break;
        case 'n':
        case 'm':
            if (!isNumber)
                return fail(start);
            text = fixedWith(real, precision < 0 ? 2 : std::min(precision, 18), decimal, thousands);
            break;
        case 'g':
            if (!isNumber)
                return fail(start);
            text = generalWith(real, precision < 0 ? 15 : precision, decimal);
            break;
        case 's':
            if (arg.kind != FormatArg::String)
                return fail(start);
            // For %s, precision is a maximum length: %.3s of 'abcdef' gives 'abc'.
            text = precision >= 0 ? arg.text.left(precision) : arg.text;
            break;
        default:
            return fail(start);
        }
        ++k;
        // The width counts against maxLength before padding, because padding can make the text
        // that long.
        if (tooLong(std::max<qsizetype>(text.size(), width)))
            return std::nullopt;
        // Padding is spaces, added on the right after a '-': %-5d of 42 gives '42   '.
        if (text.size() < width)
            text = left ? text.leftJustified(width) : text.rightJustified(width);
        out += text;
    }
    return out;
}

} // namespace tarvex::script
