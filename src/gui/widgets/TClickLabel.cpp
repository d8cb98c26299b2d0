/*
 * Turns a label into a clickable one: a left-button release inside the label emits clicked.
 */
#include "TClickLabel.h"

#include <QMouseEvent>

namespace tarvex::gui {

TClickLabel::TClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
}

void TClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // Only a release inside the label counts, so dragging off the label before releasing cancels
    // the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

} // namespace tarvex::gui
