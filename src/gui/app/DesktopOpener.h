#pragma once

#include <QString>

namespace tarvex::gui {

// Opens a local file with the application the desktop associates with its type, and tells whether one took
// it. On X11 and Wayland desktops the opening goes through xdg-open, whose exit status says whether an
// application was found; QDesktopServices only says whether xdg-open could be started, so a file no
// application can show would pass for opened.
class DesktopOpener final
{
public:
    // Waits at most `waitMs` for xdg-open's answer (it may run the viewer itself, without a desktop
    // environment): still running then counts as opened, and it goes on by itself.
    static bool open(const QString& path, int waitMs = 2500);
};

} // namespace tarvex::gui
