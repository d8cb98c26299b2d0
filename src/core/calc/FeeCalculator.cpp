/*
 * Calculates the fees of one tariff section for a call. calculateSection walks the tariff grid's
 * rows and takes only those marked "A" whose code is ticked in the usual or special list. Each
 * row's formula passes through an optional script, the charge base, a currency check, the validity
 * days and the call's variables before the evaluator reads it. The fees then go to FeeGroups,
 * which writes the fees grid. Afterwards, group changes and any agreement are noted on the bases,
 * each basis gets a deferred describer built from copies of the row's figures, and the section
 * total is evaluated from the fees grid's codes.
 */
#include "FeeCalculator.h"

#include "tariffs/TariffSections.h"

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
#include "TariffTextReadings.h"
#include "TextGrid.h"
#include "TugTotals.h"

#include "common/Period.h"
#include "principals/AgreedRates.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <memory>

namespace tarvex::calc {
namespace {

// Column indexes of the tariff grid, found by title.
struct Columns
{
    int mark, code, validity, ops, tariff, charge, remark;
    int vesselType, tonnage, loa;
};

Columns findColumns(const CellGrid& g)
{
    return {g.findColumnByTitle(tariffs::columnTitle(tariffs::column::Mark)),
            g.findColumnByTitle(tariffs::columnTitle(tariffs::column::Code)),
            g.findColumnByTitle(tariffs::columnTitle(tariffs::column::Validity)),
            g.findColumnByTitle(tariffs::columnTitle(tariffs::column::Operations)),
            g.findColumnByTitle(tariffs::columnTitle(tariffs::column::Tariff)),
            g.findColumnByTitle(tariffs::columnTitle(tariffs::column::ChargeBase)),
            g.findColumnByTitle(tariffs::columnTitle(tariffs::column::Remark)),
            g.findColumnByTitle(tariffs::columnTitle(tariffs::column::VesselType)),
            g.findColumnByTitle(tariffs::columnTitle(tariffs::column::Tonnage)),
            g.findColumnByTitle(tariffs::columnTitle(tariffs::column::Loa))};
}

// What turns a formula, or a part of one, into the text the evaluator reads: the sum of the usual fees
// above it, the call's days within the row's validity (nothing: no narrowing), the variables.
struct Substitution
{
    // The sum of the usual fees charged on earlier rows, put in for appd.
    double appd = 0.0;
    std::optional<int> validDays;
    // A reference, so a Substitution must not outlive the variables it was built from; this is why
    // describer copies them first.
    const CalcVariables& vars;
    bool tugsPage = false;
    // Read only when tugsPage is set and the formula holds everytug.
    const CellGrid* tugsGrid = nullptr;
};

// The text a formula is substituted from: lower case, "%" as "*0.01*"; with the names it holds.
FormulaText prepareFormula(const QString& formula)
{
    FormulaText prepared;
    prepared.text = formula.toLower();
    // Example: "15%appd" becomes "15*0.01*appd", which FeeBasisText shows again as "15 % of ...".
    prepared.text.replace(QLatin1Char('%'), QLatin1String("*0.01*"));
    // The name set is taken after lowering, so namesIn can use its case-sensitive search on plain
    // ASCII text.
    prepared.names = FeeCalculator::namesIn(prepared.text);
    return prepared;
}

// Whether every figure put into a formula is written with digits, a point and a sign only, so that no
// replacement can make a name appear that the formula did not hold.
bool writtenWithDigits(const Substitution& s)
{
    const CalcVariables& v = s.vars;
    for (const double d :
         {s.appd, v.gt,   v.nt,   v.loa,  v.beam,  v.hp,   v.tcl,   v.tcd,   v.tc,   v.ctrsl, v.ctrsd,
          v.ctrs, v.wtrt, v.wtbh, v.kwhs, v.fbmts, v.rezt, v.tthrs, v.ttmns, v.ttls, v.tthp}) {
        // A single infinite or NaN figure is enough to give up the name-set shortcut.
        if (!std::isfinite(d))
            return false;
    }
    return true;
}

void substitute(QString& f, const Substitution& s, TariffTextReadings* readings = nullptr)
{
    // With a readings cache, the prepared text comes through it, with prepareFormula as the way to
    // make it. Without a cache, the text is prepared here every time.
    const FormulaText prepared =
        readings ? readings->formula(f, [](const QString& t) { return prepareFormula(t); })
                 : prepareFormula(f);
    f = prepared.text;
    // AllNames makes every replacement run, as if the formula held every name.
    const quint64 names = writtenWithDigits(s) ? prepared.names : FeeCalculator::AllNames;
    // appd is put in here and not by replaceVariables, whose sequence leaves its bit alone.
    if (names & FeeCalculator::nameBit(FeeCalculator::AppdName))
        text::replaceVariable(f, QStringLiteral("appd"), s.appd);
    // Ranges must be expanded before plain days is replaced, since "days[3-7]" holds "days". Both
    // steps run only when the row's validity gave a day count. Without a count, days takes the
    // call's whole count in replaceVariables.
    if (s.validDays && (names & FeeCalculator::nameBit(FeeCalculator::DaysName))) {
        FeeCalculator::expandDaysRanges(f, *s.validDays);
        FeeCalculator::replaceNarrowedDays(f, *s.validDays);
    }
    FeeCalculator::replaceVariables(f, s.vars, s.tugsPage, s.tugsGrid, names);
}

// The value of a part of a formula that is a plain number or one variable, as `substitute` and the evaluator
// would give it (variables are put in with two decimals); nothing for anything else. Spares the basis of most
// fees the work of substituting and evaluating.
std::optional<double> directValue(const QString& part, const Substitution& s)
{
    // Example: gt 31250.456 gives 31250.46 after the round trip through fixed2. "appd" or any
    // expression gives nothing, leaving the caller to substitute and evaluate.
    if (const std::optional<double> number = text::parseNumber(part))
        return number;
    const CalcVariables& v = s.vars;
    // Lowering makes the match case-insensitive, as prepareFormula lowers the whole formula.
    const QString name = part.toLower();
    double value = 0.0;
    // days follows the row's narrowed count when there is one, as substitute would put it in.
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
    // Only the space character is dropped; tabs and other blanks stay.
    for (const QChar c : s) {
        if (c != QLatin1Char(' '))
            out.append(c);
    }
    return out;
}

// Lines of a tug row: a whole number; a fraction is rounded as the tug totals round it.
double tugLines(const QString& cell)
{
    // std::nearbyint uses the current rounding mode. Under the default mode a half goes to the
    // even number: 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint(text::readNumber(cell));
}

// Whether the first item of each code is ticked.
QHash<QString, bool> tickByCode(const ItemList& list)
{
    QHash<QString, bool> ticks;
    ticks.reserve(list.size());
    for (const ItemList::Item& item : list.items()) {
        // A later item with a code already seen is ignored, so a duplicate code's tick is decided
        // by its first item. A code missing from the list reads as not ticked.
        if (!ticks.contains(item.code))
            ticks.insert(item.code, item.ticked);
    }
    return ticks;
}

TextGrid copyOf(const CellGrid& grid)
{
    // The copy is made cell by cell, so the describers read the tugs as they were when the fees
    // were calculated, whatever happens to the page's grid later.
    TextGrid copy(grid.columnCount(), grid.rowCount());
    for (int r = 0; r < grid.rowCount(); ++r) {
        for (int c = 0; c < grid.columnCount(); ++c)
            copy.setCell(c, r, grid.cell(c, r));
    }
    return copy;
}

// Fills in what the charge base counts, the rate and why the row applied, as the calculation would have with
// the figures it had (`with`, its tugs grid as `tugs`).
DeferredFeeBases::Describe describer(IFormulaEvaluator& evaluator, const QString& rateFormula,
                                     const QString& unit, const Substitution& with,
                                     std::shared_ptr<const TextGrid> tugs,
                                     const FeeBasisBuilder::RowCells& row, const QString& vesselType)
{
    // Everything except the evaluator is captured by value, because the returned function may run
    // after calculateSection has returned and its locals are gone. The evaluator is held by
    // reference and must outlive the function.
    return [&evaluator, rateFormula, unit, vars = with.vars, appd = with.appd, validDays = with.validDays,
            tugsPage = with.tugsPage, tugs = std::move(tugs), row, vesselType](FeeBasis& basis) {
        // The Substitution is rebuilt inside the function so that its vars reference points at the
        // captured copy.
        const Substitution substitution{appd, validDays, vars, tugsPage, tugs.get()};
        const auto evaluatePart = [&](QString part, QString* substituted) -> std::optional<double> {
            // A plain number or a single variable skips substitution, and its own text is reported
            // as the substituted text.
            if (const std::optional<double> direct = directValue(part, substitution)) {
                if (substituted)
                    *substituted = part;
                return direct;
            }
            // Unlike the row's own evaluation, this call to substitute has no readings cache.
            substitute(part, substitution);
            if (substituted)
                *substituted = part;
            const FormulaResult partResult = evaluator.evaluate(part);
            // An evaluation error gives nothing, so describeCharge leaves the rate empty or counts
            // the factor as 0.
            return partResult.hasError() ? std::nullopt : std::optional<double>(partResult.value);
        };
        FeeBasisBuilder::describeCharge(basis, rateFormula, unit, evaluatePart);
        // Without a narrowed day count, the match reports the call's whole number of days.
        basis.matched = FeeBasisBuilder::match(row, vesselType, vars, validDays.value_or(vars.days));
    };
}

} // namespace

// Rewrites the fee (column 2) of each fees grid row whose code (column 1) has an agreed rule for
// this section, and returns what it replaced. A Formula rule takes the fee that calculateSection
// worked out for that row, rounded to cents. Any other kind of rule derives its amount from the
// tariff fee through agreedAmount.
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
        const double agreedValue =
            rule->kind == principals::RuleKind::Formula
                ? principals::AgreedRates::roundCents(formulaFees.value(r, tariffValue))
                : principals::AgreedRates::agreedAmount(*rule, tariffValue);
        const QString agreedFee = text::fixed2(agreedValue);
        feesGrid.setCell(2, r, agreedFee);
        // The line keeps row r, so calculateSection can find its basis at r - 1.
        lines.append(AgreedLine{r, code, tariffFee, agreedFee, *rule});
    }
    return lines;
}

