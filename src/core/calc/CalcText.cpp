#include "CalcText.h"

#include "common/RegionalSettings.h"
#include "formula/NumberText.h"
#include "formula/ReplaceVariable.h"

#include <QStringList>

#include <cmath>

namespace tarvex::calc::text {

QString fixed2(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0.00");
    return NumberText::fixed(value, 2);
}

QString captionNumber(double value)
{
    QString s = fixed2(value);
    const qsizetype at = s.indexOf(QLatin1String(".00"));
    if (at >= 0)
        s.remove(at, 3);
    return s;
}

std::optional<double> parseNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

double readNumber(const QString& text)
{
    return parseNumber(text).value_or(0.0);
}

std::optional<int> parseWhole(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

QString nthWord(const QString& text, int n, QChar separator)
{
    const QStringList words = text.split(separator, Qt::SkipEmptyParts);
    if (n < 1 || n > words.size())
        return {};
    return words.at(n - 1);
}

bool replaceVariable(QString& formula, const QString& name, double value)
{
    return ReplaceVariable(formula, name, value);
}

std::optional<QDate> readDate(const QString& text, const QString& format, QChar separator)
{
    const QStringList parts = text.trimmed().split(separator);
    if (parts.size() != 3)
        return std::nullopt;
    // The order of day, month and year is that of their first letters in the format.
    const qsizetype dayAt = format.indexOf(QLatin1Char('d'), 0, Qt::CaseInsensitive);
    const qsizetype monthAt = format.indexOf(QLatin1Char('M'));
    const qsizetype yearAt = format.indexOf(QLatin1Char('y'), 0, Qt::CaseInsensitive);
    if (dayAt < 0 || monthAt < 0 || yearAt < 0)
        return std::nullopt;
    auto rank = [&](qsizetype at) { return int(at > dayAt) + int(at > monthAt) + int(at > yearAt); };
    int values[3] = {};
    for (int i = 0; i < 3; ++i) {
        const QString p = parts.at(i).trimmed();
        if (p.isEmpty() || p.size() > 4)
            return std::nullopt;
        for (const QChar c : p) {
            if (!c.isDigit())
                return std::nullopt;
        }
        values[i] = p.toInt();
    }
    const int day = values[rank(dayAt)];
    const int month = values[rank(monthAt)];
    int year = values[rank(yearAt)];
    if (parts.at(rank(yearAt)).trimmed().size() <= 2)
        year += year < 50 ? 2000 : 1900;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QDate> readShortDate(const QString& text)
{
    const RegionalSettings& rs = RegionalSettings::current();
    return readDate(text, rs.shortDateFormat, rs.dateSeparator);
}

QString writeShortDate(const QDate& date)
{
    return date.toString(RegionalSettings::current().shortDateFormat);
}

std::pair<QString, QString> periodParts(const QString& text)
{
    const qsizetype p = text.indexOf(QLatin1String(" - "));
    // Without " - " the first part is empty and the second starts at the third character, as the
    // position arithmetic of the period text gives it.
    if (p < 0)
        return {QString(), text.mid(2)};
    return {text.left(p), text.mid(p + 3)};
}

std::optional<Period> readPeriod(const QString& text)
{
    const auto [a, b] = periodParts(text);
    const auto first = readShortDate(a);
    const auto last = readShortDate(b);
    if (!first || !last)
        return std::nullopt;
    return Period{*first, *last};
}

} // namespace tarvex::calc::text
