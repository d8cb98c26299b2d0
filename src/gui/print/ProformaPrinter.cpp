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
    if (m_settings.printLogo && m_settings.logo.isNull())
        m_settings.logo = builtInLogo();
    m_layer.setOptions(options);
    m_layer.setLines(m_proforma.texts());
    m_layer.setLineHandler(
        [this](int index, const QString&, TPreviewPrinter::LineFormat& format) { onLine(index, format); });
    m_layer.setDrawHandler([this](QPainter& painter, const QRectF& rect, int, const QString& text,
                                  const QFont& font) { onDraw(painter, rect, text, font); });
    m_layer.setHeaderHandler([this](QPainter& painter, const QRectF& rect, int) {
        if (m_settings.logoOnHeader)
            drawLogo(painter, rect);
    });
    m_layer.setFooterHandler([this](QPainter& painter, const QRectF& rect, int) {
        if (!m_settings.logoOnHeader)
            drawLogo(painter, rect);
    });
}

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

void ProformaPrinter::onLine(int index, TPreviewPrinter::LineFormat& format)
{
    if (index == 0)
        m_hasPreviousKind = false; // every layout run starts afresh, so the first line sets its font
    const LineKind kind = m_proforma.lines()[size_t(index)].kind;
    if (m_hasPreviousKind && kind == m_previousKind)
        return;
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

void ProformaPrinter::drawLogo(QPainter& painter, const QRectF& rect)
{
    if (m_settings.printLogo)
        m_layer.drawPicture(painter, rect.topLeft(), m_settings.logo);
}

int ProformaPrinter::renderTo(QPrinter& printer)
{
    m_layer.setupPrinter(printer);
    return m_layer.print(printer);
}

int ProformaPrinter::preview(QWidget* parent)
{
    return m_layer.preview(parent);
}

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
