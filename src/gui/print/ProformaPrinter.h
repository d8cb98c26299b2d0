#pragma once

#include "TPreviewPrinter.h"

#include "proforma/BreakdownFigure.h"
#include "proforma/FontSpec.h"
#include "proforma/Proforma.h"

#include <QImage>

class QPrinter;
class QWidget;

namespace tarvex::gui {

// What the proforma's printing takes from the settings.
struct ProformaPrintSettings
{
    // The fonts of the five line kinds (the settings' font dialogs); the section font is bold.
    proforma::FontSpec introductionFont;
    proforma::FontSpec itemFont;
    proforma::FontSpec sectionFont{QStringLiteral("Arial"), 10.0, true, false};
    proforma::FontSpec noteFont;
    proforma::FontSpec endingFont;
    // Section lines end at the right margin ("Print align to right").
    bool sectionRightAlign = true;
    // The logo, drawn on the header or footer line of every page; a null picture gives the built-in one.
    bool printLogo = false;
    bool logoOnHeader = true;
    QImage logo;
};

// Prints a composed proforma through the print layer: each line in the font of its kind, section lines
// ("S") drawn by the program one unit below their top, at the left margin or ending at the right margin,
// and the logo before the header or footer text. A proforma with a cost breakdown chart gets it drawn in
// the items' font as one tall line of its own, where the composition put it.
class ProformaPrinter final
{
public:
    ProformaPrinter(proforma::Proforma proforma, ProformaPrintSettings settings,
                    const proforma::PrintOptions& options);

    TPreviewPrinter& layer() { return m_layer; }
    // Lays the proforma out on `printer` (set up from the options first) and paints it; returns the pages.
    int renderTo(QPrinter& printer);
    // Shows the print preview modally.
    int preview(QWidget* parent);

    // The built-in logo: a picture of 31 by 31 pixels.
    static QImage builtInLogo();

private:
    void onLine(int index, TPreviewPrinter::LineFormat& format);
    void onDraw(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font);
    void drawLogo(QPainter& painter, const QRectF& rect);
    QFont fontOf(proforma::LineKind kind) const;
    // The proforma line the layer's line `index` shows (the chart's own line shifts those after it).
    const proforma::ProformaLine& lineAt(int index) const;
    void layoutChart(QPrinter& printer);
    void drawChart(QPainter& painter, const QRectF& rect) const;

    proforma::Proforma m_proforma;
    ProformaPrintSettings m_settings;
    TPreviewPrinter m_layer;
    // The layer's line holding the chart; -1 when there is none.
    int m_chartLine = -1;
    proforma::BreakdownFigure m_chart; // in points, laid out for the printer of the run
    double m_deviceScale = 1;          // device units a point
    bool m_hasPreviousKind = false;
    proforma::LineKind m_previousKind = proforma::LineKind::Introduction;
};

} // namespace tarvex::gui
