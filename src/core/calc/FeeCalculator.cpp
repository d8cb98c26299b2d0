#include "FeeCalculator.h"

#include "AppliedTariffs.h"
#include "CalcText.h"
#include "ChargeBase.h"
#include "FeeBasis.h"
#include "FeeBasisBuilder.h"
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
    int vesselType, tonnage, loa;
};

Columns findColumns(const CellGrid& g)
{
    return {g.findColumnByTitle(QStringLiteral("A")),
            g.findColumnByTitle(QStringLiteral("Code")),
            g.findColumnByTitle(QStringLiteral("Validity")),
            g.findColumnByTitle(QStringLiteral("Operations or Cargoes")),
            g.findColumnByTitle(QStringLiteral("Tariff")),
            g.findColumnByTitle(QStringLiteral("Charge base, Not less")),
            g.findColumnByTitle(QStringLiteral("Remark")),
            g.findColumnByTitle(QStringLiteral("Vessel type")),
            g.findColumnByTitle(QStringLiteral("Tonnage Range")),
            g.findColumnByTitle(QStringLiteral("LOA Range"))};
}

// What turns a formula, or a part of one, into the text the evaluator reads: the sum of the usual fees
// above it, the call's days within the row's validity (nothing: no narrowing), the variables.
struct Substitution
{
    double appd = 0.0;
    std::optional<int> validDays;
    const CalcVariables& vars;
    bool tugsPage = false;
    const CellGrid* tugsGrid = nullptr;
};

void substitute(QString& f, const Substitution& s)
{
    f = f.toLower();
    f.replace(QLatin1Char('%'), QLatin1String("*0.01*"));
    text::replaceVariable(f, QStringLiteral("appd"), s.appd);
    if (s.validDays) {
        FeeCalculator::expandDaysRanges(f, *s.validDays);
        FeeCalculator::replaceNarrowedDays(f, *s.validDays);
    }
    FeeCalculator::replaceVariables(f, s.vars, s.tugsPage, s.tugsGrid);
}

