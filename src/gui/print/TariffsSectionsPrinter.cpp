/*
 * Turns section models into table rows for the print layer. The constructor installs the layer's
 * handlers; the prepare event, run before each layout, rebuilds the rows (one title row, then one
 * per model row, for each section) and measures column widths and row heights against that
 * printer. The line event then gives each row the drawn style, its measured height and, for title
 * rows, a page break and a new header caption, and the draw event paints the cells. The line and
 * draw events index m_rows, m_heights and m_columnWidths, and onDraw reads m_printer, so prepare
 * must run before them.
 */
#include "TariffsSectionsPrinter.h"

#include "ProformaPrinter.h"

#include <QAbstractItemModel>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>

#include <numeric>
#include <utility>

namespace tarvex::gui {
namespace {

constexpr double kCellPaddingPt = TariffsSectionsPrinter::CellPaddingPt;

// Data rows alternate by model row parity: even rows white, odd rows tinted.
const QColor kRowColours[2] = {QColor(0xFF, 0xFF, 0xFF), QColor(0xEE, 0xF2, 0xF8)};
const QColor kTitleColour(0xD8, 0xDE, 0xE8);

} // namespace

TariffsSectionsPrinter::TariffsSectionsPrinter(std::vector<Section> sections, TariffsPrintSettings settings,
                                               const proforma::PrintOptions& options)
    : m_sections(std::move(sections)), m_settings(std::move(settings))
{
    // Asking for a logo without giving a picture falls back to the built-in one.
    if (m_settings.printLogo && m_settings.logo.isNull())
        m_settings.logo = ProformaPrinter::builtInLogo();
    m_layer.setOptions(options);
    m_layer.setLineHandler(
        [this](int index, const QString&, TPreviewPrinter::LineFormat& format) { onLine(index, format); });
    m_layer.setDrawHandler([this](QPainter& painter, const QRectF& rect, int index, const QString&,
                                  const QFont& font) { onDraw(painter, rect, index, font); });
    m_layer.setPrepareHandler([this](QPrinter& printer) { prepare(printer); });
    // Only one of the two bands draws the logo, chosen by logoOnHeader.
    m_layer.setHeaderHandler([this](QPainter& painter, const QRectF& rect, int) {
        if (m_settings.logoOnHeader)
            drawLogo(painter, rect);
    });
    m_layer.setFooterHandler([this](QPainter& painter, const QRectF& rect, int) {
        if (!m_settings.logoOnHeader)
            drawLogo(painter, rect);
    });
}

void TariffsSectionsPrinter::setProgressHandler(std::function<void(int)> handler)
{
    m_layer.setProgressHandler(std::move(handler));
}

void TariffsSectionsPrinter::buildRows()
{
    m_rows.clear();
    for (size_t s = 0; s < m_sections.size(); ++s) {
        // Every section gets its title row, even when its model is null, whose row count is then
        // taken as 0.
        m_rows.push_back(Row{int(s), -1});
        const QAbstractItemModel* model = m_sections[s].model;
        const int count = model ? model->rowCount() : 0;
        for (int r = 0; r < count; ++r)
            m_rows.push_back(Row{int(s), r});
    }
    // The layer only needs one line per row; the texts stay empty because onDraw reads the cells
    // from the models by line index.
    QStringList lines;
    for (size_t i = 0; i < m_rows.size(); ++i)
        lines.append(QString());
    m_layer.setLines(lines);
}

QString TariffsSectionsPrinter::cell(const Row& row, int column) const
{
    const QAbstractItemModel* model = m_sections[size_t(row.section)].model;
    if (!model)
        return {};
    if (row.row < 0)
        return model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    return model->data(model->index(row.row, column), Qt::DisplayRole).toString();
}

// The widths of a section's columns, from the widest single-line text of each (at most a third of the
// width) and its widest word: every column gets at least its widest word, so that no code, charge base or
// title is broken; what is left of the width goes to the columns whose texts wrap, in proportion to what
// they lack. When even the words do not fit, the words share the width.
std::vector<double> TariffsSectionsPrinter::fitColumns(const std::vector<double>& natural,
                                                       const std::vector<double>& least, double available)
{
    std::vector<double> widths(natural.size(), 0.0);
    const double totalNatural = std::accumulate(natural.begin(), natural.end(), 0.0);
    const double totalLeast = std::accumulate(least.begin(), least.end(), 0.0);
    for (size_t c = 0; c < natural.size(); ++c) {
        // Three cases. Natural [100,50] with 300 available fit, so they scale up to [200,100].
        // Natural [200,100], least [50,50] with 200 available: each gets its least plus a share of
        // the 100 left over in proportion to natural minus least, giving 50+150*100/200=125 and
        // 50+50*100/200=75. Here totalNatural > available > totalLeast, so the divisor is
        // positive. Otherwise the least widths are scaled down to fit.
        if (totalNatural <= available)
            widths[c] = totalNatural > 0 ? natural[c] * available / totalNatural : 0;
        else if (totalLeast < available)
            widths[c] =
                least[c] + (natural[c] - least[c]) * (available - totalLeast) / (totalNatural - totalLeast);
        else
            widths[c] = least[c] * available / totalLeast;
    }
    return widths;
}

// Row heights fit the wrapped texts in the columns of `fitColumns`.
void TariffsSectionsPrinter::prepare(QPrinter& printer)
{
    // Kept for onDraw's padding conversion; it is only valid while this printer lives.
    m_printer = &printer;
    buildRows();
    const proforma::PrintOptions& o = m_layer.options();
    const QFont font = TPreviewPrinter::toFont(o.bodyFont);
    const QFontMetricsF metrics(font, &printer);
    // Points to device units: 2 pt at 600 dpi gives 2/72*600, about 16.7.
    const double padding = kCellPaddingPt / 72.0 * printer.resolution();
    const QRectF paper = printer.pageLayout().fullRectPixels(printer.resolution());
    // The same span as the layer's line rectangle: full paper width less both margins.
    const double available =
        paper.width() - m_layer.toDevice(o.leftMargin, printer) - m_layer.toDevice(o.rightMargin, printer);
    m_columnWidths.assign(m_sections.size(), {});
    for (size_t s = 0; s < m_sections.size(); ++s) {
        const QAbstractItemModel* model = m_sections[s].model;
        const int columns = model ? model->columnCount() : 0;
        std::vector<double> natural(size_t(columns), 0.0);
        std::vector<double> least(size_t(columns), 0.0);
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        for (const Row& row : m_rows) {
            if (row.section != int(s))
                continue;
            for (int c = 0; c < columns; ++c) {
                const QString text = cell(row, c);
                double& n = natural[size_t(c)];
                // A cell's one-line width plus padding on both sides, capped at a third of the
                // width so that a single long text cannot claim the page.
                n = qMax(n, qMin(metrics.horizontalAdvance(text) + 2 * padding, available / 3));
                for (const QString& word : text.split(blanks, Qt::SkipEmptyParts))
                    least[size_t(c)] =
                        qMax(least[size_t(c)], metrics.horizontalAdvance(word) + 2 * padding + 1);
            }
        }
        // Raising natural to at least least keeps natural minus least from going negative in
        // fitColumns.
        for (int c = 0; c < columns; ++c)
            natural[size_t(c)] = qMax(natural[size_t(c)], least[size_t(c)]);
        m_columnWidths[s] = fitColumns(natural, least, available);
    }
    m_heights.assign(m_rows.size(), 0.0);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const Row& row = m_rows[i];
        const auto& widths = m_columnWidths[size_t(row.section)];
        // Rows are at least one font line high, even when all their cells are empty.
        double height = metrics.height();
        for (size_t c = 0; c < widths.size(); ++c) {
            // A very tall box leaves the height free; the width is the column less its padding,
            // never below 1.
            const QRectF box(0, 0, qMax(1.0, widths[c] - 2 * padding), 1e6);
            height = qMax(height, metrics.boundingRect(box, Qt::TextWordWrap, cell(row, int(c))).height());
        }
        // Padding is added above and below the text.
        m_heights[i] = height + 2 * padding;
    }
}

