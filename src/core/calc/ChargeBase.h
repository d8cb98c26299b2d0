#pragma once

#include <QList>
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

    // One multiplier that `apply` appends, as a reader is told about it.
    struct Factor
    {
        QString keyword;    // "/gtu"; the per-tug keywords together: "/tughour/tugline"
        QString per;        // "per GT"
        QString quantity;   // what is counted: "GT", "days", "tug hours × tug lines"
        QString expression; // the multiplier without its "*": "GT", "URND(DAYS/30)", "everytug[THRS*TLS]"
        bool operator==(const Factor&) const = default;
    };
    // The multipliers `apply` appends for this lower-case unit part, in the order it appends them.
    static QList<Factor> factors(QString unit);
};

} // namespace tarvex::calc
