#include "CalcText.h"

#include "common/DateFormat.h"
#include "formula/ReplaceVariable.h"
#include "tariffs/TariffText.h"

namespace tarvex::calc::text {

QString fixed2(double value)
{
    return tariffs::formatNumber(value);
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
    if (!tariffs::isNumber(text))
        return std::nullopt;
    return tariffs::readNumber(text);
}

double readNumber(const QString& text)
{
    return tariffs::readNumber(text);
}

std::optional<int> parseWhole(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

bool replaceVariable(QString& formula, const QString& name, double value)
{
    return ReplaceVariable(formula, name, value);
}

std::optional<QDate> readShortDate(const QString& text)
{
    return DateFormat::machine().parse(text);
}

QString writeShortDate(const QDate& date)
{
    return DateFormat::machine().toString(date);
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
