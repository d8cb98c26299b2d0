/*
 * Lays out a list of text lines into pages on a QPrinter and paints them. layout() walks the lines
 * and asks the line handler for each line's font, style, height and page break. It starts a new
 * page when a line would cross the bottom margin and draws header, footer and page number bands on
 * every painted page. Standard lines are painted here; Drawn lines go to the draw handler. print()
 * adds a counting pass when the page number text needs the total. m_current is set only during
 * layout, so drawTextLine and drawPicture do nothing outside it. Previews reuse one
 * high-resolution printer inside a QPrintPreviewDialog that calls print().
 */
#include "TPreviewPrinter.h"

#include <QFontMetricsF>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>

#include <algorithm>
#include <climits>

namespace tarvex::gui {

using proforma::PageNumberPosition;
using proforma::TextAlignment;

// The page in device units, from the paper's edges.
struct TPreviewPrinter::Geometry
{
    double width = 0;
    double height = 0;
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    // The top of the header band, measured down from the paper's top edge.
    double headerLine = 0;
    // Also measured from the top edge: the paper height less the footer margin.
    double footerLine = 0;
};

TPreviewPrinter::TPreviewPrinter(QObject* parent) : QObject(parent) {}

TPreviewPrinter::~TPreviewPrinter() = default;

QFont TPreviewPrinter::toFont(const proforma::FontSpec& fontSpec)
{
    QFont font(fontSpec.family);
    // A size of zero or less falls back to 10 pt.
    font.setPointSizeF(fontSpec.pointSize > 0 ? fontSpec.pointSize : 10.0);
    font.setBold(fontSpec.bold);
    font.setItalic(fontSpec.italic);
    return font;
}

double TPreviewPrinter::toDevice(double value, const QPrinter& printer) const
{
    // Converts option units to points, then to device units: 36 pt at 600 dpi gives 300.
    return m_options.toPoints(value) / 72.0 * printer.resolution();
}

double TPreviewPrinter::lineHeight(const QFont& font, const QPrinter& printer)
{
    const QFontMetricsF metrics(font, &printer);
    // The height of "f" is the font's full cell height (ascent plus descent, the internal leading inside
    // it); the internal leading is that height less the em size, and it is counted once more, as is the
    // external leading.
    const double textHeight = metrics.height();
    const double em =
        font.pointSizeF() > 0 ? font.pointSizeF() * printer.resolution() / 72.0 : font.pixelSize();
    // For example, a cell height of 140 with an em of 120 gives 20 of internal leading, so the
    // line height is 160 plus the external leading.
    const double internalLeading = qMax(0.0, textHeight - em);
    return textHeight + internalLeading + qMax(0.0, metrics.leading());
}

void TPreviewPrinter::setupPrinter(QPrinter& printer) const
{
    // Always A4. Full page with zero margins makes every coordinate measure from the paper's
    // edges, and layout applies the margins itself.
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(m_options.orientation == proforma::PageOrientation::Landscape
                                   ? QPageLayout::Landscape
                                   : QPageLayout::Portrait);
    printer.setCopyCount(qMax(1, m_options.copies));
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    // From 0 to 5 prints pages 1 to 5; from 2 to 5 prints 2 to 5; a to-page below the from-page is
    // raised to it, so 4 to 2 prints page 4 only.
    if (m_options.fromPage > 0 || m_options.toPage > 0)
        printer.setFromTo(qMax(1, m_options.fromPage), qMax(m_options.fromPage, m_options.toPage));
}

// Runs a full layout without a painter, so nothing is painted but the pages are counted.
int TPreviewPrinter::countPages(QPrinter& printer)
{
    if (m_onPrepare)
        m_onPrepare(printer);
    return layout(printer, nullptr);
}

int TPreviewPrinter::print(QPrinter& printer)
{
    // Reset so that, without a counting pass, page numbers are expanded with a total of 0.
    m_knownPageCount = 0;
    if (m_onPrepare)
        m_onPrepare(printer);
    if (proforma::needsPageCount(m_options.pageNumberText) &&
        m_options.pageNumberPosition != PageNumberPosition::None) {
        const proforma::PrintOptions before = m_options;
        m_knownPageCount = layout(printer, nullptr);
        m_options = before; // the line event may have changed them during the count
    }
    QPainter painter;
    // If painting cannot start, reports 0 pages.
    if (!painter.begin(&printer))
        return 0;
    const int pages = layout(printer, &painter);
    painter.end();
    return pages;
}

int TPreviewPrinter::layout(QPrinter& printer, QPainter* painter)
{
    // Lets drawBands, drawTextLine and drawPicture measure against this printer while the layout
    // runs.
    m_current = &printer;
    const QRectF paper = printer.pageLayout().fullRectPixels(printer.resolution());
    Geometry g;
    g.width = paper.width();
    g.height = paper.height();
    g.left = toDevice(m_options.leftMargin, printer);
    g.top = toDevice(m_options.topMargin, printer);
    g.right = toDevice(m_options.rightMargin, printer);
    g.bottom = toDevice(m_options.bottomMargin, printer);
    g.headerLine = toDevice(m_options.headerMargin, printer);
    g.footerLine = g.height - toDevice(m_options.footerMargin, printer);

    // Pages outside the chosen range are laid out but not painted.
    const int first = printer.fromPage() > 0 ? printer.fromPage() : 1;
    // With no to-page, every page after the first chosen one is painted.
    const int last = printer.toPage() > 0 ? printer.toPage() : INT_MAX;
    bool painted = false;

    // Each run starts from the body font in the Standard style; the font and style then carry from
    // line to line unless the handler changes them.
    LineFormat format{toFont(m_options.bodyFont), LineStyle::Standard, 0, false};
    m_placed.clear();
    m_pageCount = 0;
    double position = 0;
    const qsizetype count = m_lines.size();
    for (qsizetype i = 0; i < count; ++i) {
        const QString& text = m_lines[i];
        format.height = 0;
        format.pageBreakBefore = false;
        if (m_onLine)
            m_onLine(int(i), text, format);
        // A height of zero from the handler means the line is measured from its font.
        const double height = format.height > 0 ? format.height : lineHeight(format.font, printer);
        // A forced break is honoured only after the first page and only when the page already
        // holds a line, so a break at the top does not leave a blank page.
        const bool breakHere = m_pageCount > 0 && format.pageBreakBefore && position > g.top;
        // For example, with a page height of 1000, a bottom margin of 100 and the position at 850,
        // a line of 60 ends at 910, past 900, so it moves to a new page.
        if (m_pageCount == 0 || breakHere || position + height > g.height - g.bottom) {
            ++m_pageCount;
            position = g.top;
            // newPage is called only between painted pages, so the first page in the range does
            // not start with a blank sheet.
            const bool paintPage = painter && m_pageCount >= first && m_pageCount <= last;
            if (paintPage) {
                if (painted)
                    printer.newPage();
                painted = true;
                drawBands(*painter, g, m_pageCount, m_knownPageCount);
            }
        }
        // The rectangle spans the two side margins and is one unit taller than the line.
        const QRectF rect(g.left, position, g.width - g.right - g.left, height + 1);
        // Every line's page and rectangle is recorded, painted or not.
        m_placed.push_back(PlacedLine{m_pageCount, rect});
        if (painter && m_pageCount >= first && m_pageCount <= last) {
            if (format.style == LineStyle::Drawn) {
                if (m_onDraw) {
                    painter->save();
                    m_onDraw(*painter, rect, int(i), text, format.font);
                    painter->restore();
                }
            } else {
                painter->save();
                painter->setClipRect(rect);
                painter->setFont(format.font);
                const QFontMetricsF metrics(format.font, &printer);
                // The baseline sits one ascent below the line's top at the left margin, and the
                // text is clipped to the line's rectangle.
                painter->drawText(QPointF(g.left, position + metrics.ascent()), text);
                painter->restore();
            }
            // Progress is reported only for painted lines; after line index 4 of 10 it reports 50.
            if (m_onProgress && count > 0)
                m_onProgress(int((i + 1) * 100 / count));
        }
        position += height;
    }
    m_current = nullptr;
    return m_pageCount;
}

// On each painted page: the header handler, then the header text; the footer handler, then the
// footer text; the page number last. Each handler gets a band one font height tall between the
// margins.
void TPreviewPrinter::drawBands(QPainter& painter, const Geometry& g, int page, int pageCount)
{
    const QFont headerFont = toFont(m_options.headerFont);
    const QFont footerFont = toFont(m_options.footerFont);
    const double span = g.width - g.right - g.left;
    if (m_onHeader) {
        painter.save();
        m_onHeader(painter, QRectF(g.left, g.headerLine, span, QFontMetricsF(headerFont, m_current).height()),
                   page);
        painter.restore();
    }
    if (!(m_options.headerFirstPageOnly && page > 1) && !m_options.headerText.isEmpty()) {
        const QString& text = m_options.headerText;
        // Only the first wrap character splits the header: "A|B|C" prints "A" and, one line lower,
        // "B|C".
        const qsizetype wrap = m_options.headerWrap ? text.indexOf(m_options.wrapChar) : -1;
        if (wrap >= 0) {
            drawTextLine(painter, g.headerLine, m_options.headerAlignment, headerFont, text.left(wrap));
            drawTextLine(painter, g.headerLine + QFontMetricsF(headerFont, m_current).height(),
                         m_options.headerAlignment, headerFont, text.mid(wrap + 1));
        } else {
            drawTextLine(painter, g.headerLine, m_options.headerAlignment, headerFont, text);
        }
    }
    if (m_onFooter) {
        painter.save();
        m_onFooter(painter, QRectF(g.left, g.footerLine, span, QFontMetricsF(footerFont, m_current).height()),
                   page);
        painter.restore();
    }
    if (!(m_options.footerFirstPageOnly && page > 1) && !m_options.footerText.isEmpty())
        drawTextLine(painter, g.footerLine, m_options.footerAlignment, footerFont, m_options.footerText);

    const PageNumberPosition where = m_options.pageNumberPosition;
    if (where == PageNumberPosition::None)
        return;
    // The position picks the band and the alignment: BottomRight, for example, prints on the
    // footer line, right aligned.
    const bool top = where == PageNumberPosition::TopLeft || where == PageNumberPosition::TopCenter ||
                     where == PageNumberPosition::TopRight;
    TextAlignment alignment = TextAlignment::Center;
    if (where == PageNumberPosition::TopLeft || where == PageNumberPosition::BottomLeft)
        alignment = TextAlignment::Left;
    else if (where == PageNumberPosition::TopRight || where == PageNumberPosition::BottomRight)
        alignment = TextAlignment::Right;
    // pageCount is 0 unless print() made a counting pass.
    drawTextLine(painter, top ? g.headerLine : g.footerLine, alignment, toFont(m_options.pageNumberFont),
                 proforma::expandPageNumberText(m_options.pageNumberText, page, pageCount));
}

// Left starts at the left margin and Right ends at the right margin, but Center centres on the
// full paper width, not on the span between margins. Does nothing outside a layout run.
void TPreviewPrinter::drawTextLine(QPainter& painter, double y, TextAlignment alignment, const QFont& font,
                                   const QString& text) const
{
    if (!m_current)
        return;
    const QFontMetricsF metrics(font, m_current);
    const QRectF paper = m_current->pageLayout().fullRectPixels(m_current->resolution());
    const double textWidth = metrics.horizontalAdvance(text);
    double x = toDevice(m_options.leftMargin, *m_current);
    if (alignment == TextAlignment::Right)
        x = paper.width() - toDevice(m_options.rightMargin, *m_current) - textWidth;
    else if (alignment == TextAlignment::Center)
        x = paper.width() / 2 - textWidth / 2;
    painter.save();
    painter.setFont(font);
    painter.drawText(QPointF(x, y + metrics.ascent()), text);
    painter.restore();
}

void TPreviewPrinter::drawPicture(QPainter& painter, const QPointF& point, const QImage& picture) const
{
    if (picture.isNull() || !m_current)
        return;
    // The picture's natural size: its pixels at its own resolution (96 per inch when it names none).
    const double dpm = picture.dotsPerMeterX() > 0 ? picture.dotsPerMeterX() : 3780;
    // A 96 dpi picture on a 600 dpi printer scales by about 6.25, so the 31-pixel logo is about
    // 194 units wide.
    const double scale = m_current->resolution() / (dpm * 0.0254);
    painter.drawImage(QRectF(point, QSizeF(picture.width() * scale, picture.height() * scale)), picture);
}

// Created on first use and kept in m_printer, so every preview reuses the same high-resolution
// printer.
QPrinter& TPreviewPrinter::previewPrinter()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

namespace {

// Scrolls a preview's view to the top of a page (from 1).
void showPageTop(QGraphicsView* view, int page)
{
    // Sorts all scene items top to bottom, then left to right, to get page order; a page number
    // out of range scrolls nowhere.
    QList<QGraphicsItem*> pages = view->scene()->items();
    std::sort(pages.begin(), pages.end(), [](const QGraphicsItem* a, const QGraphicsItem* b) {
        return a->pos().y() < b->pos().y() || (a->pos().y() == b->pos().y() && a->pos().x() < b->pos().x());
    });
    if (page < 1 || page > pages.size())
        return;
    const QPointF top = view->transform().map(pages.at(page - 1)->pos());
    view->verticalScrollBar()->setValue(int(top.y()) - 10);
}

} // namespace

// Each repaint the dialog requests runs print() on its printer. The caller owns the returned
// dialog.
std::unique_ptr<QPrintPreviewDialog> TPreviewPrinter::createPreview(QWidget* parent)
{
    QPrinter& printer = previewPrinter();
    setupPrinter(printer);
    auto dialog = std::make_unique<QPrintPreviewDialog>(&printer, parent);
    dialog->setWindowTitle(QStringLiteral("Print Preview"));
    // However small it is dragged, its tool bar stays whole and a page stays legible.
    dialog->setMinimumSize(700, 480);
    connect(dialog.get(), &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* target) { print(*target); });
    if (auto* view = dialog->findChild<QPrintPreviewWidget*>()) {
        view->setViewMode(QPrintPreviewWidget::SinglePageView);
        if (m_options.previewZoom == proforma::PreviewZoom::PageWidth)
            view->fitToWidth();
        else
            view->fitInView();
        // A new zoom (the first layout, the window maximised or resized) keeps the view's centre, which
        // would open the preview on the middle of the first page: the top of the current page is shown.
        if (auto* graphics = view->findChild<QGraphicsView*>()) {
            // The last scale is shared by copies of the lambda, so only a real zoom change scrolls
            // the view, and page changes at the same zoom do not.
            auto zoom = std::make_shared<qreal>(0.0);
            connect(view, &QPrintPreviewWidget::previewChanged, dialog.get(), [view, graphics, zoom] {
                const qreal scale = graphics->transform().m11();
                if (!graphics->scene() || qFuzzyCompare(scale, *zoom))
                    return;
                *zoom = scale;
                showPageTop(graphics, view->currentPage());
            });
        }
    }
    return dialog;
}

// Opens maximised and returns exec()'s dialog result.
int TPreviewPrinter::preview(QWidget* parent)
{
    const auto dialog = createPreview(parent);
    dialog->setWindowState(dialog->windowState() | Qt::WindowMaximized);
    return dialog->exec();
}

} // namespace tarvex::gui
