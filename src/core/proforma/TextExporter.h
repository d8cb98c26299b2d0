#pragma once

#include "ExportOptions.h"
#include "Proforma.h"

#include "common/Result.h"

class QIODevice;

namespace tarvex::proforma {

// Writes the proforma as plain text in UTF-8: the header text and a blank line (when there is a header),
// the lines one per row, then a blank line and the footer text (when there is a footer). Rows end with
// the platform's line end.
class TextExporter final
{
public:
    static Result<void> write(const Proforma& proforma, const ExportOptions& options, QIODevice& device);
    static QByteArray toText(const Proforma& proforma, const ExportOptions& options);
    // The lines only, joined by the platform's line end (what the clipboard receives).
    static QString clipboardText(const Proforma& proforma);
};

} // namespace tarvex::proforma
