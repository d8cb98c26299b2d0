#pragma once

#include <QWidget>

namespace tarvex::gui {

// The start-up window: borderless, on top, centred on the desktop, navy, with the ship and the program's
// motto. It hides itself the first time it loses activation or another window of the program is shown
// (the main window, or a message box of the start-up), and then reports `gone` once, so its owner can free
// it.
class TFmSplash final : public QWidget
{
    Q_OBJECT
public:
    TFmSplash();
    Q_DISABLE_COPY_MOVE(TFmSplash)

    // Shows the window centred on the desktop and paints it at once.
    void showNow();
    bool isGone() const { return m_gone; }

Q_SIGNALS:
    void gone();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void goAway();

    bool m_gone = false;
};

} // namespace tarvex::gui