void TariffsSectionsPrinter::onLine(int index, TPreviewPrinter::LineFormat& format)
{
    const Row& row = m_rows[size_t(index)];
    format.style = TPreviewPrinter::LineStyle::Drawn;
    format.font = TPreviewPrinter::toFont(m_layer.options().bodyFont);
    format.height = m_heights[size_t(index)];
    // The page break only takes effect when the page already holds a line. The header text changes
    // for the pages still to come.
    if (row.row < 0) {
        // A section begins: a new page with the section's caption as its header.
        format.pageBreakBefore = true;
        m_layer.options().headerText = m_sections[size_t(row.section)].caption;
    }
}

void TariffsSectionsPrinter::onDraw(QPainter& painter, const QRectF& rect, int index, const QFont& font)
{
    const Row& row = m_rows[size_t(index)];
    const auto& widths = m_columnWidths[size_t(row.section)];
    const double padding = kCellPaddingPt / 72.0 * m_printer->resolution();
    // Uses the row's own height rather than the layer's rectangle, which is one unit taller.
    const QRectF box(rect.left(), rect.top(), rect.width(), m_heights[size_t(index)]);
    // In black and white, title rows are filled white and data rows are not filled at all.
    if (row.row < 0)
        painter.fillRect(box, m_settings.blackAndWhite ? QColor(Qt::white) : kTitleColour);
    else if (!m_settings.blackAndWhite)
        painter.fillRect(box, kRowColours[row.row % 2]);
    QFont cellFont = font;
    cellFont.setBold(row.row < 0);
    painter.setFont(cellFont);
    painter.setPen(Qt::black);
    double x = rect.left();
    // Columns are laid side by side from the rectangle's left edge, each cell's text inset by the
    // padding.
    for (size_t c = 0; c < widths.size(); ++c) {
        const QRectF cellBox(x + padding, rect.top() + padding, qMax(1.0, widths[c] - 2 * padding),
                             box.height() - 2 * padding);
        painter.drawText(cellBox, int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap), cell(row, int(c)));
        x += widths[c];
    }
    // Rules a line under the column titles.
    if (row.row < 0)
        painter.drawLine(QPointF(box.left(), box.bottom()), QPointF(box.right(), box.bottom()));
}

