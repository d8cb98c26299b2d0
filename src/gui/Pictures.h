#pragma once

#include <QIcon>
#include <QPixmap>

namespace tarvex::gui {

// The program's pictures, drawn rather than loaded: the main window's button pictures and the ship of the
// splash window.
class Pictures final
{
public:
    static QIcon tariffs();
    static QIcon calculator();
    static QIcon settings();
    static QIcon exit();
    // A ship on the water, `size` pixels wide and two thirds as high.
    static QPixmap ship(int size);
};

} // namespace tarvex::gui
