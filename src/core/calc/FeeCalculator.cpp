#include "FeeCalculator.h"

#include "AppliedTariffs.h"
#include "CalcText.h"
#include "ChargeBase.h"
#include "FeeGroups.h"
#include "FormulaCheckLists.h"
#include "IFormulaEvaluator.h"
#include "ITariffScriptRunner.h"
#include "ItemList.h"
#include "Sections.h"
#include "TextGrid.h"

#include "common/Period.h"
#include "principals/AgreedRates.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace tarvex::calc {
namespace {

struct Columns
{
    int mark, code, validity, ops, tariff, charge, remark;
};

Columns findColumns(const CellGrid& g)
{
    return {g.findColumnByTitle(QStringLiteral("A")),
            g.findColumnByTitle(QStringLiteral("Code")),
            g.findColumnByTitle(QStringLiteral("Validity")),
            g.findColumnByTitle(QStringLiteral("Operations or Cargoes")),
            g.findColumnByTitle(QStringLiteral("Tariff")),
            g.findColumnByTitle(QStringLiteral("Charge base, Not less")),
            g.findColumnByTitle(QStringLiteral("Remark"))};
}

QString withoutBlanks(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        if (c != QLatin1Char(' '))
            out.append(c);
    }
    return out;
}

// Lines of a tug row: a whole number; a fraction is rounded as the tug totals round it.
double tugLines(const QString& cell)
{
    return std::nearbyint(text::readNumber(cell));
}

// Whether the first item of each code is ticked.
QHash<QString, bool> tickByCode(const ItemList& list)
{
    QHash<QString, bool> ticks;
    ticks.reserve(list.size());
    for (const ItemList::Item& item : list.items()) {
        if (!ticks.contains(item.code))
            ticks.insert(item.code, item.ticked);
    }
    return ticks;
}

} // namespace

QList<AgreedLine> FeeCalculator::applyAgreement(const principals::AgreedRates& agreement, int section,
                                                const QHash<int, double>& formulaFees, TextGrid& feesGrid)
{
    QList<AgreedLine> lines;
    for (int r = 1; r < feesGrid.rowCount(); ++r) {
        const QString code = feesGrid.cell(1, r);
        if (code.isEmpty())
            continue;
        const principals::AgreedRule* rule = agreement.ruleFor(code, section);
        if (!rule)
            continue;
        const QString tariffFee = feesGrid.cell(2, r);
        const double tariffValue = text::readNumber(tariffFee);
        // A line that a minimum or maximum group left at nothing is not charged, whatever the agreement.
        if (ChargeBase::isGroupTag(feesGrid.cell(3, r)) && tariffValue == 0.0)
            continue;
        const double agreedValue = rule->kind == principals::RuleKind::Formula
                                       ? principals::AgreedRates::roundCents(formulaFees.value(r, tariffValue))
                                       : principals::AgreedRates::agreedAmount(*rule, tariffValue);
        const QString agreedFee = text::fixed2(agreedValue);
        feesGrid.setCell(2, r, agreedFee);
        lines.append(AgreedLine{r, code, tariffFee, agreedFee, *rule});
    }
    return lines;
}

FeeCalculator::FeeCalculator(IFormulaEvaluator& evaluator, ITariffScriptRunner* scripts)
    : m_evaluator(evaluator), m_scripts(scripts)
{}

void FeeCalculator::resetFeesGrid(TextGrid& feesGrid)
{
    feesGrid.resize(6, 2);
    for (int c = 0; c < 6; ++c) {
        feesGrid.setCell(c, 0, QString());
        feesGrid.setCell(c, 1, QString());
    }
}

int FeeCalculator::validityDays(const CalcVariables& v, const QDate& periodFirst, const QDate& periodLast)
{
    const QDate end = std::min(v.lastDay, periodLast);
    const QDate start = std::max(v.firstDay, periodFirst);
    return static_cast<int>(start.daysTo(end)) + 1;
}

