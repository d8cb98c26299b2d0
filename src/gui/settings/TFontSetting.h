#pragma once

#include <QColor>
#include <QFont>
#include <QObject>

namespace tarvex::gui {

// A font kept as a window's setting, with its colour: what a font dialog component holds between uses.
// The window shows the toolkit's font dialog on it; TFormSettings keeps it by its object name.
class TFontSetting final : public QObject
{
    Q_OBJECT

public:
    explicit TFontSetting(QObject* parent) : QObject(parent) {}
    Q_DISABLE_COPY_MOVE(TFontSetting)

    QFont font;
    QColor color = Qt::black;
};

} // namespace tarvex::gui
