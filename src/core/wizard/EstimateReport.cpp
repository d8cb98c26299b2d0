/*
 * Builds a JSON report from an estimate model as it stands, without calculating anything, so the
 * caller calculates first. toJson gathers the calculation variables, the current vessel type, one
 * object per slot from slotJson, the totals and the messages logged by a scripted prompt. It adds
 * the principal only when the model has one. Fees, subtotals and totals pass through
 * calc::text::fixed2, so they are written as texts with two decimals rather than as numbers.
 */
#include "EstimateReport.h"

#include "EstimateModel.h"
#include "calc/CalcText.h"

#include "common/ScriptedPrompt.h"

#include <QJsonArray>

namespace tarvex::wizard {
namespace {

// Each item of a page list, in the list's order, with its code, text and tick.
QJsonArray items(const calc::ItemList& list)
{
    QJsonArray out;
    for (const calc::ItemList::Item& i : list.items())
        out.append(QJsonObject{{QStringLiteral("code"), i.code},
                               {QStringLiteral("text"), i.text},
                               {QStringLiteral("ticked"), i.ticked}});
    return out;
}

QJsonObject slotJson(const EstimateModel& m, int s)
{
    // The slot's own last calculation, not the shared fees grid, so each slot reports only what it
    // produced itself.
    const EstimateModel::SlotResult& r = m.slotResult(s);
    QJsonArray fees;
    // The first argument of cell picks the column and the second the row; starting at row 1 keeps
    // row 0 out of the report, and columns 1 to 5 map to code, fee, notLess, remark and
    // expression.
    for (int row = 1; row < r.fees.rowCount(); ++row) {
        // A row whose code column is empty is skipped, so blank grid rows produce no fee object.
        if (r.fees.cell(1, row).isEmpty())
            continue;
        QJsonObject fee{{QStringLiteral("code"), r.fees.cell(1, row)},
                        {QStringLiteral("fee"), r.fees.cell(2, row)},
                        {QStringLiteral("notLess"), r.fees.cell(3, row)},
                        {QStringLiteral("remark"), r.fees.cell(4, row)},
                        {QStringLiteral("expression"), r.fees.cell(5, row)}};
        // A line an agreed rule changed also tells the tariffs' amount and the rule.
        if (const calc::AgreedLine* agreed = calc::agreedLineAt(r.agreed, row)) {
            fee.insert(QStringLiteral("tariffFee"), agreed->tariffFee);
            fee.insert(QStringLiteral("rule"), agreed->rule.toJson());
        }
        fees.append(fee);
    }
    QJsonArray errors;
    // The errors that the slot's own last calculation left, each with its code, message and
    // expression.
    for (const calc::FormulaCheckLists::Error& e : r.errors)
        errors.append(QJsonObject{{QStringLiteral("code"), e.code},
                                  {QStringLiteral("message"), e.message},
                                  {QStringLiteral("expression"), e.expression}});
    QJsonArray applied;
    // The tariffs the model recorded as applied for this slot.
    for (const calc::TSecItem& i : m.appliedTariffs().records(s))
        applied.append(QJsonObject{{QStringLiteral("code"), i.code},
                                   {QStringLiteral("name"), i.name},
                                   {QStringLiteral("formula"), i.formula},
                                   {QStringLiteral("chargeBase"), i.chargeBase},
                                   {QStringLiteral("value"), i.value},
                                   {QStringLiteral("remark"), i.remark}});
    // The "slot" field is the index passed in, which matches the object's position in the array
    // that toJson builds.
    return QJsonObject{{QStringLiteral("slot"), s},
                       {QStringLiteral("usual"), items(m.usualList(s))},
                       {QStringLiteral("special"), items(m.specialList(s))},
                       {QStringLiteral("fees"), fees},
                       {QStringLiteral("errors"), errors},
                       {QStringLiteral("applied"), applied},
                       {QStringLiteral("subtotal"), calc::text::fixed2(m.subtotal(s))}};
}

} // namespace

// Each variable is keyed by its formula name and written as the variables hold it, without the
// two-decimal text formatting.
QJsonObject EstimateReport::variables(const EstimateModel& model)
{
    const calc::CalcVariables& v = model.variables();
    return QJsonObject{{QStringLiteral("DAYS"), v.days},   {QStringLiteral("DAYSM1"), v.daysM1},
                       {QStringLiteral("GT"), v.gt},       {QStringLiteral("NT"), v.nt},
                       {QStringLiteral("LOA"), v.loa},     {QStringLiteral("BEAM"), v.beam},
                       {QStringLiteral("HP"), v.hp},       {QStringLiteral("TCL"), v.tcl},
                       {QStringLiteral("TCD"), v.tcd},     {QStringLiteral("TC"), v.tc},
                       {QStringLiteral("CTRSL"), v.ctrsl}, {QStringLiteral("CTRSD"), v.ctrsd},
                       {QStringLiteral("CTRS"), v.ctrs},   {QStringLiteral("BTHR"), v.bthr},
                       {QStringLiteral("STHR"), v.sthr},   {QStringLiteral("WTRT"), v.wtrt},
                       {QStringLiteral("WTBH"), v.wtbh},   {QStringLiteral("KWHS"), v.kwhs},
                       {QStringLiteral("FBMTS"), v.fbmts}, {QStringLiteral("REZT"), v.rezt},
                       {QStringLiteral("TUGS"), v.tugs},   {QStringLiteral("TTHRS"), v.tthrs},
                       {QStringLiteral("TTMNS"), v.ttmns}, {QStringLiteral("TTLS"), v.ttls},
                       {QStringLiteral("TTHP"), v.tthp}};
}

QJsonObject EstimateReport::totals(const EstimateModel& model)
{
    const calc::Totals& t = model.totals();
    // names[s] labels t.section(s), so the order of these eight names must follow the section
    // order of Totals; reordering them would mislabel the amounts.
    const char* names[8] = {"efr_PA", "efr_Q", "efr_B", "efr_P", "efr_TM", "efr_NA", "efr_SC", "efr_PU"};
    QJsonObject out;
    for (int s = 0; s < 8; ++s)
        out.insert(QLatin1String(names[s]), calc::text::fixed2(t.section(s)));
    out.insert(QStringLiteral("efr_ST"), calc::text::fixed2(t.subtotal()));
    out.insert(QStringLiteral("efr_AF"), calc::text::fixed2(t.agencyFees()));
    out.insert(QStringLiteral("efr_AG"), calc::text::fixed2(t.adjustedAgencyFees()));
    out.insert(QStringLiteral("efr_GT"), calc::text::fixed2(t.grandTotal()));
    return out;
}

QJsonObject EstimateReport::toJson(const EstimateModel& model, const ScriptedPrompt* prompt)
{
    // One object per slot, in slot order from 0 to SlotCount - 1.
    QJsonArray slots;
    for (int s = 0; s < calc::SlotCount; ++s)
        slots.append(slotJson(model, s));
    QJsonArray messages;
    // Without a prompt the "messages" array is still written, but empty.
    if (prompt) {
        // Log entries keep their order; a text request reports its prompt, and any other entry
        // reports its kind's name and text; both report the answer taken.
        for (const ScriptedPrompt::Entry& e : prompt->log()) {
            if (e.isTextRequest)
                messages.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("text")},
                                            {QStringLiteral("text"), e.request.prompt},
                                            {QStringLiteral("answer"), e.answer}});
            else
                messages.append(QJsonObject{{QStringLiteral("kind"), messageKindName(e.message.kind)},
                                            {QStringLiteral("text"), e.message.text},
                                            {QStringLiteral("answer"), e.answer}});
        }
    }
    QJsonObject report{{QStringLiteral("variables"), variables(model)},
                       {QStringLiteral("vesselType"), model.currentVesselType()},
                       {QStringLiteral("slots"), slots},
                       {QStringLiteral("totals"), totals(model)},
                       {QStringLiteral("messages"), messages}};
    // principal() would return an empty object without a principal; this check leaves the key out
    // instead.
    if (model.principal())
        report.insert(QStringLiteral("principal"), principal(model));
    return report;
}

QJsonObject EstimateReport::principal(const EstimateModel& model)
{
    // Guards direct callers, since toJson already checks before calling.
    if (!model.principal())
        return {};
    // The principal's own fields with a copy of the rules that changed a line, each once.
    principals::Principal applied = *model.principal();
    // The rules are rebuilt from the agreed lines of every slot, in slot order, skipping any
    // already contained, so a rule that changed lines in several slots appears once and a rule
    // that changed no line is left out.
    applied.rules.clear();
    for (int s = 0; s < calc::SlotCount; ++s) {
        for (const calc::AgreedLine& line : model.slotResult(s).agreed) {
            if (!applied.rules.contains(line.rule))
                applied.rules.append(line.rule);
        }
    }
    return applied.toJson();
}

} // namespace tarvex::wizard
