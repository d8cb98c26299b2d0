#pragma once

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace tarvex::principals {

// How an agreed rule changes a line: `percent` multiplies the line's amount by (100 + value) / 100,
// `amount` puts the value in its place, `formula` replaces the tariff row's formula (the row's charge base
// and "not less than" still apply).
enum class RuleKind { Percent, Amount, Formula };
QString ruleKindName(RuleKind kind);
// The kind of a name ("percent", "amount", "formula"; letter case ignored); false for any other text.
bool ruleKindFromName(const QString& name, RuleKind* kind);

// One agreement rule of a principal.
struct AgreedRule
{
    QString validity; // empty, or a call period in the tariffs' "date - date" form
    QString scope;    // a tariff code ("PA10"), a section's caption ("Pilotage") or "*"
    RuleKind kind = RuleKind::Percent;
    QString value; // a decimal number ("-10", "450.00") or, for `formula`, a formula text
    QString remark;

    bool operator==(const AgreedRule&) const = default;

    // {"scope", "kind", "value", "validity"} (and "remark" when there is one).
    QJsonObject toJson() const;
    static AgreedRule fromJson(const QJsonObject& object);
};

// A principal of the agency (an owner, an operator, a charterer) with the rates agreed with it.
struct Principal
{
    QString name;           // unique, letter case ignored
    QString secondCurrency; // an optional currency code the fund request also shows ("USD")
    QString prefunding = QStringLiteral("100"); // the percentage of the proforma total to remit beforehand
    QString terms;                              // payment terms, free text
    QList<AgreedRule> rules;

    bool operator==(const Principal&) const = default;

    QJsonObject toJson() const;
    static Principal fromJson(const QJsonObject& object);
    // The pre-funding percentage as a number (100 when the text does not read).
    double prefundingPercent() const;
};

// Whether two principal names are the same name: letter case is ignored in every alphabet.
bool sameName(const QString& a, const QString& b);

} // namespace tarvex::principals
