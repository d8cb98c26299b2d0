/*
 * Adapts a composed Proforma to the TPreviewPrinter layer. The constructor hands the proforma's
 * texts to the layer as lines, inserting an empty placeholder line where the breakdown chart goes.
 * It registers handlers: prepare lays the chart out for each printer, line picks font and style by
 * line kind, draw paints the chart or a section line, and header and footer draw the logo.
 * m_chartLine shifts the layer's line indices, and lineAt maps them back to proforma lines.
 */
#include "ProformaPrinter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include <utility>

namespace tarvex::gui {

using proforma::LineKind;

ProformaPrinter::ProformaPrinter(proforma::Proforma proforma, ProformaPrintSettings settings,
                                 const proforma::PrintOptions& options)
    : m_proforma(std::move(proforma)), m_settings(std::move(settings))
{
    // Asking for a logo without giving one falls back to the built-in picture.
    if (m_settings.printLogo && m_settings.logo.isNull())
        m_settings.logo = builtInLogo();
    m_layer.setOptions(options);
    QStringList texts = m_proforma.texts();
    if (m_proforma.hasChart()) {
        // chartAt is clamped to the range 0 to the text count; with 8 texts, a chartAt of 12 puts
        // the chart after the last line.
        m_chartLine = int(qBound(qsizetype(0), m_proforma.chartAt, texts.size()));
        texts.insert(m_chartLine, QString());
        // The prepare handler runs before every layout pass, so the chart is measured for the
        // resolution of the printer in use.
        m_layer.setPrepareHandler([this](QPrinter& printer) { layoutChart(printer); });
    }
    m_layer.setLines(texts);
    m_layer.setLineHandler(
        [this](int index, const QString&, TPreviewPrinter::LineFormat& format) { onLine(index, format); });
    m_layer.setDrawHandler(
        [this](QPainter& painter, const QRectF& rect, int index, const QString& text, const QFont& font) {
            if (index == m_chartLine)
                drawChart(painter, rect);
            else
                onDraw(painter, rect, text, font);
        });
    m_layer.setHeaderHandler([this](QPainter& painter, const QRectF& rect, int) {
        if (m_settings.logoOnHeader)
            drawLogo(painter, rect);
    });
    m_layer.setFooterHandler([this](QPainter& painter, const QRectF& rect, int) {
        if (!m_settings.logoOnHeader)
            drawLogo(painter, rect);
    });
}

// Ending, and any kind not listed, uses the ending font.
QFont ProformaPrinter::fontOf(LineKind kind) const
{
    switch (kind) {
    case LineKind::Introduction:
        return TPreviewPrinter::toFont(m_settings.introductionFont);
    case LineKind::Item:
        return TPreviewPrinter::toFont(m_settings.itemFont);
    case LineKind::Section:
        return TPreviewPrinter::toFont(m_settings.sectionFont);
    case LineKind::Note:
        return TPreviewPrinter::toFont(m_settings.noteFont);
    case LineKind::Ending:
        break;
    }
    return TPreviewPrinter::toFont(m_settings.endingFont);
}

const proforma::ProformaLine& ProformaPrinter::lineAt(int index) const
{
    return m_proforma.lines()[size_t(m_chartLine >= 0 && index > m_chartLine ? index - 1 : index)];
}

// The layer resets only height and page break for each line and keeps the font and style of the
// previous line. So the font and style are set only when the kind changes: of three Item lines in
// a row, the first sets them and the other two return early.
void ProformaPrinter::onLine(int index, TPreviewPrinter::LineFormat& format)
{
    if (index == 0)
        m_hasPreviousKind = false; // every layout run starts afresh, so the first line sets its font
    if (index == m_chartLine) {
        format.style = TPreviewPrinter::LineStyle::Drawn;
        // The chart height is in points; multiplying by the scale gives device units.
        format.height = m_chart.height * m_deviceScale;
        m_hasPreviousKind = false; // the line after the chart sets its font and style again
        return;
    }
    const LineKind kind = lineAt(index).kind;
    if (m_hasPreviousKind && kind == m_previousKind)
        return;
    // Section lines are Drawn, so the layer sends them to onDraw; every other kind is painted by
    // the layer as plain text.
    format.style =
        kind == LineKind::Section ? TPreviewPrinter::LineStyle::Drawn : TPreviewPrinter::LineStyle::Standard;
    format.font = fontOf(kind);
    m_previousKind = kind;
    m_hasPreviousKind = true;
}

void ProformaPrinter::onDraw(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font)
{
    // One device unit below the line's top, like the other lines' text.
    m_layer.drawTextLine(painter, rect.top() + 1,
                         m_settings.sectionRightAlign ? proforma::TextAlignment::Right
                                                      : proforma::TextAlignment::Left,
                         font, text);
}

void ProformaPrinter::layoutChart(QPrinter& printer)
{
    // Device units per point: a printer at 600 dpi gives 600 / 72, about 8.33.
    m_deviceScale = printer.resolution() / 72.0;
    const proforma::PrintOptions& options = m_layer.options();
    const QRectF paper = printer.pageLayout().fullRectPixels(printer.resolution());
    // The chart width in points is the paper width in points less both side margins converted to
    // points.
    const double width = paper.width() / m_deviceScale - options.toPoints(options.leftMargin) -
                         options.toPoints(options.rightMargin);
    QFont regular = fontOf(LineKind::Item);
    regular.setBold(false);
    regular.setItalic(false);
    QFont bold = regular;
    bold.setBold(true);
    const QFontMetricsF regularMetrics(regular, &printer);
    const QFontMetricsF boldMetrics(bold, &printer);
    m_chart = proforma::BreakdownFigure::layout(
        m_proforma, width, regular.pointSizeF(), [&](const QString& text, bool boldFace) {
            return (boldFace ? boldMetrics : regularMetrics).horizontalAdvance(text) / m_deviceScale;
        });
}

// Box and text coordinates are in points relative to the chart line's rectangle and are scaled by
// the same factor used in layoutChart. The fonts are rebuilt exactly as in layoutChart so the
// drawn text widths match the measured ones.
void ProformaPrinter::drawChart(QPainter& painter, const QRectF& rect) const
{
    const double s = m_deviceScale;
    for (const proforma::BreakdownFigure::Box& box : m_chart.boxes)
        painter.fillRect(
            QRectF(rect.left() + box.x * s, rect.top() + box.y * s, box.width * s, box.height * s),
            QColor(QRgb(box.rgb)));
    QFont regular = fontOf(LineKind::Item);
    regular.setBold(false);
    regular.setItalic(false);
    QFont bold = regular;
    bold.setBold(true);
    painter.setPen(Qt::black);
    for (const proforma::BreakdownFigure::Text& text : m_chart.texts) {
        painter.setFont(text.bold ? bold : regular);
        painter.drawText(QPointF(rect.left() + text.x * s, rect.top() + text.baseline * s), text.text);
    }
}

// Drawn at the top-left of the header or footer band; the constructor's handlers choose the band
// from logoOnHeader.
void ProformaPrinter::drawLogo(QPainter& painter, const QRectF& rect)
{
    if (m_settings.printLogo)
        m_layer.drawPicture(painter, rect.topLeft(), m_settings.logo);
}

// The printer is set up from the options before layout, so orientation, copies and page range
// apply. Returns the page count, or 0 when painting could not start.
int ProformaPrinter::renderTo(QPrinter& printer)
{
    m_layer.setupPrinter(printer);
    return m_layer.print(printer);
}

int ProformaPrinter::preview(QWidget* parent)
{
    return m_layer.preview(parent);
}

// A 31 by 31 transparent ARGB picture, antialiased. Arc angles are in sixteenths of a degree: it
// starts at 200° and spans 140°.
QImage ProformaPrinter::builtInLogo()
{
    QImage logo(31, 31, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x1F, 0x3A, 0x68));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(0.5, 0.5, 30, 30));
    painter.setPen(QPen(Qt::white, 2.5));
    painter.drawLine(QPointF(15.5, 6), QPointF(15.5, 24));      // the anchor's shank
    painter.drawLine(QPointF(9, 10), QPointF(22, 10));          // its stock
    painter.drawArc(QRectF(7, 12, 17, 12), 200 * 16, 140 * 16); // its arms
    return logo;
}

} // namespace tarvex::gui
