#pragma once

#include <QIcon>
#include <QPixmap>

namespace tarvex::gui {

// The program's pictures: its own icon, the SVG that is also registered with the desktop, and, drawn in code,
// the main window's button pictures and the ship of the splash window.
class Pictures final
{
public:
    // The program's icon (":/desktop/icons/tarvex.svg"), the icon of every window.
    static QIcon program();
    // An SVG of the resources rendered at the usual icon sizes; a null icon when it cannot be read.
    static QIcon fromSvg(const QString& resourcePath);

    static QIcon tariffs();
    static QIcon calculator();
    static QIcon settings();
    static QIcon exit();
    // A ship on the water, `size` pixels wide and two thirds as high.
    static QPixmap ship(int size);
};

} // namespace tarvex::gui
