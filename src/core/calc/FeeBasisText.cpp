/*
 * Formats a fee basis as text for a reader. Numbers come from NumberText with "." and a blank for
 * thousands, then trailing zeros are cut according to the kind of number. line picks one of three
 * shapes, depending on whether the charge base counts anything and whether a rate was worked out.
 * It then appends the floor and each later change. details places that line among lines for the
 * formula, the evaluation, the amount, the changes and the match.
 */
#include "FeeBasisText.h"

#include "FeeBasis.h"

#include "common/NumberText.h"
#include "tariffs/TariffText.h"

#include <QStringList>

#include <cmath>

namespace tarvex::calc {
namespace {

const QChar Thousands = QLatin1Char(' ');
const QString Times = QStringLiteral(" \u00d7 ");

// Drops the zeros after the decimal point beyond `keep` decimals (and the point when none is kept).
QString trimZeros(QString text, int keep)
{
    // Text without a point is returned as it is. Example with keep 2: "1.500000" ends as "1.50".
    // With keep 0, "31 250.00" loses its zeros and then the point, giving "31 250".
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        return text;
    qsizetype end = text.size();
    while (end > point + 1 + keep && text.at(end - 1) == QLatin1Char('0'))
        --end;
    if (end == point + 1)
        --end;
    return text.left(end);
}

} // namespace

QString FeeBasisText::amount(double value)
{
    return NumberText::fixed(value, 2, QLatin1Char('.'), Thousands);
}

QString FeeBasisText::rate(double value)
{
    // Six decimals are trimmed back to at least two: 0.011 gives "0.011" and 0.26 gives "0.26".
    return trimZeros(NumberText::fixed(value, 6, QLatin1Char('.'), Thousands), 2);
}

QString FeeBasisText::count(double value)
{
    // A fraction survives: 6.5 gives "6.5", while 6 gives "6".
    return trimZeros(NumberText::fixed(value, 2, QLatin1Char('.'), Thousands), 0);
}

QString FeeBasisText::readableFormula(const QString& substituted)
{
    QString source = substituted;
    // This is done before the "*" pass, so a percentage reads "15 % of 1919.98" rather than "15 ×
    // 0.01 × 1919.98".
    source.replace(QLatin1String("*0.01*"), QLatin1String(" % of "));
    QString text;
    text.reserve(source.size() * 2);
    QChar before; // the last character written that is not a blank
    for (const QChar c : std::as_const(source)) {
        // A minus after a number or a bracket subtracts; anywhere else it is a sign.
        if (c == QLatin1Char('*'))
            text += Times;
        else if (c == QLatin1Char('+') || c == QLatin1Char('/') ||
                 (c == QLatin1Char('-') && (before.isDigit() || before == QLatin1Char(')'))))
            text += QLatin1Char(' ') + c + QLatin1Char(' ');
        else
            text += c;
        // Blanks are copied but do not count as the character before, so in "5 -3" the minus is
        // still a subtraction.
        if (!c.isSpace())
            before = c;
    }
    return text;
}

QString FeeBasisText::line(const FeeBasis& b)
{
    QString text;
    if (!b.script.isEmpty())
        text = QStringLiteral("script ") + b.script + QStringLiteral(": ");
    // For a script row, the rate derivation is shown from what the script gave, not from the
    // "SCRIPT" cell.
    const QString rateFormula = b.script.isEmpty() ? b.formula : b.scriptResult;
    // The first shape needs both counted quantities and a rate. Quantities without a rate fall
    // through to the whole substituted formula.
    if (!b.quantity.isEmpty() && b.rate) {
        // A rate worked out from the call's figures shows how.
        if (!tariffs::isNumber(rateFormula) && !b.rateSubstituted.isEmpty())
            text += readableFormula(b.rateSubstituted) + QStringLiteral(" = ");
        text += rate(*b.rate);
        if (!b.currency.isEmpty())
            text += QLatin1Char(' ') + b.currency;
        text += QLatin1Char(' ') + b.chargeBase;
        for (const FeeBasis::Quantity& q : b.quantity)
            text += Times + count(q.value) + QLatin1Char(' ') + q.name;
        text += QStringLiteral(" = ") + amount(b.value);
    } else if (b.quantity.isEmpty() && tariffs::isNumber(rateFormula)) {
        text += amount(b.value) + QLatin1Char(' ') + b.chargeBase;
    } else {
        // Anything else, such as a percentage of earlier fees, shows the evaluated text made
        // readable.
        text += readableFormula(b.substituted) + QStringLiteral(" = ") + amount(b.value);
    }
    if (b.floor) {
        text += QStringLiteral(", not less than ") + amount(*b.floor);
        if (b.floorApplied)
            text += QStringLiteral(": ") + amount(*b.floor) + QStringLiteral(" charged");
    }
    for (const FeeBasis::Change& change : b.changes)
        text += QStringLiteral("; ") + change.text + QStringLiteral(": ") +
                amount(tariffs::readNumber(change.amount));
    return text;
}

namespace {

// An empty rule cell means no restriction and prints the fallback words; a rule that is set is
// quoted.
QString orAny(const QString& rule, const char* any)
{
    if (rule.isEmpty())
        return QLatin1String(any);
    return QLatin1Char('"') + rule + QLatin1Char('"');
}

} // namespace

QStringList FeeBasisText::details(const FeeBasis& b)
{
    QStringList lines;
    lines << b.code + QStringLiteral("  ") + b.name;
    lines << line(b);
    lines << QStringLiteral("Formula: ") + b.formula + QStringLiteral("   Charge base: ") + b.chargeCell;
    if (!b.script.isEmpty())
        lines << QStringLiteral("Script ") + b.script + QStringLiteral(" gave: ") + b.scriptResult;
    // The value goes through NumberText::general rather than the two-decimal amount(), so this
    // line shows the evaluator's result and not the charged amount.
    lines << QStringLiteral("Evaluated: ") + b.substituted + QStringLiteral(" = ") +
                 NumberText::general(b.value);
    // b.amount is printed as stored, without being formatted again.
    QString amountLine = QStringLiteral("Amount: ") + b.amount;
    if (b.floor)
        amountLine += QStringLiteral(", not less than ") + amount(*b.floor) +
                      (b.floorApplied ? QStringLiteral(" (applied)") : QStringLiteral(" (not applied)"));
    if (!b.group.isEmpty())
        amountLine += QStringLiteral(", group ") + b.group;
    lines << amountLine + QStringLiteral("; rounding: ") + FeeBasis::rounding();
    for (const FeeBasis::Change& change : b.changes)
        lines << QStringLiteral("Changed by ") + change.by + QStringLiteral(": ") + change.text +
                     QStringLiteral(", ") + change.amount;
    const FeeBasis::Match& m = b.matched;
    lines << QStringLiteral("Applies to vessel type ") + m.vesselType + QStringLiteral(" (row: ") +
                 orAny(m.vesselTypeRule, "every type") + QStringLiteral("), ") + m.tonnageKind +
                 QLatin1Char(' ') + count(m.tonnage) + QStringLiteral(" (row: ") +
                 orAny(m.tonnageRange, "any tonnage") + QLatin1Char(')');
    lines << QStringLiteral("and to LOA ") + count(m.loa) + QStringLiteral(" (row: ") +
                 orAny(m.loaRange, "any length") + QStringLiteral("), ") +
                 (m.validity.isEmpty() ? QStringLiteral("always valid")
                                       : QStringLiteral("valid ") + m.validity) +
                 QStringLiteral(": ") + QString::number(m.validDays) + QStringLiteral(" days of the call");
    return lines;
}

} // namespace tarvex::calc
