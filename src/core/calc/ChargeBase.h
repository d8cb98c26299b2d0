#pragma once

#include <QString>

namespace tarvex::calc {

// The charge-base keywords of a tariff's "Charge base, Not less" cell ("Euro/gtu/day, 150").
class ChargeBase final
{
public:
    // The text before the first ",", in lower case: the currency and its keywords.
    static QString unitPart(const QString& cell);
    // The second ","-separated word, as found (leading blank kept): a floor or a group tag.
    static QString notLessPart(const QString& cell);
    // True when the not-less part reads as a number.
    static bool isPlainNumber(const QString& notLess);
    // True when the not-less part is a group tag (neither empty nor a plain number).
    static bool isGroupTag(const QString& notLess);

    // Searches the keywords, in their fixed table order, in the lower-case unit part; for each one found,
    // removes all its occurrences from `unit` and appends its multiplier to `formula` as
    // "(" + formula + ")*FACTOR". The per-tug keywords gather into one "*everytug[...]" instead. The order
    // matters where a keyword contains another ("/day(-1)" before "/day", "/tughour" before "/tug").
    static void apply(QString& formula, QString& unit);
};

} // namespace tarvex::calc
