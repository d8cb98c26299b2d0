#pragma once

#include "AgreedLine.h"
#include "CalcVariables.h"
#include "common/DateFormat.h"

#include <QHash>
#include <QString>

namespace tarvex::principals {
class AgreedRates;
}

namespace tarvex::calc {

class AppliedTariffs;
class CellGrid;
class FormulaCheckLists;
class IFormulaEvaluator;
class ITariffScriptRunner;
class ItemList;
class TariffTextReadings;
class TextGrid;

// What a page calculation reads besides the section grid and its lists.
struct FeeContext
{
    CalcVariables variables;
    QString currencyName;               // the settings' currency name as typed
    const CellGrid* tugsGrid = nullptr; // the movement's tugs grid (tugs and mooring pages)
    QString tugValuesText;              // the tug lines handed to tariff scripts
    // The rates agreed with the call's principal; none: every line keeps the tariffs' amount.
    const principals::AgreedRates* agreement = nullptr;
    QString vesselType{}; // the call's vessel type, for the basis of each fee
};

// Where a page calculation writes: the fees grid, the applied-tariffs table and the check window's lists.
struct FeeResults
{
    TextGrid& feesGrid;
    AppliedTariffs& applied;
    FormulaCheckLists& checkLists;
};

// Turns every ticked tariff of one section page (one slot) into a fee and adds the fees into the page
// subtotal.
class FeeCalculator final
{
public:
    // `readings` (may be null) keeps the validity periods read before.
    FeeCalculator(IFormulaEvaluator& evaluator, ITariffScriptRunner* scripts,
                  TariffTextReadings* readings = nullptr);

    // The format the validity dates are read in; the machine's until set.
    void setDates(const DateFormat& dates) { m_dates = dates; }

    struct Outcome
    {
        double subtotal = 0.0; // 0 when any tariff gave an error
        bool hasErrors = false;
        // The lines an agreed rule changed (none without an agreement or with errors).
        QList<AgreedLine> agreed;
    };
    // A failing tariff is unticked in its list and goes to the error list.
    Outcome calculateSection(int slot, const CellGrid& grid, ItemList& usual, ItemList& special,
                             const FeeContext& context, const FeeResults& results);

    // The fees grid as a page calculation leaves it before its first tariff: six columns, the title row and
    // one empty row.
    static void resetFeesGrid(TextGrid& feesGrid);
    // The days of the call that lie in the period [periodFirst, periodLast].
    static int validityDays(const CalcVariables& v, const QDate& periodFirst, const QDate& periodLast);
    // Replaces each "days[a-b]" (at most 25 of them) by how many of the validity days fall on the call's
    // days a to b. Stops at a construct whose bounds are not whole numbers, leaving it in place.
    static void expandDaysRanges(QString& formula, int validDays);
    // Every "days" that does not begin "daysm1" becomes `validDays`.
    static void replaceNarrowedDays(QString& formula, int validDays);
    // Replaces the first "everytug[...]" by the bracketed sum of its inner text over the tug rows.
    // Returns false (formula unchanged) when there is no complete construct.
    static bool expandEveryTug(QString& formula, const CellGrid* tugsGrid);
    // The variable replacements around the per-tug expansion, in their fixed order.
    static void replaceVariables(QString& formula, const CalcVariables& v, bool tugsPage,
                                 const CellGrid* tugsGrid);
    // The same, looking only for the names of `names` (a set from `namesIn`; the others are known absent).
    static void replaceVariables(QString& formula, const CalcVariables& v, bool tugsPage,
                                 const CellGrid* tugsGrid, quint64 names);
    // The names a formula holds, letter case ignored: a bit for each of the variables in the order they are
    // replaced, then "appd" and "everytug".
    static quint64 namesIn(const QString& formula);
    static constexpr int DaysName = 1;
    static constexpr int AppdName = 29;
    static constexpr int EverytugName = 30;
    static constexpr int NameCount = 31;
    static constexpr quint64 nameBit(int name) { return quint64(1) << name; }
    static constexpr quint64 AllNames = (quint64(1) << NameCount) - 1;

private:
    // Puts each agreed amount into the fees grid, after every line was calculated; returns the lines
    // changed.
    static QList<AgreedLine> applyAgreement(const principals::AgreedRates& agreement, int section,
                                            const QHash<int, double>& formulaFees, TextGrid& feesGrid);

    IFormulaEvaluator& m_evaluator;
    ITariffScriptRunner* m_scripts;
    TariffTextReadings* m_readings;
    DateFormat m_dates = DateFormat::machine();
};

} // namespace tarvex::calc
