/*
 * Turns the unit part of a "Charge base, Not less" cell into multipliers on a tariff formula, and
 * classifies the second part of the cell as a floor or a group tag. A single keyword table drives
 * both apply, which rewrites the formula, and factors, which describes each multiplier to a
 * reader. Both walk the table in the same order with the same removals, so factors lists what
 * apply appends.
 */
#include "ChargeBase.h"

#include "tariffs/TariffText.h"

#include <QStringList>

namespace tarvex::calc {
namespace {

struct Keyword
{
    const char* keyword;
    const char* factor; // multiplier, or the per-tug factor name when perTug
    // Per-tug factor names are never appended alone; they are joined into one everytug[...] term.
    bool perTug;
    const char* per;      // the charge base as a reader says it: "per GT"; per tug, what each tug counts
    const char* quantity; // what is counted: "GT", "days"; per tug, its unit
};

// Table order is search order.
constexpr Keyword Keywords[] = {
    {"/day(-1)", "*DAYSM1", false, "per day after the first", "days after the first"},
    {"/day", "*DAYS", false, "per day", "days"},
    {"/month", "*URND(DAYS/30)", false, "per month", "months"},
    {"/meter", "*LOA", false, "per metre LOA", "m LOA"},
    {"/beammeter", "*BEAM", false, "per metre of beam", "m beam"},
    {"/gtu", "*GT", false, "per GT", "GT"},
    {"/ntu", "*NT", false, "per NT", "NT"},
    {"/tcuload", "*TCL", false, "per ton loaded", "t loaded"},
    {"/tcudischarge", "*TCD", false, "per ton discharged", "t discharged"},
    {"/tcu", "*TC", false, "per ton of cargo", "t cargo"},
    {"/containerload", "*CTRSL", false, "per container loaded", "containers loaded"},
    {"/containerdischarge", "*CTRSD", false, "per container discharged", "containers discharged"},
    {"/container", "*CTRS", false, "per container", "containers"},
    {"/tugshour", "*TTHRS", false, "per tug hour", "tug hours"},
    {"/tugsminute", "*TTMNS", false, "per tug minute", "tug minutes"},
    {"/tugsline", "*TTLS", false, "per tug line", "tug lines"},
    {"/tugshpu", "*TTHP", false, "per tug HP", "tug HP"},
    {"/tughour", "THRS", true, "hour", "hours"},
    {"/tugminute", "TMNS", true, "minute", "minutes"},
    {"/tugline", "TLS", true, "line", "lines"},
    {"/tughpu", "THP", true, "HP", "HP"},
    {"/hpu", "*HP", false, "per HP", "HP"},
    {"/bowthruster", "*BTHR", false, "per bow thruster", "bow thruster"},
    {"/sternthruster", "*STHR", false, "per stern thruster", "stern thruster"},
    {"/tug", "*TUGS", false, "per tug", "tugs"},
    {"/waterton", "*WTRT", false, "per ton of water", "t water"},
    {"/wbhour", "*WTBH", false, "per water barge hour", "barge hours"},
    {"/kwh", "*KWHS", false, "per kWh", "kWh"},
    {"/fbmeter", "*FBMTS", false, "per metre of floating barrier", "m barrier"},
    {"/residueton", "*REZT", false, "per ton of residues", "t residues"},
};

} // namespace

QString ChargeBase::unitPart(const QString& cell)
{
    return tariffs::splitChargeBase(cell).unitPart.toLower();
}

QString ChargeBase::notLessPart(const QString& cell)
{
    return tariffs::notLessPartAsFound(cell);
}

bool ChargeBase::isPlainNumber(const QString& notLess)
{
    return tariffs::isNumber(notLess);
}

bool ChargeBase::isGroupTag(const QString& notLess)
{
    // The leading blank does not matter, because tariffs::isNumber ignores surrounding blanks: "
    // 150" is a floor and " A" a tag.
    return !notLess.isEmpty() && !isPlainNumber(notLess);
}

void ChargeBase::apply(QString& formula, QString& unit)
{
    QStringList perTug;
    for (const Keyword& k : Keywords) {
        const QLatin1String keyword(k.keyword);
        // Removing a keyword before the later entries are tested stops a shorter keyword from
        // matching inside it: once "/day(-1)" is removed, "/day" no longer finds it.
        if (unit.contains(keyword, Qt::CaseInsensitive)) {
            unit.remove(keyword, Qt::CaseInsensitive);
            if (k.perTug)
                perTug.append(QLatin1String(k.factor));
            else
                formula = QLatin1Char('(') + formula + QLatin1Char(')') + QLatin1String(k.factor);
        }
        // The per-tug term is added at "/tughpu", the last per-tug entry, after all of them are
        // gathered: "/tughour/tugline" turns f into "(f)*everytug[THRS*TLS]".
        if (QLatin1String(k.keyword) == QLatin1String("/tughpu") && !perTug.isEmpty())
            formula = QLatin1Char('(') + formula + QLatin1String(")*everytug[") +
                      perTug.join(QLatin1Char('*')) + QLatin1Char(']');
    }
}

// The unit is taken by value because keywords are removed from it as they are found, just as apply
// does.
QList<ChargeBase::Factor> ChargeBase::factors(QString unit)
{
    QList<Factor> out;
    Factor perTug;
    QStringList perTugNames;
    QStringList perTugWords;
    QStringList perTugUnits;
    for (const Keyword& k : Keywords) {
        const QLatin1String keyword(k.keyword);
        if (unit.contains(keyword, Qt::CaseInsensitive)) {
            unit.remove(keyword, Qt::CaseInsensitive);
            if (k.perTug) {
                // The per-tug keywords found are concatenated in table order and form one Factor's
                // keyword.
                perTug.keyword += keyword;
                perTugWords.append(QLatin1String(k.per));
                perTugUnits.append(QLatin1String(k.quantity));
                perTugNames.append(QLatin1String(k.factor));
            } else {
                // mid(1) drops the leading "*", so "/month" gives the expression "URND(DAYS/30)".
                out.append({keyword, QLatin1String(k.per), QLatin1String(k.quantity),
                            QLatin1String(k.factor).mid(1)});
            }
        }
        if (keyword == QLatin1String("/tughpu") && !perTugNames.isEmpty()) {
            // "per hour and line of each tug", counting "tug hours × lines".
            perTug.per = QStringLiteral("per ") + perTugWords.join(QStringLiteral(" and ")) +
                         QStringLiteral(" of each tug");
            perTug.quantity = QStringLiteral("tug ") + perTugUnits.join(QStringLiteral(" \u00d7 "));
            perTug.expression =
                QStringLiteral("everytug[") + perTugNames.join(QLatin1Char('*')) + QLatin1Char(']');
            // Appended at the "/tughpu" entry, the same place where apply appends the everytug
            // term.
            out.append(perTug);
        }
    }
    return out;
}

} // namespace tarvex::calc
