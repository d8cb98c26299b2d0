#pragma once

#include <QString>

namespace tarvex::proforma {

struct PrintOptions;

// What the exported documents show besides the proforma's lines, filled by the caller from the settings
// and the proforma's print options.
struct ExportOptions
{
    // The export font: "Arial", "Times New Roman" or "Courier New", and its size in points.
    QString fontName = QStringLiteral("Arial");
    int fontSize = 10;

    // The document's header and footer: the header and footer texts of the proforma's print options.
    QString headerText = QStringLiteral("Proforma D/A");
    QString footerText;
    // The caption of the documents' one column, and the HTML page's title.
    QString columnCaption = QStringLiteral("Proforma D/A");
    QString htmlTitle = QStringLiteral("Proforma D/A");

    // PDF document information; the author is the main window's caption.
    QString author = QStringLiteral("Tarvex");
    QString subject = QStringLiteral("Proforma D/A");

    // PDF page margins in whole points (the proforma's print options converted, see PrintOptions).
    int leftMarginPt = 71;
    int topMarginPt = 78;
    int bottomMarginPt = 57;
    // Used by nothing but drawings that span the text's width (the cost breakdown chart).
    int rightMarginPt = 43;

    // Takes from the proforma's print options what the documents use of them: the header and footer
    // texts, and the margins in whole points (the right one bounds only drawings).
    void applyPrintOptions(const PrintOptions& print);

    // The font name of an export-font list item: the text before its "(", trimmed
    // ("Times New Roman (Times)" -> "Times New Roman").
    static QString fontNameFromItem(const QString& item);
    // The size of an export-size list item read as a whole number; 10 when it is not one.
    static int fontSizeFromItem(const QString& item);
    // The HTML table font size of an export size: below 10 gives 1, 10 to 12 gives 2, above 12 gives 3.
    static int htmlFontSize(int pointSize);
};

} // namespace tarvex::proforma
