/*
 * A chart view with a right-click menu that saves the chart as PNG or SVG, or its figures as CSV.
 * contextMenuEvent builds the menu, and each entry calls saveAs. saveAs asks DialogFileChooser for
 * a path and dispatches by extension to savePng, saveSvg or saveCsv. Each of these renders into
 * memory first and writes through AtomicFileWriter, and any failure goes to showError.
 */
#include "TChartView.h"

#include "app/DialogFileChooser.h"

#include "common/AtomicFileWriter.h"

#include <QBuffer>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QSvgGenerator>

namespace tarvex::gui {

TChartView::TChartView(QWidget* parent) : QChartView(parent)
{
    setRenderHint(QPainter::Antialiasing);
    setToolTip(QStringLiteral("Right click to save the chart or its figures"));
    // By default a warning box; showError can be replaced.
    showError = [this](const QString& message) {
        QMessageBox::warning(this, QStringLiteral("Save"), message);
    };
}

QImage TChartView::image() const
{
    // grab() is not const; the picture has the view's current size.
    return const_cast<TChartView*>(this)->grab().toImage();
}

bool TChartView::savePng(const QString& path, QString* error) const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoded in memory first, so a failed drawing leaves no file behind.
    if (!image().save(&buffer, "PNG")) {
        *error = QStringLiteral("The chart cannot be drawn as PNG");
        return false;
    }
    return AtomicFileWriter::write(path, bytes, error);
}

bool TChartView::saveSvg(const QString& path, QString* error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size());
    // The view box equals the size, so one SVG unit is one pixel of the view.
    svg.setViewBox(QRect(QPoint(0, 0), size()));
    svg.setTitle(chart() ? chart()->title() : QString());
    {
        // The painter's scope ends before the check, because the generator writes its output when
        // painting ends.
        QPainter painter(&svg);
        painter.setRenderHint(QPainter::Antialiasing);
        render(&painter);
    }
    // An empty buffer means nothing was drawn.
    if (bytes.isEmpty()) {
        *error = QStringLiteral("The chart cannot be drawn as SVG");
        return false;
    }
    return AtomicFileWriter::write(path, bytes, error);
}

bool TChartView::saveCsv(const QString& path, QString* error) const
{
    // With no csvData set there is nothing to write.
    if (!csvData) {
        *error = QStringLiteral("The chart has no figures to save");
        return false;
    }
    return AtomicFileWriter::write(path, csvData(), error);
}

void TChartView::saveAs(const QString& extension)
{
    const QString upper = extension.toUpper();
    // A save of "png" offers "PNG files (*.png)" and suggests baseName plus ".png".
    const QString caption = extension == QLatin1String("csv") ? QStringLiteral("Save the chart's data as CSV")
                                                              : QStringLiteral("Save the chart as ") + upper;
    const QString path = DialogFileChooser::current().chooseOne(
        {FileRequest::Mode::Save, caption,
         upper + QStringLiteral(" files (*.") + extension + QLatin1Char(')'), QString(),
         baseName + QLatin1Char('.') + extension});
    // An empty path means the dialog was cancelled: nothing is saved and no message is shown.
    if (path.isEmpty())
        return;
    QString error;
    bool saved = false;
    // Any extension other than png or svg is saved as CSV.
    if (extension == QLatin1String("png"))
        saved = savePng(path, &error);
    else if (extension == QLatin1String("svg"))
        saved = saveSvg(path, &error);
    else
        saved = saveCsv(path, &error);
    if (!saved)
        showError(error);
}

void TChartView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("menuChart"));
    connect(menu.addAction(QStringLiteral("Save chart as &PNG...")), &QAction::triggered, this,
            [this] { saveAs(QStringLiteral("png")); });
    connect(menu.addAction(QStringLiteral("Save chart as &SVG...")), &QAction::triggered, this,
            [this] { saveAs(QStringLiteral("svg")); });
    QAction* csv = menu.addAction(QStringLiteral("Save &data as CSV..."));
    // The CSV entry is disabled while csvData is unset.
    csv->setEnabled(bool(csvData));
    connect(csv, &QAction::triggered, this, [this] { saveAs(QStringLiteral("csv")); });
    // exec blocks until the menu closes, which is why the menu can live on the stack.
    menu.exec(event->globalPos());
}

} // namespace tarvex::gui