// The value of a part of a formula that is a plain number or one variable, as `substitute` and the evaluator
// would give it (variables are put in with two decimals); nothing for anything else. Spares the basis of most
// fees the work of substituting and evaluating.
std::optional<double> directValue(const QString& part, const Substitution& s)
{
    if (const std::optional<double> number = text::parseNumber(part))
        return number;
    const CalcVariables& v = s.vars;
    const QString name = part.toLower();
    double value = 0.0;
    if (name == QLatin1String("days"))
        value = s.validDays.value_or(v.days);
    else if (name == QLatin1String("daysm1"))
        value = v.daysM1;
    else if (name == QLatin1String("gt"))
        value = v.gt;
    else if (name == QLatin1String("nt"))
        value = v.nt;
    else if (name == QLatin1String("loa"))
        value = v.loa;
    else if (name == QLatin1String("beam"))
        value = v.beam;
    else if (name == QLatin1String("hp"))
        value = v.hp;
    else if (name == QLatin1String("tcl"))
        value = v.tcl;
    else if (name == QLatin1String("tcd"))
        value = v.tcd;
    else if (name == QLatin1String("tc"))
        value = v.tc;
    else if (name == QLatin1String("ctrsl"))
        value = v.ctrsl;
    else if (name == QLatin1String("ctrsd"))
        value = v.ctrsd;
    else if (name == QLatin1String("ctrs"))
        value = v.ctrs;
    else if (name == QLatin1String("tugs"))
        value = v.tugs;
    else if (name == QLatin1String("tthrs"))
        value = v.tthrs;
    else if (name == QLatin1String("ttmns"))
        value = v.ttmns;
    else if (name == QLatin1String("ttls"))
        value = v.ttls;
    else if (name == QLatin1String("tthp"))
        value = v.tthp;
    else if (name == QLatin1String("bthr"))
        value = v.bthr;
    else if (name == QLatin1String("sthr"))
        value = v.sthr;
    else if (name == QLatin1String("wtrt"))
        value = v.wtrt;
    else if (name == QLatin1String("wtbh"))
        value = v.wtbh;
    else if (name == QLatin1String("kwhs"))
        value = v.kwhs;
    else if (name == QLatin1String("fbmts"))
        value = v.fbmts;
    else if (name == QLatin1String("rezt"))
        value = v.rezt;
    else
        return std::nullopt;
    return text::readNumber(text::fixed2(value));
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
    QList<FeeBasis> bases; // one per fee row, in the same order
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
        // A formula (the tariff's, or an agreed rule's in its place) through the script, the charge base, the
        // currency check, the days of validity and the variables, then evaluated. `rate` receives the formula
        // before the charge base multiplies it.
        const auto evaluateRow = [&](QString formula, Substitution& with, QString& error, FormulaResult& outcome,
                                     QString* rate) {
            if (formula == QLatin1String("script")) {
                const std::optional<QString> value =
                    m_scripts ? m_scripts->scriptValue(code, movement, context.tugValuesText, vars)
                              : std::nullopt;
                if (value)
                    formula = *value;
                else
                    error = QStringLiteral("Script error(s)");
            }
            if (rate)
                *rate = formula;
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
            if (!validity.isEmpty() || formula.toLower().contains(QLatin1String("days["))) {
                const std::optional<Period> period =
                    validity.isEmpty() ? std::optional<Period>(Period{vars.firstDay, vars.lastDay})
                                       : Period::read(validity);
                if (period)
                    with.validDays = validityDays(vars, period->first, period->last);
            }
            substitute(formula, with);
            outcome = m_evaluator.evaluate(formula);
            return formula;
        };
        const QString tariffCell = withoutBlanks(grid.cell(col.tariff, r).toLower());
        const bool isScript = tariffCell == QLatin1String("script");
        QString errorText;
        FormulaResult result;
        QString rateFormula;
        Substitution substitution{usualSum, std::nullopt, vars, tugsPage, context.tugsGrid};
        QString f = evaluateRow(tariffCell, substitution, errorText, result, &rateFormula);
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
                Substitution ruleSubstitution{usualSum, std::nullopt, vars, tugsPage, context.tugsGrid};
                const QString g = evaluateRow(withoutBlanks(rule->value.toLower()), ruleSubstitution, ruleError,
                                              agreed, nullptr);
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
            FeeBasis basis;
            basis.code = code;
            basis.name = grid.cell(col.ops, r);
            basis.formula = grid.cell(col.tariff, r);
            basis.chargeCell = chargeCell;
            basis.substituted = f;
            basis.value = result.value;
            basis.currency = context.currencyName.trimmed();
            if (isScript) {
                basis.script = code;
                basis.scriptResult = rateFormula;
            }
            if (floorIsNumber) {
                basis.floor = floor;
                basis.floorApplied = floor > result.value;
            } else if (ChargeBase::isGroupTag(notLess)) {
                basis.group = notLess.trimmed().toLower();
            }
            const auto evaluatePart = [&](QString part, QString* substituted) -> std::optional<double> {
                if (const std::optional<double> direct = directValue(part, substitution)) {
                    if (substituted)
                        *substituted = part;
                    return direct;
                }
                substitute(part, substitution);
                if (substituted)
                    *substituted = part;
                const FormulaResult partResult = m_evaluator.evaluate(part);
                return partResult.hasError() ? std::nullopt : std::optional<double>(partResult.value);
            };
            FeeBasisBuilder::describeCharge(basis, rateFormula, ChargeBase::unitPart(chargeCell),
                                            evaluatePart);
            basis.matched = FeeBasisBuilder::match(
                {grid.cell(col.vesselType, r), grid.cell(col.tonnage, r), grid.cell(col.loa, r),
                 grid.cell(col.validity, r)},
                context.vesselType, vars, substitution.validDays.value_or(vars.days));
            bases.append(basis);
        }
    }
    // The groups' changes are noted on the tariffs' amounts, before an agreed rate changes any of them.
    FeeBasisBuilder::noteLaterChanges(bases, results.feesGrid);
    QList<AgreedLine> agreed;
    if (!anyError && context.agreement)
        agreed = applyAgreement(*context.agreement, section, formulaFees, results.feesGrid);
    for (const AgreedLine& line : std::as_const(agreed)) {
        if (line.row < 1 || line.row > bases.size())
            continue;
        FeeBasis& basis = bases[line.row - 1];
        basis.amount = line.agreedFee;
        basis.changes.append({QStringLiteral("agreed rate"),
                              QStringLiteral("agreed rate ") + line.rule.scope + QLatin1Char(' ') +
                                  principals::ruleKindName(line.rule.kind) + QLatin1Char(' ') + line.rule.value,
                              line.agreedFee});
    }
    for (const FeeBasis& basis : std::as_const(bases)) {
        results.applied.addBasis(slot, basis);
        results.checkLists.addBasis(basis);
    }
    if (anyError)
        return {0.0, true, {}};
    QString sum = QStringLiteral("0");
    for (int r = 1; r < results.feesGrid.rowCount(); ++r)
        sum += QLatin1String("+[") + results.feesGrid.cell(1, r) + QLatin1Char(']');
    sum.remove(QLatin1String("+[]"));
    const FormulaResult total = m_evaluator.evaluateWithVariables(sum, results.feesGrid);
    return {total.value, false, agreed};
}

} // namespace tarvex::calc
