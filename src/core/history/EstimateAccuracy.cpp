/*
 * Computes the estimate accuracy from the calls AccuracyRows reads. AccuracyFilter::matches is the
 * row-by-row name test; AccuracyFigures::of reduces (quoted, final) pairs in cents to sums, the
 * mean and median absolute variance in percent and the share within the threshold.
 * AccuracyReport::compute collects such pairs for whole calls, per section slot and per group key,
 * then fills the summary, the groups and the sections that missed most.
 */
#include "EstimateAccuracy.h"

#include "VarianceReport.h"

#include "tariffs/VesselTypes.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <map>

namespace tarvex::history {
namespace {

// The key of a group whose value is empty.
const QString noneKey = QStringLiteral("(none)");

// Case folding rather than a plain lowercase, so letter case is compared for every alphabet.
bool equalFolded(const QString& a, const QString& b)
{
    return a.toCaseFolded() == b.toCaseFolded();
}

// No percentage when nothing was quoted. Quoted 10000, final 10810: |810| / 10000 = 8.1.
std::optional<double> absPercent(qint64 quoted, qint64 final)
{
    if (quoted == 0)
        return std::nullopt;
    return std::abs(100.0 * double(final - quoted) / double(quoted));
}

// Taken by value so nth_element does not reorder the caller's vector. For {1, 4, 2, 3}: middle 2,
// upper 3, lower the largest of the first two after partitioning, 2, median 2.5.
std::optional<double> median(std::vector<double> values)
{
    if (values.empty())
        return std::nullopt;
    const std::size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(middle), values.end());
    const double upper = values[middle];
    if (values.size() % 2 == 1)
        return upper;
    const double lower = *std::max_element(values.begin(), values.begin() + std::ptrdiff_t(middle));
    return (lower + upper) / 2;
}

} // namespace

bool AccuracyFilter::matches(const QString& callVessel, const QString& callVesselType,
                             const QString& callOperator, const QString& callTariffs,
                             const QString& callPrincipal) const
{
    // The vessel is matched as a folded substring; the other names must be equal when folded.
    if (!vessel.isEmpty() && !callVessel.toCaseFolded().contains(vessel.toCaseFolded()))
        return false;
    if (!vesselType.isEmpty() && !equalFolded(tariffs::VesselTypes::withoutTags(callVesselType),
                                              tariffs::VesselTypes::withoutTags(vesselType)))
        return false;
    if (!operatorName.isEmpty() && !equalFolded(callOperator, operatorName))
        return false;
    if (!principal.isEmpty() && !equalFolded(callPrincipal, principal))
        return false;
    // The tariffs match either the full path exactly or the file name when folded.
    if (!tariffs.isEmpty() && callTariffs != tariffs &&
        !equalFolded(QFileInfo(callTariffs).fileName(), tariffs))
        return false;
    return true;
}

AccuracyFigures AccuracyFigures::of(const std::vector<std::pair<qint64, qint64>>& quotedAndFinal,
                                    double thresholdPercent)
{
    AccuracyFigures f;
    std::vector<double> percents;
    percents.reserve(quotedAndFinal.size());
    int within = 0;
    for (const auto& [quoted, final] : quotedAndFinal) {
        ++f.calls;
        f.quotedCents += quoted;
        f.finalCents += final;
        // The sum of absolute differences, so overs and unders do not cancel.
        f.missedCents += final > quoted ? final - quoted : quoted - final;
        const std::optional<double> percent = absPercent(quoted, final);
        if (percent)
            percents.push_back(*percent);
        // With nothing quoted a call counts as within only when its final is also zero.
        if (percent ? *percent <= thresholdPercent : final == quoted)
            ++within;
    }
    // With no calls the share stays at its default.
    if (f.calls > 0)
        f.withinThresholdPercent = 100.0 * within / f.calls;
    if (!percents.empty()) {
        double sum = 0;
        for (double p : percents)
            sum += p;
        // The mean runs only over calls with a percentage, so calls quoted at zero count in
        // `calls` but not here.
        f.meanAbsVariancePercent = sum / double(percents.size());
    }
    f.medianAbsVariancePercent = median(std::move(percents));
    return f;
}

bool AccuracyReport::groupingFromName(const QString& name, Grouping* grouping)
{
    // Grouping::None is not tried, so no name yields it.
    for (Grouping g : {Grouping::Month, Grouping::VesselType, Grouping::Operator, Grouping::Section}) {
        if (name == groupingName(g)) {
            *grouping = g;
            return true;
        }
    }
    return false;
}

