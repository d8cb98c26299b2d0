#include "Placeholders.h"

#include "ProformaOptions.h"
#include "ProformaSource.h"
#include "ReadableTerms.h"
#include "SecondCurrency.h"

#include "calc/AppliedTariffs.h"
#include "common/NumberText.h"
#include "tariffs/TariffText.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace tarvex::proforma {
namespace {

using Substitution = std::pair<QLatin1String, QString>;

bool hasPlaceholder(const QString& line)
{
    return line.contains(QLatin1String("<<"));
}

QString substitute(QString line, std::initializer_list<Substitution> substitutions)
{
    for (const auto& [placeholder, replacement] : substitutions)
        line.replace(placeholder, replacement, Qt::CaseSensitive);
    return line;
}

QString decimals2(double value)
{
    return NumberText::fixed(value, 2);
}

// Container counts are whole numbers; a fraction rounds to the nearest, halves away from zero.
QString rounded(double value)
{
    return NumberText::fixed(std::round(value), 0);
}

// " (<converted amount> <code>)" after an amount; nothing without a second currency.
QString secondAmount(const SecondCurrency& second, const QString& amount, QChar decimal)
{
    const QString converted = second.amountText(amount, decimal);
    return converted.isEmpty() ? QString() : QStringLiteral(" (") + converted + QLatin1Char(')');
}

QString yesNo(bool checked)
{
    return checked ? QStringLiteral("- yes") : QStringLiteral("- no");
}

} // namespace

QString Placeholders::general(const QString& line, const ProformaSource& s)
{
    if (!hasPlaceholder(line))
        return line;
    return substitute(line, {
                                {QLatin1String("<<TARIFFS_SUBJECTOP>>"), s.subjectOperation},
                                {QLatin1String("<<TARIFFS_SUBJECT>>"), s.subjectName},
                                {QLatin1String("<<DAYS>>"), QString::number(s.days)},
                                {QLatin1String("<<DAYSPERIOD>>"), s.callPeriod},
                                {QLatin1String("<<VESSEL_NAME>>"), s.vesselName},
                                {QLatin1String("<<VESSEL_CARGO>>"), s.cargoName},
                                {QLatin1String("<<VESSEL_TYPE>>"), s.vesselType},
                                {QLatin1String("<mer>"), QStringLiteral("(merchant)")},
                                {QLatin1String("<uti>"), QStringLiteral("(utilitary)")},
                                {QLatin1String("<psv>"), QStringLiteral("(public serv.)")},
                                {QLatin1String("<<VESSEL_GT>>"), decimals2(s.gt)},
                                {QLatin1String("<<VESSEL_NT>>"), decimals2(s.nt)},
                                {QLatin1String("<<VESSEL_LOA>>"), decimals2(s.loa)},
                                {QLatin1String("<<VESSEL_BEAM>>"), decimals2(s.beam)},
                                {QLatin1String("<<CARGO_OPERATED>>"), decimals2(s.tc)},
                                {QLatin1String("<<CARGO_LOADED>>"), decimals2(s.tcl)},
                                {QLatin1String("<<CARGO_DISCHARGED>>"), decimals2(s.tcd)},
                                {QLatin1String("<<CONTAINERS_OPERATED>>"), rounded(s.ctrs)},
                                {QLatin1String("<<CONTAINERS_LOADED>>"), rounded(s.ctrsl)},
                                {QLatin1String("<<CONTAINERS_DISCHARGED>>"), rounded(s.ctrsd)},
                                {QLatin1String("<<VESSEL_HP>>"), decimals2(s.hp)},
                                {QLatin1String("<<BOWTHRUSTER>>"), yesNo(s.bowThruster)},
                                {QLatin1String("<<STERNTHRUSTER>>"), yesNo(s.sternThruster)},
                                {QLatin1String("<<USER_NAME>>"), s.userName},
                                {QLatin1String("<<AGENCY_NAME>>"), s.agencyName},
                            });
}

QString Placeholders::section(const QString& line, const QString& name, const QString& total,
                              const QString& currencyName, const SecondCurrency& second, QChar decimal)
{
    if (!hasPlaceholder(line))
        return line;
    return substitute(line,
                      {
                          {QLatin1String("<<SECTION_NAME>>"), name},
                          {QLatin1String("<<SECTION_TOTAL>>"),
                           total + QLatin1Char(' ') + currencyName + secondAmount(second, total, decimal)},
                      });
}

QString Placeholders::item(const QString& line, const calc::TSecItem& record, const ReadableTerms& terms,
                           const ProformaOptions& options, const QString& valueSuffix)
{
    if (!hasPlaceholder(line))
        return line;
    // A tariff marked "formula not printed" shows its value instead, whatever the option says. The
    // rewritten texts are only made for a line that shows them.
    QString formula;
    if (line.contains(QLatin1String("<<TARIFF_FORMULA>>"))) {
        if (tariffs::hasFormulaNotPrintedMark(record.remark))
            formula = record.value;
        else if (options.explicitFormula)
            formula = terms.formula(record.formula);
        else
            formula = record.formula;
    }
    QString chargeBase;
    if (line.contains(QLatin1String("<<TARIFF_CHARGEBASE>>")))
        chargeBase = options.explicitFormula
                         ? ReadableTerms::chargeBase(record.chargeBase, options.currencyName)
                         : record.chargeBase;
    return substitute(line, {
                                {QLatin1String("<<TARIFF_CODE>>"), record.code},
                                {QLatin1String("<<TARIFF_NAME>>"), record.name},
                                {QLatin1String("<<TARIFF_FORMULA>>"), formula},
                                {QLatin1String("<<TARIFF_CHARGEBASE>>"), chargeBase},
                                {QLatin1String("<<TARIFF_VALUE>>"),
                                 record.value + QLatin1Char(' ') + options.currencyName +
                                     secondAmount(options.secondCurrency, record.value, QLatin1Char('.')) +
                                     valueSuffix},
                            });
}

} // namespace tarvex::proforma
