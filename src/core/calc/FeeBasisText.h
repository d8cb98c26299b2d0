#pragma once

#include <QString>
#include <QStringList>

namespace tarvex::calc {

struct FeeBasis;

// The basis of a fee in one short line for a reader: "0.26 Euro per GT × 31 250 GT = 8 125.00",
// "120.00 per call", "0.011 Euro per GT × 1 850 GT = 20.35, not less than 25.00: 25.00 charged"; a rate
// worked out from the call's figures first shows how ("520 + 0.006 × 40541.00 = 763.246 Euro per tug × ..."),
// and a formula without a charge base shows its figures ("15 % of 1919.98 = 288.00"). Amounts
// have two decimals, rates as many as they need (at least two), counts none unless they have a fraction;
// "." is the decimal point and a blank groups the thousands, whatever the machine's settings.
class FeeBasisText final
{
public:
    static QString line(const FeeBasis& basis);
    // The whole basis for the formula check window, one part a line: the line above, the formula as
    // written and as evaluated, the floor and the rounding, the changes, and why the row applied.
    static QStringList details(const FeeBasis& basis);

    static QString amount(double value);
    static QString rate(double value);
    static QString count(double value);
    // An evaluated text for a reader: "*0.01*" written " % of ", "*" written " × ", blanks around the other
    // operators: "520+0.006*40541.00" gives "520 + 0.006 × 40541.00".
    static QString readableFormula(const QString& substituted);
};

} // namespace tarvex::calc
