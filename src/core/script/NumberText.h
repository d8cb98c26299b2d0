#pragma once

#include <QChar>
#include <QString>

#include <optional>
#include <vector>

namespace tarvex::script {

// Number texts as Delphi writes and reads them. Every rounding goes through the number's 15 significant
// decimal digits, so 12.345 rounds to 12.35 at two decimals although its binary value is slightly less.
class NumberText final
{
public:
    // FloatToStr: the shortest of fixed and scientific form with 15 significant digits ("0.3", "1E15",
    // "1.5E-7"); scientific when the decimal exponent is below -5 or at least 15. NAN, INF, -INF.
    static QString floatToStr(double value, QChar decimal = QLatin1Char('.'));
    // FormatFloat with the pattern characters 0 # . , E+ E- e+ e-, quoted literals and ";"-sections.
    static QString formatFloat(const QString& pattern, double value, QChar decimal = QLatin1Char('.'),
                               QChar thousands = QLatin1Char(','));
    // The program's number texts: pattern "0.00" with "." as decimal point ("0.00", never "-0.00").
    static QString twoDecimals(double value) { return fixed(value, 2); }
    // The value with `decimals` decimals, rounded half away from zero on its 15 significant digits.
    static QString fixed(double value, int decimals, QChar decimal = QLatin1Char('.'),
                         QChar thousands = QChar());
    // StrToFloat: optional blanks, sign, digits with `decimal`, optional exponent; nothing on failure.
    static std::optional<double> parseFloat(const QString& text, QChar decimal = QLatin1Char('.'));
    // StrToInt: decimal or $hex, optional sign and blanks; nothing on failure or overflow.
    static std::optional<qint64> parseInteger(const QString& text);

    struct FormatArg
    {
        enum Kind { Integer, Float, String } kind = Integer;
        qint64 integer = 0;
        double number = 0.0;
        QString text;
    };
    // Format with %d %u %x %e %f %g %n %m %s %p and %%, "[index:][-][width][.precision]"; nothing (with
    // `error` set) when the format does not fit its arguments.
    static std::optional<QString> format(const QString& pattern, const std::vector<FormatArg>& args,
                                         QChar decimal, QChar thousands, QString* error);
};

} // namespace tarvex::script
