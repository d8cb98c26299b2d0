#pragma once

#include <QChartView>

#include <functional>

namespace tarvex::gui {

// A chart on a window, with its right-click menu: "Save chart as PNG...", "Save chart as SVG..." and "Save
// data as CSV..." (the figures behind the chart, as `csvData` gives them).
class TChartView final : public QChartView
{
    Q_OBJECT

public:
    explicit TChartView(QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(TChartView)

    // The chart's figures as CSV; the CSV entry is disabled while unset.
    std::function<QByteArray()> csvData;
    // The name offered in the save dialogs, without extension ("cost-breakdown").
    QString baseName = QStringLiteral("chart");

    // Each writes the file whole or not at all; false with `error`.
    bool savePng(const QString& path, QString* error) const;
    bool saveSvg(const QString& path, QString* error);
    bool saveCsv(const QString& path, QString* error) const;
    // The chart as a picture of the view's size.
    QImage image() const;

    // The seam for the error message (tests replace it); the file name comes from DialogFileChooser.
    std::function<void(const QString& message)> showError;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void saveAs(const QString& extension);
};

} // namespace tarvex::gui