// scripts and readings may be null, and each use below checks them. The evaluator is held by
// reference.
FeeCalculator::FeeCalculator(IFormulaEvaluator& evaluator, ITariffScriptRunner* scripts,
                             TariffTextReadings* readings)
    : m_evaluator(evaluator), m_scripts(scripts), m_readings(readings)
{}

void FeeCalculator::resetFeesGrid(TextGrid& feesGrid)
{
    // Two empty rows of six columns: the fees grid starts over for each section.
    feesGrid.resize(6, 2);
    for (int c = 0; c < 6; ++c) {
        feesGrid.setCell(c, 0, QString());
        feesGrid.setCell(c, 1, QString());
    }
}

int FeeCalculator::validityDays(const CalcVariables& v, const QDate& periodFirst, const QDate& periodLast)
{
    // Counts the days of the call that fall in the period, both ends included. Example: a call
    // from 1 to 10 March and a period from 5 to 31 March give start 5 and end 10, so 5 + 1 = 6
    // days. A period that misses the call gives 0 or less.
    const QDate end = std::min(v.lastDay, periodLast);
    const QDate start = std::max(v.firstDay, periodFirst);
    return static_cast<int>(start.daysTo(end)) + 1;
}

void FeeCalculator::expandDaysRanges(QString& formula, int validDays)
{
    static const QLatin1String Open("days[");
    // At most 25 ranges are expanded. The loop stops at the first range that has no "]", no dash,
    // or bounds that are not whole numbers, leaving it and every later range as written.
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
        // Example days[3-7]: 2 valid days give 0, 5 give 3 (days 3 to 5), and 10 give 5 (days 3 to
        // 7).
        int count = 0;
        if (validDays < *a)
            count = 0;
        else if (validDays < *b)
            count = validDays - *a + 1;
        else
            count = *b - *a + 1;
        // Every copy of the same construct is replaced at once, so a repeated range takes one loop
        // step.
        formula.replace(construct, QString::number(count));
    }
}

