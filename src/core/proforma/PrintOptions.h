#pragma once

#include "FontSpec.h"

#include <QString>

namespace tarvex::proforma {

enum class PageOrientation { Portrait, Landscape };
enum class MeasureUnits { Centimetres, Inches };
enum class TextAlignment { Left, Center, Right };
enum class PageNumberPosition { None, TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight };
enum class PreviewZoom { FitPage, PageWidth };

// The options of one print component (the proforma's, the tariffs sections'): page, margins, header,
// footer and page number. Margins are in `units`, measured from the paper's edges; the header line lies
// `headerMargin` below the top edge, the footer line `footerMargin` above the bottom edge.
struct PrintOptions
{
    PageOrientation orientation = PageOrientation::Portrait;
    int copies = 1;
    MeasureUnits units = MeasureUnits::Centimetres;
    double leftMargin = 2.5;
    double topMargin = 2.75;
    double rightMargin = 1.5;
    double bottomMargin = 2.0;

    QString headerText;
    FontSpec headerFont;
    double headerMargin = 1.0;
    TextAlignment headerAlignment = TextAlignment::Center;
    bool headerFirstPageOnly = false;
    // When on, a header text holding `wrapChar` is drawn on two lines: the part before it, then the rest.
    bool headerWrap = false;
    QChar wrapChar = QLatin1Char('|');

    QString footerText;
    FontSpec footerFont;
    double footerMargin = 1.75;
    TextAlignment footerAlignment = TextAlignment::Center;
    bool footerFirstPageOnly = false;

    PageNumberPosition pageNumberPosition = PageNumberPosition::BottomRight;
    // "%cp" is replaced by the page's number and "%np" by the number of pages, in any letter case.
    QString pageNumberText = QStringLiteral("page %cp of %np");
    FontSpec pageNumberFont;

    FontSpec bodyFont;

    // Selective printing: the first and last page to print, 0 meaning "all pages".
    int fromPage = 0;
    int toPage = 0;

    PreviewZoom previewZoom = PreviewZoom::FitPage;

    bool operator==(const PrintOptions&) const = default;

    // A margin or distance given in `units`, in points (1/72 inch), unrounded.
    double toPoints(double value) const;
    // The same, rounded to whole points (the PDF export's margins).
    int toWholePoints(double value) const;

    // The options of the proforma's print component as the program ships them.
    static PrintOptions proformaDefaults();
    // The options of the tariffs sections' print component as the program ships them.
    static PrintOptions tariffsDefaults();
};

// The page number text of one page: "%np" -> `pageCount`, "%cp" -> `page`, in any letter case.
QString expandPageNumberText(const QString& text, int page, int pageCount);
// True when the text asks for the number of pages ("%np" in any letter case): the layout then runs twice.
bool needsPageCount(const QString& text);

} // namespace tarvex::proforma
