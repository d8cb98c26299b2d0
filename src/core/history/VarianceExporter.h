#pragma once

#include "VarianceReport.h"

#include "common/Result.h"

#include <QByteArray>
#include <QString>

namespace tarvex::history {

// The variance report as a document: TXT (fixed columns, marked lines with "*"), HTML (a table, marked rows
// in red), CSV (one row per line, section and total) or PDF (the text columns through the proforma's PDF
// writer). Amounts are in the tariffs' currency; with a second currency the totals are repeated in it at
// the locked rate.
class VarianceExporter final
{
public:
    enum class Format { Txt, Html, Csv, Pdf };
    // "txt", "html", "csv", "pdf"; false for any other name.
    static bool formatFromName(const QString& name, Format* format);

    static QString text(const VarianceReport& report);
    static QByteArray html(const VarianceReport& report);
    static QByteArray csv(const VarianceReport& report);
    // Fails with the PDF writer's reason.
    static Result<QByteArray> pdf(const VarianceReport& report);
    static Result<QByteArray> bytes(Format format, const VarianceReport& report);
    // Writes through the program's atomic writer.
    static Result<void> writeFile(Format format, const VarianceReport& report, const QString& path);
};

} // namespace tarvex::history