void FeeCalculator::replaceNarrowedDays(QString& formula, int validDays)
{
    static const QLatin1String Days("days");
    // The count goes in with two decimals: 6 days becomes "6.00".
    const QString value = text::fixed2(validDays);
    qsizetype at = 0;
    while ((at = formula.indexOf(Days, at)) >= 0) {
        // daysm1 is stepped over, so only the name days itself takes the narrowed count.
        if (formula.mid(at, 6) == QLatin1String("daysm1")) {
            at += 6;
            continue;
        }
        formula.replace(at, Days.size(), value);
        // Searching resumes after the inserted number, which cannot hold "days".
        at += value.size();
    }
}

bool FeeCalculator::expandEveryTug(QString& formula, const CellGrid* tugsGrid)
{
    static const QLatin1String Open("everytug[");
    // Only the first everytug construct is expanded per call. The return value says whether one
    // was found, even when there is no tugs grid.
    const qsizetype at = formula.indexOf(Open);
    if (at < 0)
        return false;
    const qsizetype close = formula.indexOf(QLatin1Char(']'), at);
    if (close < 0)
        return false;
    const QString inner = formula.mid(at + Open.size(), close - at - Open.size());
    QStringList terms;
    if (tugsGrid) {
        // Column indexes of hours, minutes, horsepower and lines in the tugs grid, looked up by
        // title.
        const int cols[4] = {tugsGrid->findColumnByTitle(tugsColumnTitle(tugscolumn::Hours)),
                             tugsGrid->findColumnByTitle(tugsColumnTitle(tugscolumn::Minutes)),
                             tugsGrid->findColumnByTitle(tugsColumnTitle(tugscolumn::Hp)),
                             tugsGrid->findColumnByTitle(tugsColumnTitle(tugscolumn::Lines))};
        for (int r = 1; r < tugsGrid->rowCount(); ++r) {
            const double h = text::readNumber(tugsGrid->cell(cols[0], r));
            const double m = text::readNumber(tugsGrid->cell(cols[1], r));
            QString term = inner;
            // Example: 2 h 30 min gives thrs 2.5 and tmns 150. Each tug row yields one copy of the
            // bracket's text with its own figures.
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
    // The opening word is removed, and the bracket's text with its "]" is replaced by the sum, so
    // "everytug[term]" over two tugs becomes "(term1+term2)".
    formula.remove(at, Open.size());
    const qsizetype innerAt = formula.indexOf(inner + QLatin1Char(']'));
    if (innerAt >= 0)
        formula.replace(innerAt, inner.size() + 1, sum);
    return true;
}

namespace {

// The names a formula may hold, by their bit in FeeCalculator's name sets.
constexpr const char16_t* VariableNames[] = {
    u"daysm1", u"days",  u"loa",   u"gt",   u"nt",   u"tcl",  u"tcd",  u"tc",   u"ctrsl",   u"ctrsd", u"ctrs",
    u"tugs",   u"tthrs", u"ttmns", u"ttls", u"tthp", u"thrs", u"tmns", u"tls",  u"thp",     u"hp",    u"wtrt",
    u"wtbh",   u"kwhs",  u"fbmts", u"rezt", u"bthr", u"sthr", u"beam", u"appd", u"everytug"};
// The array's order is the bit order and the order replaceVariables replaces in. A name that
// contains a shorter one comes first (daysm1 before days, tthrs before thrs, thp before hp), so
// the longer name is put in before the shorter one is looked for.
static_assert(std::size(VariableNames) == FeeCalculator::NameCount);

} // namespace

// Sets a bit for each name found anywhere in the text, so it can report more than is there: "tcl"
// also sets tc and "daysm1" also sets days. An extra bit only makes one more replacement run.
quint64 FeeCalculator::namesIn(const QString& formula)
{
    // A text of ASCII without capitals (a formula as substituted) holds a name as written; any other is
    // searched as the replacements search it, letter case ignored.
    bool lowerAscii = true;
    for (const QChar c : formula) {
        // Example: "gt*0.26" is searched case-sensitively, while "GT*0.26" or any non-ASCII text
        // falls back to a case-insensitive search.
        if (c.unicode() >= 0x80 || (c.unicode() >= u'A' && c.unicode() <= u'Z')) {
            lowerAscii = false;
            break;
        }
    }
    const Qt::CaseSensitivity cs = lowerAscii ? Qt::CaseSensitive : Qt::CaseInsensitive;
    quint64 names = 0;
    for (int i = 0; i < NameCount; ++i) {
        if (formula.contains(QStringView(VariableNames[i]), cs))
            names |= nameBit(i);
    }
    return names;
}

void FeeCalculator::replaceVariables(QString& f, const CalcVariables& v, bool tugsPage,
                                     const CellGrid* tugsGrid)
{
    // The overload without a name set replaces every name.
    replaceVariables(f, v, tugsPage, tugsGrid, AllNames);
}

void FeeCalculator::replaceVariables(QString& f, const CalcVariables& v, bool tugsPage,
                                     const CellGrid* tugsGrid, quint64 names)
{
    // bit advances on each replace call, so the calls below must follow the VariableNames order.
    // They cover every name except the last two: appd, which substitute puts in, and everytug,
    // which is expanded in the middle.
    int bit = 0;
    // Each name in its fixed order; a name the formula does not hold is not looked for.
    const auto replace = [&](double value) {
        if (names & nameBit(bit))
            text::replaceVariable(f, QString::fromUtf16(VariableNames[bit]), value);
        ++bit;
    };
    replace(v.daysM1);
    replace(v.days);
    replace(v.loa);
    replace(v.gt);
    replace(v.nt);
    replace(v.tcl);
    replace(v.tcd);
    replace(v.tc);
    replace(v.ctrsl);
    replace(v.ctrsd);
    replace(v.ctrs);
    replace(v.tugs);
    replace(v.tthrs);
    replace(v.ttmns);
    replace(v.ttls);
    replace(v.tthp);
    // The expansion runs after tthrs, ttmns, ttls and tthp are put in and before thrs, tmns, tls
    // and thp are replaced. Inside the bracket those four therefore take each tug's figures.
    if (tugsPage && (names & nameBit(EverytugName)))
        expandEveryTug(f, tugsGrid);
    // Outside the per-tug expansion the per-tug values read as 0.
    replace(0);
    replace(0);
    replace(0);
    replace(0);
    replace(v.hp);
    replace(v.wtrt);
    replace(v.wtbh);
    replace(v.kwhs);
    replace(v.fbmts);
    replace(v.rezt);
    replace(v.bthr);
    replace(v.sthr);
    replace(v.beam);
}

FeeCalculator::Outcome FeeCalculator::calculateSection(int slot, const CellGrid& grid, ItemList& usual,
                                                       ItemList& special, const FeeContext& context,
                                                       const FeeResults& results)
{
    // Each call starts the section over: the check lists, the fees grid and the slot's applied
    // items are cleared before any row is read.
    results.checkLists.clear();
    resetFeesGrid(results.feesGrid);
    // The readings cache is given the same date format that the uncached Period::read below uses.
    if (m_readings)
        m_readings->followDateFormat(m_dates);
    results.applied.clearSlot(slot);
    FeeGroups groups(results.feesGrid);
    QList<FeeBasis> bases;                        // one per fee row, in the same order
    QList<DeferredFeeBases::Describe> describers; // one per basis
    double usualSum = 0.0;
    double specialSum = 0.0;
    bool anyError = false;
    const Movement movement = slotInfo(slot).movement;
    const bool tugsPage = isTugsSlot(slot);
    // The currency name is lowered and trimmed so it can be compared with the charge base's unit,
    // which evaluateRow trims.
    const QString currency = context.currencyName.trimmed().toLower();
    const CalcVariables& vars = context.variables;
    const Columns col = findColumns(grid);
    const int section = slotInfo(slot).section;
    QHash<int, double> formulaFees; // fees grid row -> the fee of an agreed formula
    // The tugs grid as it is now, for the bases described later.
    const std::shared_ptr<const TextGrid> tugsCopy =
        context.tugsGrid ? std::make_shared<const TextGrid>(copyOf(*context.tugsGrid)) : nullptr;

    const QHash<QString, bool> usualTicks = tickByCode(usual);
    const QHash<QString, bool> specialTicks = tickByCode(special);
    for (int r = 1; r < grid.rowCount(); ++r) {
        const QString code = grid.cell(col.code, r);
        ItemList* list = nullptr;
        // A row marked "A" goes to the usual list when its code is ticked there, otherwise to the
        // special list when it is ticked there; usual wins when both are ticked.
        if (grid.cell(col.mark, r) == QLatin1String("A")) {
            if (usualTicks.value(code))
                list = &usual;
            else if (specialTicks.value(code))
                list = &special;
        }
        // A row that is not charged drops any cached script result for its code and movement.
        if (!list) {
            if (m_scripts && !code.isEmpty())
                m_scripts->forgetCachedResult(code, movement);
            continue;
        }
        const QString chargeCell = grid.cell(col.charge, r);
        const QString notLess = ChargeBase::notLessPart(chargeCell);
        // Only a plain number in the not-less part is a floor; a group tag there makes the row a
        // group member instead.
        const bool floorIsNumber = ChargeBase::isPlainNumber(notLess);
        const double floor = floorIsNumber ? text::readNumber(notLess) : 0.0;
        const QString validity = grid.cell(col.validity, r).trimmed();
        // A formula (the tariff's, or an agreed rule's in its place) through the script, the charge base, the
        // currency check, the days of validity and the variables, then evaluated. `rate` receives the formula
        // before the charge base multiplies it.
        const auto evaluateRow = [&](QString formula, Substitution& with, QString& error,
                                     FormulaResult& outcome, QString* rate) {
            // A script row's formula is replaced by what the script gave. Without a script runner
            // or a value, the row errors.
            if (formula == QLatin1String("script")) {
                const std::optional<QString> value =
                    m_scripts ? m_scripts->scriptValue(code, movement, context.tugValuesText, vars)
                              : std::nullopt;
                if (value)
                    formula = *value;
                else
                    error = QStringLiteral("Script error(s)");
            }
            // The rate is recorded after the script but before the charge base is applied.
            if (rate)
                *rate = formula;
            if (error.isEmpty()) {
                const auto apply = [](const QString& given, const QString& cell) {
                    QPair<QString, QString> applied(given, ChargeBase::unitPart(cell));
                    ChargeBase::apply(applied.first, applied.second);
                    return applied;
                };
                // The charge base splits into the formula's multiplier and its unit. With a
                // readings cache, the pair comes through the cache.
                const QPair<QString, QString> charged =
                    m_readings ? m_readings->charged(formula, chargeCell, apply) : apply(formula, chargeCell);
                formula = charged.first;
                const QString& unit = charged.second;
                // The unit left after the charge base must equal the lower-cased currency name.
                // Otherwise the row errors, and its formula text becomes the unit, which the error
                // list then shows.
                if (unit.trimmed() != currency) {
                    error = QStringLiteral("Incorrect currency");
                    formula = unit;
                }
            }
            if (!error.isEmpty())
                return formula;
            // Day counts are worked out for a validity cell or a days[..] range. An empty validity
            // uses the call's own period, which gives the call's whole length. A period that
            // cannot be read leaves validDays unset, and days is then not narrowed.
            if (!validity.isEmpty() || formula.toLower().contains(QLatin1String("days["))) {
                const std::optional<Period> period =
                    validity.isEmpty() ? std::optional<Period>(Period{vars.firstDay, vars.lastDay})
                    : m_readings       ? m_readings->period(validity)
                                       : Period::read(validity, m_dates);
                if (period)
                    with.validDays = validityDays(vars, period->first, period->last);
            }
            substitute(formula, with, m_readings);
            outcome = m_evaluator.evaluate(formula);
            return formula;
        };
        // The cell is lowered and its spaces dropped, so "Script" and " SCRIPT " both take the
        // script path.
        const QString tariffCell = withoutBlanks(grid.cell(col.tariff, r).toLower());
        const bool isScript = tariffCell == QLatin1String("script");
        QString errorText;
        FormulaResult result;
        QString rateFormula;
        // substitution outlives the evaluation: evaluateRow sets its validDays, and the describer
        // reuses it for this row.
        Substitution substitution{usualSum, std::nullopt, vars, tugsPage, context.tugsGrid};
        QString f = evaluateRow(tariffCell, substitution, errorText, result, &rateFormula);
        if (errorText.isEmpty()) {
            double fee = result.value;
            // The floor replaces a lower value: a value of 20.35 with a floor of 25.00 charges
            // 25.00.
            if (floorIsNumber && floor > fee)
                fee = floor;
            (list == &usual ? usualSum : specialSum) += fee;
            // An agreed formula takes the row's place with the row's charge base and floor; the tariffs'
            // own fee stays the base of the percentage rows after it.
            const principals::AgreedRule* rule =
                context.agreement && !result.hasError() ? context.agreement->ruleFor(code, section) : nullptr;
            // The rule is looked up only after a clean evaluation. It is evaluated with its own
            // Substitution, whose day count evaluateRow works out again.
            if (rule && rule->kind == principals::RuleKind::Formula) {
                QString ruleError;
                FormulaResult agreed;
                Substitution ruleSubstitution{usualSum, std::nullopt, vars, tugsPage, context.tugsGrid};
                const QString g = evaluateRow(withoutBlanks(rule->value.toLower()), ruleSubstitution,
                                              ruleError, agreed, nullptr);
                // A failed agreed formula fails the whole row, and the error shows the rule's
                // substituted text.
                if (!ruleError.isEmpty() || agreed.hasError()) {
                    errorText = QStringLiteral("Agreed rate: ") +
                                (ruleError.isEmpty() ? agreed.errorMessage.trimmed() : ruleError);
                    f = g;
                } else {
                    // The agreed fee also keeps the row's floor. It is stored under the fees
                    // grid's last row index at this point, which applyAgreement looks up as its
                    // row r.
                    formulaFees.insert(results.feesGrid.rowCount() - 1,
                                       floorIsNumber && floor > agreed.value ? floor : agreed.value);
                }
            }
            // The group gets the tariff fee, not the agreed one; agreed fees are written over the
            // grid later.
            if (errorText.isEmpty())
                groups.addRow(code, fee, notLess.toLower(), grid.cell(col.remark, r), f.toUpper());
        }
        if (!errorText.isEmpty() || result.hasError()) {
            anyError = true;
            results.checkLists.addError(
                {code, errorText.isEmpty() ? result.errorMessage : errorText, f.toUpper()});
            // The failing row's item is unticked in the list it was charged from.
            list->setTicked(list->indexOfCode(code), false);
        } else {
            // The applied item shows the formula's value with two decimals, before the floor is
            // applied.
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
                // floorApplied is set only when the floor is strictly above the value; an equal
                // floor leaves the value charged.
                basis.floorApplied = floor > result.value;
            } else if (ChargeBase::isGroupTag(notLess)) {
                basis.group = notLess.trimmed().toLower();
            }
            // What only a reader of the basis needs is worked out when the basis is first read, from copies
            // of what this calculation knew.
            bases.append(basis);
            // The describer receives the unit part of the charge cell and the row's applicability
            // cells. Basis i and describer i share an index.
            describers.append(describer(m_evaluator, rateFormula, ChargeBase::unitPart(chargeCell),
                                        substitution, tugsCopy,
                                        {grid.cell(col.vesselType, r), grid.cell(col.tonnage, r),
                                         grid.cell(col.loa, r), grid.cell(col.validity, r)},
                                        context.vesselType));
        }
    }
    // The groups' changes are noted on the tariffs' amounts, before an agreed rate changes any of them.
    FeeBasisBuilder::noteLaterChanges(bases, results.feesGrid);
    QList<AgreedLine> agreed;
    // The agreement is applied only when every row evaluated.
    if (!anyError && context.agreement)
        agreed = applyAgreement(*context.agreement, section, formulaFees, results.feesGrid);
    for (const AgreedLine& line : std::as_const(agreed)) {
        // Fees grid row r belongs to basis r - 1; a row outside the bases is skipped.
        if (line.row < 1 || line.row > bases.size())
            continue;
        FeeBasis& basis = bases[line.row - 1];
        basis.amount = line.agreedFee;
        // The agreed change comes after any group change, and the basis amount becomes the agreed
        // fee.
        basis.changes.append({QStringLiteral("agreed rate"),
                              QStringLiteral("agreed rate ") + line.rule.scope + QLatin1Char(' ') +
                                  principals::ruleKindName(line.rule.kind) + QLatin1Char(' ') +
                                  line.rule.value,
                              line.agreedFee});
    }
    for (qsizetype i = 0; i < bases.size(); ++i) {
        // Each basis is paired with its describer and then shared by the applied items and the
        // check lists.
        const DeferredFeeBases::SharedLine line = DeferredFeeBases::line(bases.at(i), describers.at(i));
        results.applied.addBasis(slot, line);
        results.checkLists.addBasis(line);
    }
    // Any error ends with a zero total, the true flag and no agreed lines.
    if (anyError)
        return {0.0, true, {}};
    // Example: codes P10, an empty one and P20 give "0+[P10]+[]+[P20]", which becomes
    // "0+[P10]+[P20]". The leading 0 leaves a valid sum when no code is listed.
    QString sum = QStringLiteral("0");
    for (int r = 1; r < results.feesGrid.rowCount(); ++r)
        sum += QLatin1String("+[") + results.feesGrid.cell(1, r) + QLatin1Char(']');
    sum.remove(QLatin1String("+[]"));
    // The sum is evaluated with the fees grid as its variables, so it reads the fees after any
    // agreed rate.
    const FormulaResult total = m_evaluator.evaluateWithVariables(sum, results.feesGrid);
    return {total.value, false, agreed};
}

} // namespace tarvex::calc
