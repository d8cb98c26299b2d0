#pragma once

#include <QChar>
#include <QString>

#include <optional>
#include <vector>

namespace tarvex::script {

// The script routines' number conversions that go beyond the program's number texts (common/NumberText):
// StrToFloat and StrToInt, which read, and Format, which writes a list of arguments.
class ScriptNumbers final
{
public:
    // StrToFloat: optional blanks, sign, digits with `decimal`, optional exponent; nothing on failure.
    static std::optional<double> parseFloat(const QString& text, QChar decimal = u'.');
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
    // `error` set) when the format does not fit its arguments. %f, %n and %m write a value that is no
    // number as "NAN", "INF" or "-INF". A text that would grow past `maxLength` characters (when not
    // negative) is not built: nothing, with `error` "Out of memory".
    static std::optional<QString> format(const QString& pattern, const std::vector<FormatArg>& args,
                                         QChar decimal, QChar thousands, QString* error,
                                         qsizetype maxLength = -1);
};

} // namespace tarvex::script
