#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace tarvex::calc {

// How one applied fee line got its amount, for a reader who checks it: what the tariff row says, the
// formula with the call's figures put in, what the charge base counts, the floor, the rounding, what
// changed the line after its own calculation, and why the row applied to this call at all.
struct FeeBasis
{
    // One thing the charge base counts: "GT" 31250, "days" 6.
    struct Quantity
    {
        QString name;
        double value = 0.0;
        bool operator==(const Quantity&) const = default;
    };
    // A rule (or a hand) that set the line's amount after its own calculation.
    struct Change
    {
        QString by;     // "group min(1)"
        QString text;   // what it did, for a reader
        QString amount; // the amount it left, "0.00"
        bool operator==(const Change&) const = default;
    };
    // Why the row was applied to this call: each test of the row with what it compared.
    struct Match
    {
        QString vesselTypeRule; // the row's "Vessel type" cell; empty: every type
        QString vesselType;     // the call's vessel type
        QString tonnageRange;   // the row's "Tonnage Range" cell; empty: any tonnage
        QString tonnageKind;    // "GT", "NT" or "TC": what the range is read against
        double tonnage = 0.0;   // the call's figure of that kind
        QString loaRange;       // the row's "LOA Range" cell; empty: any length
        double loa = 0.0;
        QString validity;  // the row's "Validity" cell; empty: always valid
        int validDays = 0; // the call's days that lie in the validity
        bool operator==(const Match&) const = default;
    };

    QString code;        // the "Code" cell
    QString name;        // the "Operations or Cargoes" cell
    QString formula;     // the "Tariff" cell as written ("SCRIPT" for a script row)
    QString chargeCell;  // the "Charge base, Not less" cell as written
    QString substituted; // the text the formula evaluator read; it evaluates to `value`
    double value = 0.0;  // the formula's value, unrounded, before the floor
    // The formula's value before the charge base multiplied it (the rate), when it could be evaluated alone,
    // and the text evaluated for it.
    std::optional<double> rate;
    QString rateSubstituted;
    QString currency;            // the settings' currency name
    QString chargeBase;          // "per GT", "per GT per day"; "per call" when nothing is counted
    QList<Quantity> quantity;    // one per multiplier of the charge base, in the order they multiply
    std::optional<double> floor; // the "not less than" amount
    bool floorApplied = false;   // the floor was charged instead of the value
    QString group;               // the min()/max() group tag of the not-less part, empty when none
    QString script;              // the script's name (the tariff code) for a script row
    QString scriptResult;        // what the script gave, as the formula it stood for
    QString amount;              // the line's amount as charged, "0.00"
    QList<Change> changes;
    Match matched;

    // How an amount is rounded from the value.
    static QString rounding() { return QStringLiteral("2 decimals, halves away from zero"); }
    // The amount the value, the floor and the rounding give, before any change: "0.00".
    QString computedAmount() const;
    bool operator==(const FeeBasis&) const = default;
};

} // namespace tarvex::calc
