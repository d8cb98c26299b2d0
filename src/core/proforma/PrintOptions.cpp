/*
 * Converts print margins to points, gives the two print components' shipped options, and expands
 * the page number text; the fields a defaults method leaves alone keep the struct's initial
 * values.
 */
#include "PrintOptions.h"

#include <cmath>

namespace tarvex::proforma {

double PrintOptions::toPoints(double value) const
{
    // Centimetres go through inches: 2.5 cm is 2.5 / 2.54 = 0.984 inches, or 70.87 points; inch
    // values are used as they are.
    const double inches = units == MeasureUnits::Centimetres ? value / 2.54 : value;
    return inches * 72.0;
}

int PrintOptions::toWholePoints(double value) const
{
    // lround takes halves away from zero, so 70.87 points become 71.
    return int(std::lround(toPoints(value)));
}

PrintOptions PrintOptions::proformaDefaults()
{
    PrintOptions o;
    o.headerText = QStringLiteral("Proforma D/A");
    o.headerFont = FontSpec{QStringLiteral("Times New Roman"), 14.0, true, false};
    o.headerMargin = 1.0;
    o.footerFont = FontSpec{QStringLiteral("Times New Roman"), 10.0, false, true};
    o.footerMargin = 1.75;
    o.pageNumberPosition = PageNumberPosition::BottomRight;
    o.pageNumberText = QStringLiteral("page %cp of %np");
    o.pageNumberFont = FontSpec{QStringLiteral("Times New Roman"), 10.0, false, true};
    o.previewZoom = PreviewZoom::FitPage;
    return o;
}

PrintOptions PrintOptions::tariffsDefaults()
{
    // The shipped sizes are given in screen pixels (11, 19 and 13 at 96 pixels an inch); kept here as points.
    PrintOptions o;
    o.orientation = PageOrientation::Landscape;
    o.headerMargin = 1.25;
    o.footerMargin = 1.75;
    o.bodyFont = FontSpec{QStringLiteral("Arial"), 8.25, false, false};
    o.headerFont = FontSpec{QStringLiteral("Times New Roman"), 14.25, true, false};
    o.footerFont = FontSpec{QStringLiteral("Times New Roman"), 9.75, false, true};
    // Copied after footerFont is set, so the page number uses the footer's font.
    o.pageNumberFont = o.footerFont;
    o.pageNumberPosition = PageNumberPosition::BottomRight;
    o.pageNumberText = QStringLiteral("page %cp");
    o.previewZoom = PreviewZoom::PageWidth;
    return o;
}

QString expandPageNumberText(const QString& text, int page, int pageCount)
{
    QString result = text;
    // With "page %cp of %np", page 2 of 5 gives "page 2 of 5"; the digits put in can form no
    // further token.
    result.replace(QStringLiteral("%np"), QString::number(pageCount), Qt::CaseInsensitive);
    result.replace(QStringLiteral("%cp"), QString::number(page), Qt::CaseInsensitive);
    return result;
}

bool needsPageCount(const QString& text)
{
    return text.contains(QStringLiteral("%np"), Qt::CaseInsensitive);
}

} // namespace tarvex::proforma