QString AccuracyReport::groupingName(Grouping grouping)
{
    switch (grouping) {
    case Grouping::Month:
        return QStringLiteral("month");
    case Grouping::VesselType:
        return QStringLiteral("vessel-type");
    case Grouping::Operator:
        return QStringLiteral("operator");
    case Grouping::Section:
        return QStringLiteral("section");
    case Grouping::None:
        break;
    }
    return {};
}

QString AccuracyReport::keyOf(const AccuracyCall& call, Grouping grouping)
{
    QString key;
    // Months are taken in UTC, so a call issued late on a month's last day elsewhere can fall in
    // the next month.
    if (grouping == Grouping::Month)
        key = call.issuedAt.toUTC().toString(QStringLiteral("yyyy-MM"));
    else if (grouping == Grouping::VesselType)
        key = call.vesselType;
    else if (grouping == Grouping::Operator)
        key = call.operatorName;
    return key.isEmpty() ? noneKey : key;
}

QString AccuracyReport::emptyReason() const
{
    QString reason = QStringLiteral("No closed final D/A matches");
    // "s" only when more than one.
    if (openFinals > 0)
        reason += QStringLiteral("; %1 final D/A%2 not closed yet left out")
                      .arg(openFinals)
                      .arg(openFinals == 1 ? QString() : QStringLiteral("s"));
    if (closedUnentered > 0)
        reason += QStringLiteral("; %1 closed without any final amount left out").arg(closedUnentered);
    return reason;
}

AccuracyReport AccuracyReport::compute(const AccuracyInput& input, const AccuracyFilter& filter,
                                       Grouping grouping, double thresholdPercent)
{
    AccuracyReport report;
    report.thresholdPercent = thresholdPercent;
    report.grouping = grouping;
    report.filter = filter;
    report.openFinals = input.openFinals;
    report.closedUnentered = input.closedUnentered;

    using Pairs = std::vector<std::pair<qint64, qint64>>;
    Pairs totals;
    totals.reserve(input.calls.size());
    // Keyed by slot, with FinalLine::OtherSection (-1) first: put last when listed.
    std::map<int, Pairs> perSection;
    std::map<QString, Pairs> perKey;
    for (const AccuracyCall& call : input.calls) {
        totals.emplace_back(call.quotedCents, call.finalCents);
        report.linesWithoutFinal += call.linesWithoutFinal;
        if (!report.currencies.contains(call.currency))
            report.currencies << call.currency;
        for (const AccuracyCall::Section& section : call.sections)
            perSection[section.slot].emplace_back(section.quotedCents, section.finalCents);
        // Grouping by section uses the per-section pairs instead, and no grouping makes no groups.
        if (grouping != Grouping::None && grouping != Grouping::Section)
            perKey[keyOf(call, grouping)].emplace_back(call.quotedCents, call.finalCents);
    }
    report.summary = AccuracyFigures::of(totals, thresholdPercent);

    std::vector<SectionMiss> sections;
    for (const auto& [slot, pairs] : perSection)
        sections.push_back(
            {slot, VarianceReport::sectionName(slot), AccuracyFigures::of(pairs, thresholdPercent)});
    // The estimate's order, "Other" last.
    std::stable_partition(sections.begin(), sections.end(), [](const SectionMiss& s) { return s.slot >= 0; });
    if (grouping == Grouping::Section) {
        for (const SectionMiss& s : sections)
            report.groups.push_back({s.name, s.figures});
    }
    // The map sorts keys by string, so "yyyy-MM" months come in time order.
    for (const auto& [key, pairs] : perKey)
        report.groups.push_back({key, AccuracyFigures::of(pairs, thresholdPercent)});

    std::vector<SectionMiss> missed;
    // Only sections that missed by some amount enter the list.
    std::copy_if(sections.begin(), sections.end(), std::back_inserter(missed),
                 [](const SectionMiss& s) { return s.figures.missedCents > 0; });
    // The stable sort keeps the slot order among sections that missed the same amount, before the
    // list is cut to MostMissedCount.
    std::stable_sort(missed.begin(), missed.end(), [](const SectionMiss& a, const SectionMiss& b) {
        return a.figures.missedCents > b.figures.missedCents;
    });
    if (missed.size() > MostMissedCount)
        missed.resize(MostMissedCount);
    report.mostMissed = std::move(missed);
    return report;
}

} // namespace tarvex::history