void FeeCalculator::expandDaysRanges(QString& formula, int validDays)
{
    static const QLatin1String Open("days[");
    for (int n = 0; n < 25; ++n) {
        const qsizetype at = formula.indexOf(Open);
        if (at < 0)
            return;
        const qsizetype close = formula.indexOf(QLatin1Char(']'), at);
        if (close < 0)
            return;
        const QString construct = formula.mid(at, close - at + 1);
        const QString inner = construct.mid(Open.size(), construct.size() - Open.size() - 1);
        const qsizetype dash = inner.indexOf(QLatin1Char('-'));
        if (dash < 0)
            return;
        const auto a = text::parseWhole(inner.left(dash));
        const auto b = text::parseWhole(inner.mid(dash + 1));
        if (!a || !b)
            return;
        int count = 0;
        if (validDays < *a)
            count = 0;
        else if (validDays < *b)
            count = validDays - *a + 1;
        else
            count = *b - *a + 1;
        formula.replace(construct, QString::number(count));
    }
}

void FeeCalculator::replaceNarrowedDays(QString& formula, int validDays)
{
    static const QLatin1String Days("days");
    const QString value = text::fixed2(validDays);
    qsizetype at = 0;
    while ((at = formula.indexOf(Days, at)) >= 0) {
        if (formula.mid(at, 6) == QLatin1String("daysm1")) {
            at += 6;
            continue;
        }
        formula.replace(at, Days.size(), value);
        at += value.size();
    }
}

bool FeeCalculator::expandEveryTug(QString& formula, const CellGrid* tugsGrid)
{
    static const QLatin1String Open("everytug[");
    const qsizetype at = formula.indexOf(Open);
    if (at < 0)
        return false;
    const qsizetype close = formula.indexOf(QLatin1Char(']'), at);
    if (close < 0)
        return false;
    const QString inner = formula.mid(at + Open.size(), close - at - Open.size());
    QStringList terms;
    if (tugsGrid) {
        const int cols[4] = {tugsGrid->findColumnByTitle(QStringLiteral("Hours")),
                             tugsGrid->findColumnByTitle(QStringLiteral("Minutes")),
                             tugsGrid->findColumnByTitle(QStringLiteral("HP")),
                             tugsGrid->findColumnByTitle(QStringLiteral("Lines"))};
        for (int r = 1; r < tugsGrid->rowCount(); ++r) {
            const double h = text::readNumber(tugsGrid->cell(cols[0], r));
            const double m = text::readNumber(tugsGrid->cell(cols[1], r));
            QString term = inner;
            text::replaceVariable(term, QStringLiteral("thrs"), h + m / 60.0);
            text::replaceVariable(term, QStringLiteral("tmns"), h * 60.0 + m);
            text::replaceVariable(term, QStringLiteral("thp"), text::readNumber(tugsGrid->cell(cols[2], r)));
            text::replaceVariable(term, QStringLiteral("tls"), tugLines(tugsGrid->cell(cols[3], r)));
            terms.append(term);
        }
    }
    // A grid without tug rows adds up to nothing rather than to an empty bracket.
    const QString sum = QLatin1Char('(') +
                        (terms.isEmpty() ? QStringLiteral("0") : terms.join(QLatin1Char('+'))) +
                        QLatin1Char(')');
    formula.remove(at, Open.size());
    const qsizetype innerAt = formula.indexOf(inner + QLatin1Char(']'));
    if (innerAt >= 0)
        formula.replace(innerAt, inner.size() + 1, sum);
    return true;
}

