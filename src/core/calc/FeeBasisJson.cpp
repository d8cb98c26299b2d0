/*
 * Turns a fee basis into one JSON object under fixed key names. An optional number becomes null
 * rather than being left out. The script is null for a non-script row and an object of name and
 * result otherwise. The match is nested by test, each test with the row's rule and the call's
 * figure. The readable line from FeeBasisText is included as text, so the JSON and the on-screen
 * line cannot disagree.
 */
#include "FeeBasisJson.h"

#include "FeeBasis.h"
#include "FeeBasisText.h"

#include <QJsonArray>

namespace tarvex::calc {
namespace {

// An absent value is written as JSON null, not 0, so a missing rate or floor stays distinct from a
// zero one.
QJsonValue numberOrNull(const std::optional<double>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// Each applicability test is grouped with what it compared: the row's rule text and the call's
// figure.
QJsonObject matchJson(const FeeBasis::Match& m)
{
    return QJsonObject{
        {QStringLiteral("vesselType"),
         QJsonObject{{QStringLiteral("rule"), m.vesselTypeRule}, {QStringLiteral("vessel"), m.vesselType}}},
        {QStringLiteral("tonnage"), QJsonObject{{QStringLiteral("range"), m.tonnageRange},
                                                {QStringLiteral("kind"), m.tonnageKind},
                                                {QStringLiteral("value"), m.tonnage}}},
        {QStringLiteral("loa"),
         QJsonObject{{QStringLiteral("range"), m.loaRange}, {QStringLiteral("value"), m.loa}}},
        {QStringLiteral("validity"),
         QJsonObject{{QStringLiteral("period"), m.validity}, {QStringLiteral("days"), m.validDays}}},
    };
}

} // namespace

QJsonObject FeeBasisJson::toJson(const FeeBasis& b)
{
    // Quantities and changes keep their list order in the arrays.
    QJsonArray quantity;
    for (const FeeBasis::Quantity& q : b.quantity)
        quantity.append(QJsonObject{{QStringLiteral("name"), q.name}, {QStringLiteral("value"), q.value}});
    QJsonArray changes;
    for (const FeeBasis::Change& c : b.changes)
        changes.append(QJsonObject{{QStringLiteral("by"), c.by},
                                   {QStringLiteral("text"), c.text},
                                   {QStringLiteral("amount"), c.amount}});
    // A row counts as a script row only when it has a script name; a scriptResult without one is
    // not written.
    const QJsonValue script = b.script.isEmpty()
                                  ? QJsonValue(QJsonValue::Null)
                                  : QJsonValue(QJsonObject{{QStringLiteral("name"), b.script},
                                                           {QStringLiteral("result"), b.scriptResult}});
    // value is the unrounded double, while amount is the charged text. rounding is the same fixed
    // description for every line.
    return QJsonObject{
        {QStringLiteral("code"), b.code},
        {QStringLiteral("name"), b.name},
        {QStringLiteral("formula"), b.formula},
        {QStringLiteral("chargeCell"), b.chargeCell},
        {QStringLiteral("substituted"), b.substituted},
        {QStringLiteral("value"), b.value},
        {QStringLiteral("rate"), numberOrNull(b.rate)},
        {QStringLiteral("rateSubstituted"), b.rateSubstituted},
        {QStringLiteral("currency"), b.currency},
        {QStringLiteral("chargeBase"), b.chargeBase},
        {QStringLiteral("quantity"), quantity},
        {QStringLiteral("floor"), numberOrNull(b.floor)},
        {QStringLiteral("floorApplied"), b.floorApplied},
        {QStringLiteral("group"), b.group},
        {QStringLiteral("rounding"), FeeBasis::rounding()},
        {QStringLiteral("script"), script},
        {QStringLiteral("amount"), b.amount},
        {QStringLiteral("changes"), changes},
        {QStringLiteral("matched"), matchJson(b.matched)},
        {QStringLiteral("text"), FeeBasisText::line(b)},
    };
}

} // namespace tarvex::calc
