/*
 * Implements the field checks shared by the record editor and the file check. The range, not-less
 * and validity checks parse the text with the TariffText readers. The charge-base check strips
 * each known unit and the currency once, and accepts the text if nothing is left. The formula
 * check puts sample values in place of the calculation variables, evaluates the result with
 * TEditExp, and accepts it when no error is raised.
 */
#include "TariffRowCheck.h"

#include "TariffSections.h"

#include "TariffText.h"
#include "ValidityPeriod.h"

#include "datafile/TXStringGrid.h"
#include "formula/EditExp.h"

namespace tarvex::tariffs {
namespace {

// The sample values of the calculation variables, in the order they are replaced: a longer name before a
// shorter one it contains ("daysm1" before "days", "tthp" before "thp" before "hp").
struct Sample
{
    QLatin1String name;
    QLatin1String value;
};
// Replacement is by plain substring, ignoring case, so a name also matches inside a longer one;
// hence the order. Every value holds only digits, '.' or '*', so no later name can match inside an
// inserted value.
constexpr Sample kSamples[] = {
    {QLatin1String("SCRIPT"), QLatin1String("1")},  {QLatin1String("%"), QLatin1String("*0.01*")},
    {QLatin1String("appd"), QLatin1String("100")},  {QLatin1String("daysm1"), QLatin1String("9")},
    {QLatin1String("days"), QLatin1String("10")},   {QLatin1String("loa"), QLatin1String("100")},
    {QLatin1String("gt"), QLatin1String("8000")},   {QLatin1String("nt"), QLatin1String("6000")},
    {QLatin1String("tcl"), QLatin1String("2000")},  {QLatin1String("tcd"), QLatin1String("1000")},
    {QLatin1String("tc"), QLatin1String("3000")},   {QLatin1String("ctrsl"), QLatin1String("200")},
    {QLatin1String("ctrsd"), QLatin1String("100")}, {QLatin1String("ctrs"), QLatin1String("300")},
    {QLatin1String("tugs"), QLatin1String("3")},    {QLatin1String("tthrs"), QLatin1String("3")},
    {QLatin1String("ttmns"), QLatin1String("180")}, {QLatin1String("ttls"), QLatin1String("3")},
    {QLatin1String("tthp"), QLatin1String("3600")}, {QLatin1String("thrs"), QLatin1String("1")},
    {QLatin1String("tmns"), QLatin1String("60")},   {QLatin1String("tls"), QLatin1String("1")},
    {QLatin1String("thp"), QLatin1String("1200")},  {QLatin1String("hp"), QLatin1String("1000")},
    {QLatin1String("wtrt"), QLatin1String("100")},  {QLatin1String("wtbh"), QLatin1String("5")},
    {QLatin1String("kwhs"), QLatin1String("3000")}, {QLatin1String("fbmts"), QLatin1String("200")},
    {QLatin1String("rezt"), QLatin1String("5")},    {QLatin1String("bthr"), QLatin1String("1")},
    {QLatin1String("sthr"), QLatin1String("1")},    {QLatin1String("beam"), QLatin1String("12")},
};

// The charge-base units, in the order they are removed: a longer unit before a shorter one it begins with.
constexpr QLatin1String kUnits[] = {
    QLatin1String("/day(-1)"),   QLatin1String("/day"),           QLatin1String("/month"),
    QLatin1String("/meter"),     QLatin1String("/beammeter"),     QLatin1String("/gtu"),
    QLatin1String("/ntu"),       QLatin1String("/tcuload"),       QLatin1String("/tcudischarge"),
    QLatin1String("/tcu"),       QLatin1String("/containerload"), QLatin1String("/containerdischarge"),
    QLatin1String("/container"), QLatin1String("/tugshour"),      QLatin1String("/tugsminute"),
    QLatin1String("/tugsline"),  QLatin1String("/tugshpu"),       QLatin1String("/tughour"),
    QLatin1String("/tugminute"), QLatin1String("/tugline"),       QLatin1String("/tughpu"),
    QLatin1String("/hpu"),       QLatin1String("/bowthruster"),   QLatin1String("/sternthruster"),
    QLatin1String("/tug"),       QLatin1String("/waterton"),      QLatin1String("/wbhour"),
    QLatin1String("/kwh"),       QLatin1String("/fbmeter"),       QLatin1String("/residueton"),
};

template <class Text>
void removeFirst(QString& text, const Text& part)
{
    // An empty part, such as a blank currency, leaves the text alone. Otherwise only the first
    // occurrence, letter case ignored, is removed.
    const qsizetype at = part.isEmpty() ? -1 : text.indexOf(part, 0, Qt::CaseInsensitive);
    if (at >= 0)
        text.remove(at, part.size());
}

// The bounds of a range: the first two words between "-", trimmed.
struct Bounds
{
    QString lowText;
    double low = 0;
    double high = 0;
};
Bounds boundsOf(const QString& text)
{
    Bounds b;
    // Since '-' is the separator, a bound cannot carry a minus sign. A missing or unreadable bound
    // reads as 0 through readNumber.
    b.lowText = nthWord(text, QStringLiteral("-"), 1).trimmed();
    b.low = readNumber(b.lowText);
    b.high = readNumber(nthWord(text, QStringLiteral("-"), 2));
    return b;
}

} // namespace

QString TariffRowCheck::fieldName(Field field)
{
    switch (field) {
    case Field::Code:
        return columnTitle(column::Code);
    case Field::Validity:
        return columnTitle(column::Validity);
    case Field::Tariff:
        return columnTitle(column::Tariff);
    case Field::ChargeBase:
    case Field::NotLess:
        return columnTitle(column::ChargeBase);
    case Field::TonnageRange:
        return columnTitle(column::Tonnage);
    case Field::LoaRange:
        return columnTitle(column::Loa);
    case Field::Script:
        return QStringLiteral("Script");
    }
    // Reached only for a value outside the enumerators.
    return {};
}

bool TariffRowCheck::tonnageRangeAccepted(const QString& text)
{
    QString range = text.toUpper();
    const QLatin1String prefixes[] = {QLatin1String("GT:"), QLatin1String("NT:"), QLatin1String("TC:")};
    int found = 0;
    // Counts distinct prefixes, in any letter case thanks to the upper-casing; two different ones
    // refuse the range.
    for (const QLatin1String prefix : prefixes)
        found += range.contains(prefix) ? 1 : 0;
    if (found >= 2)
        return false;
    for (const QLatin1String prefix : prefixes)
        removeFirst(range, prefix);
    range = range.trimmed();
    if (range.isEmpty())
        return found == 0;
    const Bounds b = boundsOf(range);
    // Example: "GT: 500 - 3000" loses "GT:" and gives 500 and 3000, so it is accepted. The lower
    // bound must be written as a number. An unreadable upper bound reads as 0 and fails high > 0.
    return isNumber(b.lowText) && b.low >= 0 && b.high > 0 && b.low <= b.high && b.high < 1100000;
}

bool TariffRowCheck::loaRangeAccepted(const QString& text)
{
    if (text.trimmed().isEmpty())
        return true;
    const Bounds b = boundsOf(text);
    // Example: "0 - 250" gives 0 and 250, accepted; "300 - 200" is refused.
    return b.low >= 0 && b.low <= b.high && b.high < 1001;
}

bool TariffRowCheck::notLessAccepted(const QString& text)
{
    return text.trimmed().isEmpty() || isNumber(text);
}

bool TariffRowCheck::validityAccepted(const QString& text, const DateFormat& format)
{
    // Only the Invalid state refuses; every other state readValidity reports is accepted.
    return readValidity(text, format).state != ValidityPeriod::State::Invalid;
}

bool TariffRowCheck::chargeBaseAccepted(const QString& chargeBase, const QString& currency)
{
    QString rest = chargeBase.toLower().trimmed();
    // Each unit is removed at most once, so a repeated unit is left behind and the text is
    // refused. Example with currency "EUR": "EUR/gtu/day" loses "/day", then "/gtu", then "eur",
    // leaving nothing. "EUR/gtu/gtu" keeps one "/gtu".
    for (const QLatin1String unit : kUnits)
        removeFirst(rest, unit);
    removeFirst(rest, currency);
    return rest.trimmed().isEmpty();
}

QString TariffRowCheck::sampleFormula(const QString& formula)
{
    QString text = formula.toLower().trimmed();
    for (const Sample& sample : kSamples)
        text.replace(sample.name, QLatin1Char(' ') + sample.value + QLatin1Char(' '), Qt::CaseInsensitive);
    return text;
}

TariffRowCheck::FormulaResult TariffRowCheck::checkFormula(const QString& formula)
{
    FormulaResult result;
    const QString sample = sampleFormula(formula).trimmed();
    // A formula made only of blanks gives an empty sample and is refused as empty, without
    // evaluation.
    if (sample.isEmpty()) {
        result.accepted = false;
        result.empty = true;
        result.message = emptyFormulaMessage();
        return result;
    }
    TEditExp exp;
    exp.SetText(sample);
    // The value itself is discarded. Evaluating only serves to raise an error, which HasError
    // reports afterwards.
    exp.Value();
    if (exp.HasError()) {
        result.accepted = false;
        result.message = QStringLiteral("does not evaluate with sample values:") + exp.ErrorMessage();
    }
    return result;
}

bool TariffRowCheck::codeTaken(const TXStringGrid& grid, int editedRow, const QString& code)
{
    const int column = grid.FindColumnByTitle(columnTitle(column::Code));
    if (column < 0)
        return false;
    // Starts below the fixed title rows and compares exactly, letter case and blanks included.
    for (int r = grid.FixedRows(); r < grid.RowCount(); ++r) {
        if (r != editedRow && grid.Cells(column, r) == code)
            return true;
    }
    return false;
}

} // namespace tarvex::tariffs
