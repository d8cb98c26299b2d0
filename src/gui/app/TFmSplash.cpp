/*
 * Builds a borderless, navy, always-on-top start-up window. An event filter on the whole
 * application watches for any other top-level window being shown; that, or this window losing
 * activation while visible, calls goAway. goAway removes the filter, hides the window and emits
 * gone, and m_gone makes this happen once.
 */
#include "TFmSplash.h"

#include "Pictures.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace tarvex::gui {
namespace {

// Makes a centred label in a font of the given point size and boldness.
QLabel* text(QWidget* parent, const QString& caption, int pointSize, bool bold)
{
    auto* label = new QLabel(caption, parent);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

TFmSplash::TFmSplash()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FmSplash"));
    setWindowTitle(QStringLiteral("Loading ..."));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 128));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->setSpacing(2);
    auto* picture = new QLabel(this);
    picture->setPixmap(Pictures::ship(180));
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);
    layout->addSpacing(8);
    layout->addWidget(text(this, QStringLiteral("Tarvex "), 22, true));
    layout->addSpacing(6);
    layout->addWidget(text(this, QStringLiteral("the easy way to issue"), 11, false));
    layout->addWidget(text(this, QStringLiteral("a maritime proforma of"), 11, false));
    layout->addWidget(text(this, QStringLiteral("Disbursement Accounts"), 12, true));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Installed on qApp, the filter sees the Show events of every object, not only this window's.
    qApp->installEventFilter(this);
}

void TFmSplash::showNow()
{
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    // repaint draws at once, and processEvents lets the window system show it without running
    // clicks or keys during start-up.
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TFmSplash::eventFilter(QObject* watched, QEvent* event)
{
    // The filter always returns false, so every event still reaches its receiver.
    if (!m_gone && event->type() == QEvent::Show && watched != this && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow())
        goAway();
    return false;
}

void TFmSplash::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The visibility check keeps a loss of activation while hidden from dismissing the window.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        goAway();
}

void TFmSplash::goAway()
{
    // Repeated triggers after the first do nothing.
    if (m_gone)
        return;
    m_gone = true;
    qApp->removeEventFilter(this);
    hide();
    Q_EMIT gone();
}

} // namespace tarvex::gui
