/*
 * Fills the placeholders of proforma template lines with the values of one call, section or
 * applied tariff. Each public method first returns a line without "<<" as it is, then hands
 * substitute() a fixed list of placeholders, each paired with a lambda that makes its text.
 * substitute() goes through the list in order and calls a lambda only when the line, as changed so
 * far, still holds its placeholder. Numbers are formatted here: measures and cargo with two
 * decimals, container counts rounded to whole numbers, thruster flags as "- yes" or "- no".
 */
#include "Placeholders.h"

#include "ProformaOptions.h"
#include "ProformaSource.h"
#include "ReadableTerms.h"
#include "SecondCurrency.h"

#include "calc/AppliedTariffs.h"
#include "common/NumberText.h"
#include "tariffs/TariffText.h"

#include <cmath>
#include <functional>
#include <initializer_list>
#include <utility>

namespace tarvex::proforma {
namespace {

// A placeholder and what makes the text that replaces it.
using Substitution = std::pair<QLatin1String, std::function<QString()>>;

// A cheap first test shared by the three public methods: a line without "<<" skips building the
// substitution list and is returned as it is.
bool hasPlaceholder(const QString& line)
{
    return line.contains(QLatin1String("<<"));
}

// Each placeholder in turn replaced wherever the line holds it then (a text put in by one before may hold
// it); a replacement text is only made for a placeholder the line holds.
QString substitute(QString line, std::initializer_list<Substitution> substitutions)
{
    // Every placeholder begins with '<': it is looked for only where one stands.
    const auto holds = [&line](QLatin1String placeholder) {
        // The view is made afresh on every call because the replacements made before change the
        // line it looks at, and may also move its storage.
        const QStringView text(line);
        // Steps from one '<' to the next; for "<<VESSEL_NAME>>" in "Name: <<VESSEL_NAME>>", the
        // first '<' found, at 6, already starts the placeholder.
        for (qsizetype at = text.indexOf(u'<'); at >= 0; at = text.indexOf(u'<', at + 1)) {
            if (text.sliced(at).startsWith(placeholder))
                return true;
        }
        return false;
    };
    for (const auto& [placeholder, replacement] : substitutions) {
        // Testing first keeps each lambda from running for a placeholder the line lacks; Qt's
        // replace then changes every occurrence at once.
        if (holds(placeholder))
            line.replace(placeholder, replacement(), Qt::CaseSensitive);
    }
    return line;
}

QString decimals2(double value)
{
    // Used for the vessel's measures, its power and the cargo tonnages.
    return NumberText::fixed(value, 2);
}

// Container counts are whole numbers; a fraction rounds to the nearest, halves away from zero.
QString rounded(double value)
{
    // std::round takes halves away from zero, so 12.5 containers print as 13 and 12.4 as 12, with
    // no decimals.
    return NumberText::fixed(std::round(value), 0);
}

// " (<converted amount> <code>)" after an amount; nothing without a second currency.
QString secondAmount(const SecondCurrency& second, const QString& amount, QChar decimal)
{
    // When the conversion gives an empty text nothing is appended; otherwise a text X becomes "
    // (X)".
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
    // The lambdas capture the source by reference and run, if at all, inside this call; the days
    // go through QString::number, and the tags "<mer>", "<uti>" and "<psv>" become fixed words.
    return substitute(
        line, {
                  {QLatin1String("<<TARIFFS_SUBJECTOP>>"), [&]() -> QString { return s.subjectOperation; }},
                  {QLatin1String("<<TARIFFS_SUBJECT>>"), [&]() -> QString { return s.subjectName; }},
                  {QLatin1String("<<DAYS>>"), [&]() -> QString { return QString::number(s.days); }},
                  {QLatin1String("<<DAYSPERIOD>>"), [&]() -> QString { return s.callPeriod; }},
                  {QLatin1String("<<VESSEL_NAME>>"), [&]() -> QString { return s.vesselName; }},
                  {QLatin1String("<<VESSEL_CARGO>>"), [&]() -> QString { return s.cargoName; }},
                  {QLatin1String("<<VESSEL_TYPE>>"), [&]() -> QString { return s.vesselType; }},
                  {QLatin1String("<mer>"), []() -> QString { return QStringLiteral("(merchant)"); }},
                  {QLatin1String("<uti>"), []() -> QString { return QStringLiteral("(utilitary)"); }},
                  {QLatin1String("<psv>"), []() -> QString { return QStringLiteral("(public serv.)"); }},
                  {QLatin1String("<<VESSEL_GT>>"), [&]() -> QString { return decimals2(s.gt); }},
                  {QLatin1String("<<VESSEL_NT>>"), [&]() -> QString { return decimals2(s.nt); }},
                  {QLatin1String("<<VESSEL_LOA>>"), [&]() -> QString { return decimals2(s.loa); }},
                  {QLatin1String("<<VESSEL_BEAM>>"), [&]() -> QString { return decimals2(s.beam); }},
                  {QLatin1String("<<CARGO_OPERATED>>"), [&]() -> QString { return decimals2(s.tc); }},
                  {QLatin1String("<<CARGO_LOADED>>"), [&]() -> QString { return decimals2(s.tcl); }},
                  {QLatin1String("<<CARGO_DISCHARGED>>"), [&]() -> QString { return decimals2(s.tcd); }},
                  {QLatin1String("<<CONTAINERS_OPERATED>>"), [&]() -> QString { return rounded(s.ctrs); }},
                  {QLatin1String("<<CONTAINERS_LOADED>>"), [&]() -> QString { return rounded(s.ctrsl); }},
                  {QLatin1String("<<CONTAINERS_DISCHARGED>>"), [&]() -> QString { return rounded(s.ctrsd); }},
                  {QLatin1String("<<VESSEL_HP>>"), [&]() -> QString { return decimals2(s.hp); }},
                  {QLatin1String("<<BOWTHRUSTER>>"), [&]() -> QString { return yesNo(s.bowThruster); }},
                  {QLatin1String("<<STERNTHRUSTER>>"), [&]() -> QString { return yesNo(s.sternThruster); }},
                  {QLatin1String("<<USER_NAME>>"), [&]() -> QString { return s.userName; }},
                  {QLatin1String("<<AGENCY_NAME>>"), [&]() -> QString { return s.agencyName; }},
              });
}

QString Placeholders::section(const QString& line, const QString& name, const QString& total,
                              const QString& currencyName, const SecondCurrency& second, QChar decimal)
{
    if (!hasPlaceholder(line))
        return line;
    return substitute(line, {
                                {QLatin1String("<<SECTION_NAME>>"), [&]() -> QString { return name; }},
                                {QLatin1String("<<SECTION_TOTAL>>"),
                                 [&]() -> QString {
                                     // With total "1250.00", currency "EUR" and no converted text,
                                     // the result is "1250.00 EUR"; the total's conversion uses
                                     // the separator passed in.
                                     return total + QLatin1Char(' ') + currencyName +
                                            secondAmount(second, total, decimal);
                                 }},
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
    // As with the formula, the readable charge base is made only for a line that shows it; without
    // explicitFormula the record's own text is used.
    QString chargeBase;
    if (line.contains(QLatin1String("<<TARIFF_CHARGEBASE>>")))
        chargeBase = options.explicitFormula
                         ? ReadableTerms::chargeBase(record.chargeBase, options.currencyName)
                         : record.chargeBase;
    return substitute(line,
                      {
                          {QLatin1String("<<TARIFF_CODE>>"), [&]() -> QString { return record.code; }},
                          {QLatin1String("<<TARIFF_NAME>>"), [&]() -> QString { return record.name; }},
                          {QLatin1String("<<TARIFF_FORMULA>>"), [&]() -> QString { return formula; }},
                          {QLatin1String("<<TARIFF_CHARGEBASE>>"), [&]() -> QString { return chargeBase; }},
                          {QLatin1String("<<TARIFF_VALUE>>"),
                           [&]() -> QString {
                               // Value "120.00", currency "EUR", no converted text and suffix "*"
                               // give "120.00 EUR*".
                               QString text = record.value + QLatin1Char(' ') + options.currencyName;
                               // The tariff value is handed to the conversion with '.' as its
                               // decimal separator, not with a separator passed in as section
                               // lines do.
                               text += secondAmount(options.secondCurrency, record.value, QLatin1Char('.'));
                               text += valueSuffix;
                               return text;
                           }},
                      });
}

} // namespace tarvex::proforma
