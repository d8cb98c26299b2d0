#pragma once

#include "EstimateAccuracy.h"

#include "common/Result.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace tarvex::history {

// The estimate accuracy as a document: JSON for machines, TXT (fixed columns), CSV (one row for the
// summary, each section that missed most and each group), HTML (tables) or PDF (the text through the
// proforma's PDF writer). Amounts are in the tariffs' currency as "1234.50"; percentages with two decimals.
class AccuracyExporter final
{
public:
    enum class Format { Txt, Html, Csv, Pdf };
    // "txt", "html", "csv", "pdf"; false for any other name.
    static bool formatFromName(const QString& name, Format* format);

    // {"thresholdPercent", "by", "filter", "summary": {"calls", "quoted", "final", "meanAbsVariancePercent",
    //  "medianAbsVariancePercent", "withinThresholdPercent", "missed"}, "openFinals", "closedWithoutFinal",
    //  "linesWithoutFinal", "currencies", "mostMissed": [...], "groups": [...], "note"}; a percentage no call
    // gives is null.
    static QJsonObject json(const AccuracyReport& report);
    static QString text(const AccuracyReport& report);
    static QByteArray html(const AccuracyReport& report);
    static QByteArray csv(const AccuracyReport& report);
    // Fails with the PDF writer's reason.
    static Result<QByteArray> pdf(const AccuracyReport& report);
    static Result<QByteArray> bytes(Format format, const AccuracyReport& report);
    // Writes through the program's atomic writer.
    static Result<void> writeFile(Format format, const AccuracyReport& report, const QString& path);
    // "8.10", nothing for no percentage.
    static QString percentText(const std::optional<double>& percent);
};

} // namespace tarvex::history
