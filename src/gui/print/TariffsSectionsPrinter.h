#pragma once

#include "TPreviewPrinter.h"

#include <QImage>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QAbstractItemModel;
class QPrinter;
class QWidget;

namespace tarvex::gui {

// What the tariffs sections' printing takes from the settings.
struct TariffsPrintSettings
{
    // "Don't print background color for rows".
    bool blackAndWhite = true;
    bool printLogo = false;
    bool logoOnHeader = true;
    // A null picture gives the built-in logo.
    QImage logo;
};

// Prints tariffs section grids as tables through the print layer: each section starts a new page and
// has its page caption as the page header; the first row of each section holds the column titles, the
// others the grid's rows, their heights grown to fit wrapped cells. Rows take two alternating background
// colours unless printed in black and white.
class TariffsSectionsPrinter final
{
public:
    struct Section
    {
        QPointer<QAbstractItemModel> model;
        QString caption;
    };

    TariffsSectionsPrinter(std::vector<Section> sections, TariffsPrintSettings settings,
                           const proforma::PrintOptions& options);

    // The blank left around a cell's text, in points.
    static constexpr double CellPaddingPt = 2.0;

    TPreviewPrinter& layer() { return m_layer; }
    // The percentage laid out so far while painting.
    void setProgressHandler(std::function<void(int)> handler);

    int renderTo(QPrinter& printer);
    int preview(QWidget* parent);

    // The widths of a section's columns in the last layout, in device units.
    std::vector<double> columnWidths(int section) const
    {
        return section >= 0 && size_t(section) < m_columnWidths.size() ? m_columnWidths[size_t(section)]
                                                                       : std::vector<double>();
    }
    // The pages each section's rows went to in the last layout (first and last page, from 1).
    std::vector<std::pair<int, int>> sectionPages() const;

private:
    struct Row
    {
        int section = 0;
        int row = -1; // -1: the column titles
    };
    static std::vector<double> fitColumns(const std::vector<double>& natural,
                                          const std::vector<double>& least, double available);
    void buildRows();
    void prepare(QPrinter& printer);
    QString cell(const Row& row, int column) const;
    void onLine(int index, TPreviewPrinter::LineFormat& format);
    void onDraw(QPainter& painter, const QRectF& rect, int index, const QFont& font);
    void drawLogo(QPainter& painter, const QRectF& rect);

    std::vector<Section> m_sections;
    TariffsPrintSettings m_settings;
    TPreviewPrinter m_layer;
    std::vector<Row> m_rows;
    std::vector<double> m_heights;                   // device units, per row
    std::vector<std::vector<double>> m_columnWidths; // per section, device units
    const QPrinter* m_printer = nullptr;
};

} // namespace tarvex::gui