void FeeCalculator::replaceVariables(QString& f, const CalcVariables& v, bool tugsPage,
                                     const CellGrid* tugsGrid)
{
    using text::replaceVariable;
    replaceVariable(f, QStringLiteral("daysm1"), v.daysM1);
    replaceVariable(f, QStringLiteral("days"), v.days);
    replaceVariable(f, QStringLiteral("loa"), v.loa);
    replaceVariable(f, QStringLiteral("gt"), v.gt);
    replaceVariable(f, QStringLiteral("nt"), v.nt);
    replaceVariable(f, QStringLiteral("tcl"), v.tcl);
    replaceVariable(f, QStringLiteral("tcd"), v.tcd);
    replaceVariable(f, QStringLiteral("tc"), v.tc);
    replaceVariable(f, QStringLiteral("ctrsl"), v.ctrsl);
    replaceVariable(f, QStringLiteral("ctrsd"), v.ctrsd);
    replaceVariable(f, QStringLiteral("ctrs"), v.ctrs);
    replaceVariable(f, QStringLiteral("tugs"), v.tugs);
    replaceVariable(f, QStringLiteral("tthrs"), v.tthrs);
    replaceVariable(f, QStringLiteral("ttmns"), v.ttmns);
    replaceVariable(f, QStringLiteral("ttls"), v.ttls);
    replaceVariable(f, QStringLiteral("tthp"), v.tthp);
    if (tugsPage)
        expandEveryTug(f, tugsGrid);
    // Outside the per-tug expansion the per-tug values read as 0.
    replaceVariable(f, QStringLiteral("thrs"), 0);
    replaceVariable(f, QStringLiteral("tmns"), 0);
    replaceVariable(f, QStringLiteral("tls"), 0);
    replaceVariable(f, QStringLiteral("thp"), 0);
    replaceVariable(f, QStringLiteral("hp"), v.hp);
    replaceVariable(f, QStringLiteral("wtrt"), v.wtrt);
    replaceVariable(f, QStringLiteral("wtbh"), v.wtbh);
    replaceVariable(f, QStringLiteral("kwhs"), v.kwhs);
    replaceVariable(f, QStringLiteral("fbmts"), v.fbmts);
    replaceVariable(f, QStringLiteral("rezt"), v.rezt);
    replaceVariable(f, QStringLiteral("bthr"), v.bthr);
    replaceVariable(f, QStringLiteral("sthr"), v.sthr);
    replaceVariable(f, QStringLiteral("beam"), v.beam);
}

