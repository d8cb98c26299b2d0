/*
 * Holds the fixed texts of the record editor's building-block list and turns a chosen entry into
 * an edit of the formula or the charge base. entries merges the general table with the tug table
 * when asked and sorts the result. token takes the text inside the braces. The two insert methods
 * use its first comma part as the formula word and its second as the charge-base unit.
 */
#include "FormulaBuildingBlocks.h"

#include "TariffText.h"

#include <algorithm>

namespace tarvex::tariffs {
namespace {

// These entries appear in every section. The category word at the start of each text leads the
// sort, so the sorted list groups entries by it.
constexpr QLatin1String kEntries[] = {
    QLatin1String("operator: Add  {+}"),
    QLatin1String("operator: Divide  {/}"),
    QLatin1String("operator: Multiply  {*}"),
    QLatin1String("operator: Subtract  {-}"),
    QLatin1String("call:         duration in days  {DAYS, Day}"),
    QLatin1String("call:         duration in ranges of days {DAYS[]}"),
    QLatin1String("call:         duration in days, without one  {DAYSM1, Day(-1)}"),
    QLatin1String("cargo:      totally operated Tons of Cargo  {TC, TCU}"),
    QLatin1String("cargo:      Tons of Cargo - Discharged  {TCD, TCUDischarge}"),
    QLatin1String("cargo:      Tons of Cargo - Loaded  {TCL, TCULoad}"),
    QLatin1String("cargo:      totally operated Containers  {CTRS, Container}"),
    QLatin1String("cargo:      Containers - Discharged  {CTRSD, ContainerDischarge}"),
    QLatin1String("cargo:      Containers - Loaded  {CTRSL, ContainerLoad}"),
    QLatin1String("function:   Absolute value  {ABS()}"),
    QLatin1String("function:   Banker Rounding  {FRND()}"),
    QLatin1String("function:   Down Rounding  {DRND()}"),
    QLatin1String("function:   Fractional value {FRAC()}"),
    QLatin1String("function:   Integer value  {INT()}"),
    QLatin1String("function:   Minimum One  {MIN1()}"),
    QLatin1String("function:   Minimum Two  {MIN2()}"),
    QLatin1String("function:   Rounding - usual  {RND()}"),
    QLatin1String("function:   Square Root  {SQRT()}"),
    QLatin1String("function:   Truncate Rounding  {TRND()}"),
    QLatin1String("function:   Up Rounding  {URND()}"),
    QLatin1String("function:   X Percent of Y  {X% Y}"),
    QLatin1String("function:   current values summing  {APPD}"),
    QLatin1String("supply:      collected Rezidue Tons  {REZT, ResidueTon}"),
    QLatin1String("supply:      Floating Barrier meters  {FBMTS, FBMeter}"),
    QLatin1String("supply:      Killowatts Hours  {KWHS, Kwh}"),
    QLatin1String("supply:      Water Barge Hours of use  {WTBH, WBHour}"),
    QLatin1String("supply:      Water Tons  {WTRT, WaterTon}"),
    QLatin1String("vessel:    Beam  {BEAM, BeamMeter}"),
    QLatin1String("vessel:    Gross Tonnage  {GT, GTU}"),
    QLatin1String("vessel:    has Bow Thruster  {BTHR, BowThruster}"),
    QLatin1String("vessel:    has Stern Thruster  {STHR, SternThruster}"),
    QLatin1String("vessel:    M/E Horse Power  {HP, HPU}"),
    QLatin1String("vessel:    Length Over All {LOA, Meter}"),
    QLatin1String("vessel:    Net Tonnage  {NT, NTU}"),
    QLatin1String("script:       Script calculated value  {SCRIPT}"),
};
// Added only for the tugs and mooring section; each formula word here is either an EVERYTUG[...]
// per-tug quantity or a total.
constexpr QLatin1String kTugsEntries[] = {
    QLatin1String("tugs:         every Tug Horse Power  {EVERYTUG[THP], TugHPU}"),
    QLatin1String("tugs:         every Tug Hours of use  {EVERYTUG[THRS], TugHour}"),
    QLatin1String("tugs:         every Tug Lines used  {EVERYTUG[TLS], TugLine}"),
    QLatin1String("tugs:         every Tug Minutes of use  {EVERYTUG[TMNS], TugMinute}"),
    QLatin1String("tugs:         total Tugs Horse Power  {TTHP, TugsHPU}"),
    QLatin1String("tugs:         total Tugs Hours of use  {TTHRS, TugsHour}"),
    QLatin1String("tugs:         total Tugs Lines used  {TTLS, TugsLine}"),
    QLatin1String("tugs:         total Tugs Minutes of use  {TTMNS, TugsMinute}"),
    QLatin1String("tugs:        Tugs number  {TUGS, Tug}"),
};

} // namespace

QStringList FormulaBuildingBlocks::entries(bool tugsSection)
{
    QStringList list;
    for (const QLatin1String entry : kEntries)
        list.append(entry);
    if (tugsSection) {
        for (const QLatin1String entry : kTugsEntries)
            list.append(entry);
    }
    // Compared without letter case; the sort is stable, so texts that differ only in case keep
    // their table order.
    std::stable_sort(list.begin(), list.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return list;
}

QString FormulaBuildingBlocks::token(const QString& entry)
{
    // For "vessel:    Net Tonnage  {NT, NTU}" the token is "NT, NTU".
    return nthWord(nthWord(entry, QStringLiteral("{"), 2).trimmed(), QStringLiteral("}"), 1).trimmed();
}

QString FormulaBuildingBlocks::insertIntoFormula(const QString& formula, const QString& entry,
                                                 bool tugsSection)
{
    QString word = token(entry);
    // Only the part before the comma goes into a formula: "DAYSM1, Day(-1)" gives DAYSM1, while
    // "DAYS[]" has no comma and stays whole.
    if (word.contains(QLatin1Char(',')))
        word = nthWord(word, QStringLiteral(","), 1).trimmed();
    const qsizetype open = word.indexOf(QLatin1Char('['));
    // Example: the formula "EVERYTUG[THP]" with the entry "{EVERYTUG[THRS], TugHour}" gives prefix
    // "EVERYTUG", quantity "THRS" and the first "]" at 12, and the result is "EVERYTUG[THP THRS]".
    if (tugsSection && open >= 0) {
        const QString prefix = word.left(open).trimmed();
        const qsizetype close = word.indexOf(QLatin1Char(']'), open);
        const QString quantity = word.mid(open + 1, (close < 0 ? word.size() : close) - open - 1);
        const qsizetype groupEnd = formula.indexOf(QLatin1Char(']'));
        // The quantity goes before the formula's first "]", which is taken to close the group. If
        // the formula lacks the prefix or has no "]", the whole word is appended as below.
        if (!prefix.isEmpty() && formula.contains(prefix, Qt::CaseInsensitive) && groupEnd >= 0) {
            QString joined = formula;
            joined.insert(groupEnd, QLatin1Char(' ') + quantity);
            return joined;
        }
    }
    // Appended after a blank even for an empty formula, so "" becomes " GT".
    return formula + QLatin1Char(' ') + word;
}

std::optional<QString> FormulaBuildingBlocks::insertIntoChargeBase(const QString& chargeBase,
                                                                   const QString& entry)
{
    const QString word = token(entry);
    // Operators, functions, DAYS[] and SCRIPT carry no comma and therefore no unit.
    if (!word.contains(QLatin1Char(',')))
        return std::nullopt;
    const QString unit = QLatin1Char('/') + nthWord(word, QStringLiteral(","), 2).trimmed();
    const qsizetype comma = chargeBase.indexOf(QLatin1Char(','));
    // Without a comma the unit goes at the end: "100" with "{GT, GTU}" gives "100/GTU".
    if (comma < 0)
        return chargeBase + unit;
    QString joined = chargeBase;
    // The first comma is replaced by the unit, a comma and a blank: "100,50" gives "100/GTU, 50".
    joined.replace(comma, 1, unit + QStringLiteral(", "));
    return joined;
}

} // namespace tarvex::tariffs
