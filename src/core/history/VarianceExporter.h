#pragma once

#include "VarianceReport.h"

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
    // Empty with `error` set when the PDF writer fails.
    static QByteArray pdf(const VarianceReport& report, QString* error);
    static QByteArray bytes(Format format, const VarianceReport& report, QString* error);
    // Writes through the program's atomic writer.
    static bool writeFile(Format format, const VarianceReport& report, const QString& path, QString* error);
};

} // namespace tarvex::history
