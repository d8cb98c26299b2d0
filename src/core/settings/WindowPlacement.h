#pragma once

#include <QRect>
#include <QString>

#include <optional>

namespace tarvex::settings {

enum class WindowShowState { Normal, Maximized, Minimized };

// A window's position, size and state as kept under its key, section "Position".
//
// "Left", "Top", "Width", "Height" are the bounds of the window in its normal state and are written only
// while the window is in that state: a window closed maximized keeps its former normal bounds in the store
// and reopens maximized on them. "WindowState" is always written ("NORMAL", "MAXIMIZED", "MINIMIZED") and
// read in any letter case, "Normal" when missing or unknown.
struct WindowPlacement
{
    QRect bounds;
    WindowShowState state = WindowShowState::Normal;

    // The stored placement under `keyName`, each missing or unreadable value taken from `current`; nothing
    // when the key name is empty or nothing was ever written under the key.
    static std::optional<WindowPlacement> load(const QString& keyName, const WindowPlacement& current);
    // Writes the placement under `keyName` (nothing for an empty key name); false when the store could not
    // be written.
    static bool save(const QString& keyName, const WindowPlacement& placement);

    static QString stateText(WindowShowState state);
    static WindowShowState parseState(const QString& text);

    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

} // namespace tarvex::settings
