#pragma once

#include "ExportOptions.h"
#include "Proforma.h"

#include "common/Result.h"

#include <QString>

class QIODevice;

namespace tarvex::proforma {

// Writes the proforma as a PDF through libharu: A4 portrait (595 x 842 points), compressed, with the
// document information (author, creator and producer the author; subject and title "Proforma D/A"), in
// the standard fonts of the export font's family (Helvetica, Times or Courier; the title in the bold
// face, the lines in the regular one) at the export size.
//
// Layout, in points from the page's top-left corner: line n of a page has its top at the top margin
// plus n times the pitch (the size times 1.5, rounded), at the left margin. The first page starts with
// the title "Proforma D/A" (line 0) and a blank (line 1); a line whose top would come below the page
// height less the bottom margin starts a new page as its line 0. Texts are written in WinAnsi; characters
// outside it become "?".
class PdfExporter final
{
public:
    enum class Family { Helvetica, Times, Courier };

    static constexpr int kPageWidth = 595;
    static constexpr int kPageHeight = 842;

    // The family of an export font name: "Arial" -> Helvetica, "Times" -> Times, "Courier" -> Courier,
    // tested in this order with the last match winning; Helvetica when none matches.
    static Family familyOf(const QString& fontName);
    static QByteArray regularFontName(Family family);
    static QByteArray boldFontName(Family family);
    // The line pitch of a font size: size times 1.5, rounded half away from zero.
    static int pitchOf(int fontSize);

    // The name of the PDF file of a profile: the profile name with characters that cannot stand in a file
    // name replaced, followed by ".pdf".
    static QString fileNameFor(const QString& profileName);

    // Renders the document into memory; fails with libharu's reason.
    static Result<QByteArray> toPdf(const Proforma& proforma, const ExportOptions& options);
    static Result<void> write(const Proforma& proforma, const ExportOptions& options, QIODevice& device);
};

} // namespace tarvex::proforma
