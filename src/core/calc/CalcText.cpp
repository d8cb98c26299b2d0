/*
 * Gives the estimate one place for its number texts and formula variable replacement, passing each
 * call on to the tariffs text helpers or ReplaceVariable.
 */
#include "CalcText.h"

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
    // fixed2 always writes two decimals, so ".00" can only be the fraction: 1000 gives "1000.00",
    // then "1000".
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
    // toInt refuses decimals and values outside int's range, so "12.5" or "99999999999" gives
    // nothing.
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

bool replaceVariable(QString& formula, const QString& name, double value)
{
    return ReplaceVariable(formula, name, value);
}

} // namespace tarvex::calc::text
