#pragma once

#include <QDialog>

namespace tarvex::gui {

// The about box: the program's name and version.
class TFmAbout final : public QDialog
{
    Q_OBJECT
public:
    explicit TFmAbout(QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(TFmAbout)
};

} // namespace tarvex::gui