FeeCalculator::Outcome FeeCalculator::calculateSection(int slot, const CellGrid& grid, ItemList& usual,
                                                       ItemList& special, const FeeContext& context,
                                                       const FeeResults& results)
{
    results.checkLists.clear();
    resetFeesGrid(results.feesGrid);
    results.applied.clearSlot(slot);
    FeeGroups groups(results.feesGrid);
    double usualSum = 0.0;
    double specialSum = 0.0;
    bool anyError = false;
    const Movement movement = slotInfo(slot).movement;
    const bool tugsPage = isTugsSlot(slot);
    const QString currency = context.currencyName.trimmed().toLower();
    const CalcVariables& vars = context.variables;
    const Columns col = findColumns(grid);
    const int section = slotInfo(slot).section;
    QHash<int, double> formulaFees; // fees grid row -> the fee of an agreed formula

    const QHash<QString, bool> usualTicks = tickByCode(usual);
    const QHash<QString, bool> specialTicks = tickByCode(special);
    for (int r = 1; r < grid.rowCount(); ++r) {
        const QString code = grid.cell(col.code, r);
        ItemList* list = nullptr;
        if (grid.cell(col.mark, r) == QLatin1String("A")) {
            if (usualTicks.value(code))
                list = &usual;
            else if (specialTicks.value(code))
                list = &special;
        }
        if (!list) {
            if (m_scripts && !code.isEmpty())
                m_scripts->forgetCachedResult(code, movement);
            continue;
        }
        const QString chargeCell = grid.cell(col.charge, r);
        const QString notLess = ChargeBase::notLessPart(chargeCell);
        const bool floorIsNumber = ChargeBase::isPlainNumber(notLess);
        const double floor = floorIsNumber ? text::readNumber(notLess) : 0.0;
        const QString validity = grid.cell(col.validity, r).trimmed();
        // A formula (the tariff's, or an agreed rule's in its place) through the charge base, the
        // currency check, the per-cent sign, the days of validity and the variables, then evaluated.
        const auto evaluateRow = [&](QString formula, QString& error, FormulaResult& outcome) {
            if (formula == QLatin1String("script")) {
                const std::optional<QString> value =
                    m_scripts ? m_scripts->scriptValue(code, movement, context.tugValuesText, vars)
                              : std::nullopt;
                if (value)
                    formula = *value;
                else
                    error = QStringLiteral("Script error(s)");
            }
            if (error.isEmpty()) {
                QString unit = ChargeBase::unitPart(chargeCell);
                ChargeBase::apply(formula, unit);
                if (unit.trimmed() != currency) {
                    error = QStringLiteral("Incorrect currency");
                    formula = unit;
                }
            }
            if (!error.isEmpty())
                return formula;
            formula = formula.toLower();
            formula.replace(QLatin1Char('%'), QLatin1String("*0.01*"));
            text::replaceVariable(formula, QStringLiteral("appd"), usualSum);
            if (!validity.isEmpty() || formula.contains(QLatin1String("days["))) {
                const std::optional<Period> period =
                    validity.isEmpty() ? std::optional<Period>(Period{vars.firstDay, vars.lastDay})
                                       : Period::read(validity);
                if (period) {
                    const int v = validityDays(vars, period->first, period->last);
                    expandDaysRanges(formula, v);
                    replaceNarrowedDays(formula, v);
                }
            }
            replaceVariables(formula, vars, tugsPage, context.tugsGrid);
            outcome = m_evaluator.evaluate(formula);
            return formula;
        };
        QString errorText;
        FormulaResult result;
        QString f = evaluateRow(withoutBlanks(grid.cell(col.tariff, r).toLower()), errorText, result);
        if (errorText.isEmpty()) {
            double fee = result.value;
            if (floorIsNumber && floor > fee)
                fee = floor;
            (list == &usual ? usualSum : specialSum) += fee;
            // An agreed formula takes the row's place with the row's charge base and floor; the tariffs'
            // own fee stays the base of the percentage rows after it.
            const principals::AgreedRule* rule =
                context.agreement && !result.hasError() ? context.agreement->ruleFor(code, section) : nullptr;
            if (rule && rule->kind == principals::RuleKind::Formula) {
                QString ruleError;
                FormulaResult agreed;
                const QString g = evaluateRow(withoutBlanks(rule->value.toLower()), ruleError, agreed);
                if (!ruleError.isEmpty() || agreed.hasError()) {
                    errorText = QStringLiteral("Agreed rate: ") +
                                (ruleError.isEmpty() ? agreed.errorMessage.trimmed() : ruleError);
                    f = g;
                } else {
                    formulaFees.insert(results.feesGrid.rowCount() - 1,
                                       floorIsNumber && floor > agreed.value ? floor : agreed.value);
                }
            }
            if (errorText.isEmpty())
                groups.addRow(code, fee, notLess.toLower(), grid.cell(col.remark, r), f.toUpper());
        }
        if (!errorText.isEmpty() || result.hasError()) {
            anyError = true;
            results.checkLists.addError(
                {code, errorText.isEmpty() ? result.errorMessage : errorText, f.toUpper()});
            list->setTicked(list->indexOfCode(code), false);
        } else {
            results.applied.add(slot,
                                TSecItem{code, grid.cell(col.ops, r), grid.cell(col.tariff, r), chargeCell,
                                         text::fixed2(result.value), grid.cell(col.remark, r)});
        }
    }
    if (anyError)
        return {0.0, true, {}};
    QList<AgreedLine> agreed;
    if (context.agreement)
        agreed = applyAgreement(*context.agreement, section, formulaFees, results.feesGrid);
    QString sum = QStringLiteral("0");
    for (int r = 1; r < results.feesGrid.rowCount(); ++r)
        sum += QLatin1String("+[") + results.feesGrid.cell(1, r) + QLatin1Char(']');
    sum.remove(QLatin1String("+[]"));
    const FormulaResult total = m_evaluator.evaluateWithVariables(sum, results.feesGrid);
    return {total.value, false, agreed};
}

} // namespace tarvex::calc
