#pragma once

#include "proforma/PrintOptions.h"

#include <QFont>
#include <QObject>
#include <QRectF>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QImage;
class QPainter;
class QPrinter;
class QPrintPreviewDialog;
class QWidget;

namespace tarvex::gui {

// The print layer: lays lines of text out on pages with a header, a footer and page numbers, and shows
// them in a print preview from which the user prints.
//
// Layout, in the printer's device units measured down from the paper's top edge (the margins of the
// options converted): for each line the line event sets its font and style; the line is as high as the
// font's line height (the height of "f", plus the font's internal and external leading) unless the
// event gives a height; a line whose bottom would pass the page height less the bottom margin opens a
// new page at the top margin (the page's header and footer are drawn then). A standard line is drawn at
// the left margin, clipped to its rectangle (left margin to the right margin, its height plus one); a
// drawn line is handed to the draw event with that rectangle. When the page number text holds "%np",
// the whole layout runs once more beforehand, only to count the pages.
class TPreviewPrinter final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TPreviewPrinter)

public:
    enum class LineStyle { Standard, Drawn };

    // The format lines are laid out with. It carries over from line to line; the line event changes it.
    struct LineFormat
    {
        QFont font;
        LineStyle style = LineStyle::Standard;
        // A height in device units for this line only (0: the font's line height).
        double height = 0;
        // Start a new page before this line (when the page holds a line already); this line only.
        bool pageBreakBefore = false;
    };

    // Where a line went in the last layout: its page (from 1) and rectangle in device units.
    struct PlacedLine
    {
        int page = 0;
        QRectF rect;
    };

    using LineHandler = std::function<void(int index, const QString& text, LineFormat& format)>;
    using DrawHandler = std::function<void(QPainter& painter, const QRectF& rect, int index,
                                           const QString& text, const QFont& font)>;
    // Header and footer events: the rectangle spans the margins on the header or footer line.
    using BandHandler = std::function<void(QPainter& painter, const QRectF& rect, int page)>;
    using ProgressHandler = std::function<void(int percent)>;
    // Runs before each print or count on a printer, so the caller can measure against its page.
    using PrepareHandler = std::function<void(QPrinter& printer)>;

    explicit TPreviewPrinter(QObject* parent = nullptr);
    ~TPreviewPrinter() override;

    const proforma::PrintOptions& options() const { return m_options; }
    // The options may be changed from the line event (a new header text for the pages still to come).
    proforma::PrintOptions& options() { return m_options; }
    void setOptions(const proforma::PrintOptions& options) { m_options = options; }

    void setLines(const QStringList& lines) { m_lines = lines; }
    const QStringList& lines() const { return m_lines; }

    void setLineHandler(LineHandler handler) { m_onLine = std::move(handler); }
    void setDrawHandler(DrawHandler handler) { m_onDraw = std::move(handler); }
    void setHeaderHandler(BandHandler handler) { m_onHeader = std::move(handler); }
    void setFooterHandler(BandHandler handler) { m_onFooter = std::move(handler); }
    void setProgressHandler(ProgressHandler handler) { m_onProgress = std::move(handler); }
    void setPrepareHandler(PrepareHandler handler) { m_onPrepare = std::move(handler); }

    // Puts the options' paper (A4), orientation and copies on a printer, which then prints the full page
    // (the margins are the layout's own).
    void setupPrinter(QPrinter& printer) const;
    // Lays the lines out on the printer and paints them; returns the number of pages.
    int print(QPrinter& printer);
    // Lays the lines out without painting; returns the number of pages.
    int countPages(QPrinter& printer);

    // The last layout's pages and lines (of the painting run when there was one).
    int pageCount() const { return m_pageCount; }
    const std::vector<PlacedLine>& placedLines() const { return m_placed; }

    // A length in the options' units, in the printer's device units.
    double toDevice(double value, const QPrinter& printer) const;
    // The line height of a font on the printer: the height of "f" plus the internal and external leading.
    static double lineHeight(const QFont& font, const QPrinter& printer);
    static QFont toFont(const proforma::FontSpec& fontSpec);

    // Draws a text with its top at `y`: at the left margin, ending at the right margin, or centred on the
    // page's width.
    void drawTextLine(QPainter& painter, double y, proforma::TextAlignment alignment, const QFont& font,
                      const QString& text) const;
    // Draws a picture at its natural size with its top left corner at `point`.
    void drawPicture(QPainter& painter, const QPointF& point, const QImage& picture) const;

    // A print preview ("Print Preview") over the printer of this object; the caller owns the dialog.
    std::unique_ptr<QPrintPreviewDialog> createPreview(QWidget* parent);
    // Shows the preview modally, maximised; returns the dialog's result.
    int preview(QWidget* parent);
    // The printer the preview works on.
    QPrinter& previewPrinter();

private:
    struct Geometry;
    int layout(QPrinter& printer, QPainter* painter);
    void drawBands(QPainter& painter, const Geometry& g, int page, int pageCount);

    proforma::PrintOptions m_options;
    QStringList m_lines;
    LineHandler m_onLine;
    DrawHandler m_onDraw;
    BandHandler m_onHeader;
    BandHandler m_onFooter;
    ProgressHandler m_onProgress;
    PrepareHandler m_onPrepare;
    int m_pageCount = 0;
    int m_knownPageCount = 0;
    std::vector<PlacedLine> m_placed;
    std::unique_ptr<QPrinter> m_printer;
    const QPrinter* m_current = nullptr;
};

} // namespace tarvex::gui
