#pragma once

#include <QLabel>

namespace tarvex::gui {

// A label that answers a click of the left mouse button, with the pointing-hand cursor over it.
class TClickLabel final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TClickLabel)

public:
    TClickLabel(const QString& text, QWidget* parent);

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace tarvex::gui