void TariffsSectionsPrinter::drawLogo(QPainter& painter, const QRectF& rect)
{
    // The logo is drawn at its natural size from the band rectangle's top-left corner.
    if (m_settings.printLogo)
        m_layer.drawPicture(painter, rect.topLeft(), m_settings.logo);
}

int TariffsSectionsPrinter::renderTo(QPrinter& printer)
{
    // Applies the options' paper, orientation and copies first; returns the page count.
    m_layer.setupPrinter(printer);
    return m_layer.print(printer);
}

int TariffsSectionsPrinter::preview(QWidget* parent)
{
    return m_layer.preview(parent);
}

std::vector<std::pair<int, int>> TariffsSectionsPrinter::sectionPages() const
{
    std::vector<std::pair<int, int>> pages(m_sections.size(), {0, 0});
    const auto& placed = m_layer.placedLines();
    // Placed lines line up with m_rows because buildRows sets one layer line per row. A section's
    // first page comes from its first placed row and its last page from its last; a section with
    // no placed rows stays {0,0}.
    for (size_t i = 0; i < placed.size() && i < m_rows.size(); ++i) {
        auto& [first, last] = pages[size_t(m_rows[i].section)];
        if (first == 0)
            first = placed[i].page;
        last = placed[i].page;
    }
    return pages;
}

} // namespace tarvex::gui
