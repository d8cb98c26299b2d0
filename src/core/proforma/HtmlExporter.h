#pragma once

#include "ExportOptions.h"
#include "Proforma.h"

#include "common/Result.h"

class QIODevice;

namespace tarvex::proforma {

// Writes the proforma's lines as an HTML page: the title, the header text, a one-column table whose
// header row holds the column caption (white on #996633) and whose rows hold the lines, then the footer
// text. The page is UTF-8 and well-formed XML (XHTML), so a strict parser reads it too.
//
// The Word flavour is the same table as a Word-readable HTML document (Office namespaces, Word's
// ProgId, page margins and the export font as table font); Word and LibreOffice open it as a formatted
// document, which is what the "DOC, Microsoft Word" export writes.
class HtmlExporter final
{
public:
    enum class Flavour { WebPage, Word };

    // Fails with the device's reason when it cannot take the text.
    static Result<void> write(const Proforma& proforma, const ExportOptions& options, Flavour flavour,
                              QIODevice& device);
    static QByteArray toHtml(const Proforma& proforma, const ExportOptions& options, Flavour flavour);

    // Escapes a line for an HTML cell: markup characters as entities, a blank that begins the line or
    // follows another blank as a non-breaking space (so indents survive), an empty line as one
    // non-breaking space (so the row keeps its height).
    static QString escapeLine(const QString& text);
};

} // namespace tarvex::proforma
