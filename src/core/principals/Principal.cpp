/*
 * Turns principals and their agreed rules into JSON objects and back, maps rule kinds to and from
 * their names, reads the pre-funding text as a number, and compares principal names. `fromJson`
 * accepts incomplete objects: a missing text reads as empty, except the pre-funding, which becomes
 * "100". A missing or unknown kind leaves a rule as Percent.
 */
#include "Principal.h"

#include "RuleNumbers.h"

#include <QJsonArray>

namespace tarvex::principals {

QString ruleKindName(RuleKind kind)
{
    switch (kind) {
    case RuleKind::Percent:
        return QStringLiteral("percent");
    case RuleKind::Amount:
        return QStringLiteral("amount");
    case RuleKind::Formula:
        return QStringLiteral("formula");
    }
    // Returned only for a value outside the three kinds.
    return {};
}

bool ruleKindFromName(const QString& name, RuleKind* kind)
{
    // Each kind's name is compared with the trimmed input, ignoring letter case. When nothing
    // matches, `*kind` is left untouched, and callers rely on that to keep their default.
    for (const RuleKind k : {RuleKind::Percent, RuleKind::Amount, RuleKind::Formula}) {
        if (name.trimmed().compare(ruleKindName(k), Qt::CaseInsensitive) == 0) {
            *kind = k;
            return true;
        }
    }
    return false;
}

QJsonObject AgreedRule::toJson() const
{
    QJsonObject object{{QStringLiteral("scope"), scope},
                       {QStringLiteral("kind"), ruleKindName(kind)},
                       {QStringLiteral("value"), value},
                       {QStringLiteral("validity"), validity}};
    // The remark is left out when empty; `fromJson` reads a missing remark as empty, so the rule
    // comes back the same.
    if (!remark.isEmpty())
        object.insert(QStringLiteral("remark"), remark);
    return object;
}

AgreedRule AgreedRule::fromJson(const QJsonObject& object)
{
    AgreedRule rule;
    rule.scope = object.value(QStringLiteral("scope")).toString();
    // The result is not checked, so a missing or unknown kind keeps the default Percent.
    ruleKindFromName(object.value(QStringLiteral("kind")).toString(), &rule.kind);
    rule.value = object.value(QStringLiteral("value")).toString();
    rule.validity = object.value(QStringLiteral("validity")).toString();
    rule.remark = object.value(QStringLiteral("remark")).toString();
    return rule;
}

QJsonObject Principal::toJson() const
{
    QJsonArray list;
    for (const AgreedRule& rule : rules)
        list.append(rule.toJson());
    return QJsonObject{{QStringLiteral("name"), name},
                       {QStringLiteral("secondCurrency"), secondCurrency},
                       {QStringLiteral("prefunding"), prefunding},
                       {QStringLiteral("terms"), terms},
                       {QStringLiteral("rules"), list}};
}

Principal Principal::fromJson(const QJsonObject& object)
{
    Principal principal;
    principal.name = object.value(QStringLiteral("name")).toString();
    principal.secondCurrency = object.value(QStringLiteral("secondCurrency")).toString();
    // The default applies only when "prefunding" is missing or is not a JSON string. A stored
    // empty text stays empty, and prefundingPercent then reads it as 100.
    principal.prefunding = object.value(QStringLiteral("prefunding")).toString(QStringLiteral("100"));
    principal.terms = object.value(QStringLiteral("terms")).toString();
    for (const QJsonValue& value : object.value(QStringLiteral("rules")).toArray())
        principal.rules.append(AgreedRule::fromJson(value.toObject()));
    return principal;
}

double Principal::prefundingPercent() const
{
    // Any text that does not read as a number, an empty one included, gives 100.
    return ruleNumber(prefunding).value_or(100.0);
}

bool sameName(const QString& a, const QString& b)
{
    // Both names are trimmed and case-folded before comparing, so " Acme" equals "ACME".
    return a.trimmed().toCaseFolded() == b.trimmed().toCaseFolded();
}

} // namespace tarvex::principals
