/*
 * Makes tariff formulas and charge bases readable. The constructor writes the call's figures once
 * into a fixed table of 14 name–text pairs. formula replaces each name in table order, and
 * chargeBase spells out the part after the first comma. The composer builds one instance per
 * composition and passes it to the item placeholders.
 */
#include "ReadableTerms.h"

#include "ProformaSource.h"

#include "common/NumberText.h"

namespace tarvex::proforma {
namespace {

QString decimals2(double value)
{
    // Two decimals: a gt of 1234.5 gives "1234.50" and the entry "1234.50 GT".
    return NumberText::fixed(value, 2);
}

QString whole(int value)
{
    return QString::number(value);
}

} // namespace

// Longer names come before names they begin with: DAYSM1 before DAYS, TCL and TCD before TC, CTRSL
// and CTRSD before CTRS. This keeps "DAYSM1" from turning into the days text followed by "M1".
ReadableTerms::ReadableTerms(const ProformaSource& v)
    : m_terms{{
          {QLatin1String("DAYSM1"), whole(v.daysM1) + QLatin1String(" days")},
          {QLatin1String("DAYS"), whole(v.days) + QLatin1String(" days")},
          {QLatin1String("GT"), decimals2(v.gt) + QLatin1String(" GT")},
          {QLatin1String("NT"), decimals2(v.nt) + QLatin1String(" NT")},
          {QLatin1String("LOA"), decimals2(v.loa) + QLatin1String(" LOA")},
          {QLatin1String("BEAM"), decimals2(v.beam) + QLatin1String(" BEAM")},
          {QLatin1String("TCL"), decimals2(v.tcl) + QLatin1String(" T.Cargo Load.")},
          {QLatin1String("TCD"), decimals2(v.tcd) + QLatin1String(" T.Cargo Disc.")},
          {QLatin1String("TC"), decimals2(v.tc) + QLatin1String(" T.Cargo")},
          {QLatin1String("CTRSL"), decimals2(v.ctrsl) + QLatin1String(" Containers Load.")},
          {QLatin1String("CTRSD"), decimals2(v.ctrsd) + QLatin1String(" Containers Disc.")},
          {QLatin1String("CTRS"), decimals2(v.ctrs) + QLatin1String(" Containers")},
          {QLatin1String("HP"), decimals2(v.hp) + QLatin1String(" HP")},
          {QLatin1String("APPD"), QStringLiteral(" of above values,")},
      }}
{}

QString ReadableTerms::formula(const QString& formula) const
{
    QString text = formula;
    // Case-sensitive, and every occurrence of each name is replaced before the next name is tried.
    for (const auto& [name, replacement] : m_terms)
        text.replace(name, replacement, Qt::CaseSensitive);
    return text;
}

QString ReadableTerms::chargeBase(const QString& chargeBase, const QString& currencyName)
{
    // Only the first comma counts, and a text without one is returned unchanged.
    const qsizetype comma = chargeBase.indexOf(QLatin1Char(','));
    if (comma < 0)
        return chargeBase;
    const QString lower = chargeBase.toLower();
    // Lower-cased so that "MAX(" and "Min(" count too. The result is the text before the first
    // comma.
    if (lower.contains(QLatin1String("max(")) || lower.contains(QLatin1String("min(")))
        return chargeBase.left(comma);

    const QString after = chargeBase.mid(comma + 1);
    const QString notLess = after.trimmed();
    // A text that ends in a comma, or in a comma and blanks, is returned unchanged.
    if (notLess.isEmpty())
        return chargeBase;
    // The blanks around the not-less part stay where they are.
    qsizetype lead = 0;
    // For "Euro/gtu, 100": the comma is at 8, after is " 100", lead is 1 and notLess is "100",
    // giving "Euro/gtu, not less than 100 Euro".
    while (lead < after.size() && after.at(lead).isSpace())
        ++lead;
    // trail counts the blanks after the not-less value; they are kept after the currency name.
    const qsizetype trail = after.size() - lead - notLess.size();
    return chargeBase.left(comma + 1) + after.left(lead) + QLatin1String("not less than ") + notLess +
           QLatin1Char(' ') + currencyName + after.right(trail);
}

} // namespace tarvex::proforma
