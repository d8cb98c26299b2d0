#pragma once

#include "ExportOptions.h"
#include "Proforma.h"

#include "common/Result.h"

class QIODevice;

namespace tarvex::proforma {

// Writes the proforma as an RTF document: A4 with the export component's margins (in twips: top 101,
// bottom 101, left 461, right 562), the header text in bold, a one-column table whose header row holds
// the column caption in white bold on #996633 and whose rows hold the lines in the export font, then
// the footer text. Characters of Windows-1252 are written as such; others as RTF Unicode escapes.
class RtfExporter final
{
public:
    static Result<void> write(const Proforma& proforma, const ExportOptions& options, QIODevice& device);
    static QByteArray toRtf(const Proforma& proforma, const ExportOptions& options);
    // A text as RTF: control characters escaped, blanks kept, non-ASCII as \'hh or \uN?.
    static QByteArray escape(const QString& text);
};

} // namespace tarvex::proforma
