#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tarvex::history {

// Which calls the accuracy counts; an empty field does not filter. Names ignore letter case in every
// alphabet.
struct AccuracyFilter
{
    std::optional<QDate> from; // issued on or after this day (UTC)
    std::optional<QDate> to;   // issued on or before this day (UTC)
    QString vessel;            // contains
    QString vesselType;        // equal, group tag ignored ("Tanker" matches "Tanker <mer>")
    QString operatorName;      // equal
    QString tariffs;           // the tariffs file: its path as recorded, or its file name alone
    QString principal;         // equal: the name of the principal recorded with the issued proforma

    // Whether a call's recorded names pass the name filters (the dates are for the store to apply).
    bool matches(const QString& callVessel, const QString& callVesselType, const QString& callOperator,
                 const QString& callTariffs, const QString& callPrincipal = {}) const;
};

// One closed final D/A as the accuracy reads it: the grand total as issued, the final amounts in total and
// per section, summed as the variance report sums its lines. A line still without a final amount when the
// final D/A was closed counts at its proforma amount (nothing is known to have changed there).
struct AccuracyCall
{
    struct Section
    {
        int slot = 0; // the estimate's slot, or FinalLine::OtherSection (-1)
        qint64 quotedCents = 0;
        qint64 finalCents = 0;
    };

    qint64 id = 0;
    QDateTime issuedAt;
    QString vessel;
    QString vesselType; // without its group tag
    QString operatorName;
    QString principal; // empty: issued without one
    QString tariffsPath;
    QString currency;
    qint64 quotedCents = 0; // the proforma's grand total as issued
    qint64 finalCents = 0;
    int linesWithoutFinal = 0;
    std::vector<Section> sections; // in the order of the final D/A's lines
};

// What the store hands the accuracy: the closed final D/As the filter keeps, and what it left out.
struct AccuracyInput
{
    std::vector<AccuracyCall> calls;
    int openFinals = 0;      // passing the filter, but the final D/A is not closed yet
    int closedUnentered = 0; // closed without a single final amount entered
};

// The accuracy figures of a set of quoted and final amounts (a call's totals, or one section of a call).
// A variance in percent is (final - quoted) / quoted; its absolute value is what is averaged. An amount
// quoted as 0 has no percentage: it is left out of the mean and the median, and counts as within the
// threshold only when the final is 0 too.
struct AccuracyFigures
{
    int calls = 0;
    qint64 quotedCents = 0;
    qint64 finalCents = 0;
    qint64 missedCents = 0; // the sum of |final - quoted|
    std::optional<double> meanAbsVariancePercent;
    std::optional<double> medianAbsVariancePercent;
    std::optional<double> withinThresholdPercent; // absent for no calls

    static AccuracyFigures of(const std::vector<std::pair<qint64, qint64>>& quotedAndFinal,
                              double thresholdPercent);
};

// The estimate accuracy of the history: how close the proformas came to their closed finals, in total,
// per group and per section.
struct AccuracyReport
{
    enum class Grouping { None, Month, VesselType, Operator, Section };

    struct Group
    {
        QString key; // "2026-04", the vessel type, the operator, the section's name; "(none)" when empty
        AccuracyFigures figures;
    };
    struct SectionMiss
    {
        int slot = 0;
        QString name;
        AccuracyFigures figures;
    };

    double thresholdPercent = 10;
    Grouping grouping = Grouping::None;
    AccuracyFilter filter;
    AccuracyFigures summary;
    int openFinals = 0;
    int closedUnentered = 0;
    int linesWithoutFinal = 0;
    QStringList currencies; // of the calls counted, in the order met; more than one: the totals mix them
    std::vector<Group> groups;
    // The sections that missed, the most money missed first (at most MostMissedCount).
    std::vector<SectionMiss> mostMissed;
    static constexpr std::size_t MostMissedCount = 3;

    static AccuracyReport compute(const AccuracyInput& input, const AccuracyFilter& filter, Grouping grouping,
                                  double thresholdPercent);
    // "month", "vessel-type", "operator", "section"; false for any other name.
    static bool groupingFromName(const QString& name, Grouping* grouping);
    static QString groupingName(Grouping grouping);
    // The group's key of a call: its month of issue (UTC) "2026-04", vessel type or operator.
    static QString keyOf(const AccuracyCall& call, Grouping grouping);
    // What the report says when it counts no call: why, the open finals left out included.
    QString emptyReason() const;
};

} // namespace tarvex::history
