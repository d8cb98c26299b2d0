/*
 * Converts a window's placement to and from the "Position" section of the store that RegistryIni
 * opens for a key name. load starts from the caller's current bounds, so each absent value keeps
 * its current number. save writes the bounds only for a normal window, so closing maximized or
 * minimized leaves the last normal bounds stored for the next load.
 */
#include "WindowPlacement.h"

#include "RegistryIni.h"

namespace tarvex::settings {
namespace {

const QString kSection = QStringLiteral("Position");

} // namespace

QString WindowPlacement::stateText(WindowShowState state)
{
    // Normal falls through to the return after the switch, which also answers any value outside
    // the three listed.
    switch (state) {
    case WindowShowState::Maximized:
        return QStringLiteral("MAXIMIZED");
    case WindowShowState::Minimized:
        return QStringLiteral("MINIMIZED");
    case WindowShowState::Normal:
        break;
    }
    return QStringLiteral("NORMAL");
}

WindowShowState WindowPlacement::parseState(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("MAXIMIZED"), Qt::CaseInsensitive) == 0)
        return WindowShowState::Maximized;
    if (t.compare(QLatin1String("MINIMIZED"), Qt::CaseInsensitive) == 0)
        return WindowShowState::Minimized;
    return WindowShowState::Normal;
}

std::optional<WindowPlacement> WindowPlacement::load(const QString& keyName, const WindowPlacement& current)
{
    const RegistryIni ini(keyName);
    // An empty group means the key name gives no place in the store, and a missing key means
    // nothing was ever saved; either way the caller keeps its own placement.
    if (ini.group().isEmpty() || !ini.keyExists())
        return std::nullopt;
    WindowPlacement p;
    const QRect& c = current.bounds;
    p.bounds = QRect(ini.readInteger(kSection, QStringLiteral("Left"), c.left()),
                     ini.readInteger(kSection, QStringLiteral("Top"), c.top()),
                     ini.readInteger(kSection, QStringLiteral("Width"), c.width()),
                     ini.readInteger(kSection, QStringLiteral("Height"), c.height()));
    // The state is not taken from `current`: a missing entry reads as "Normal", which parseState
    // maps to Normal like any unknown text.
    p.state = parseState(ini.readString(kSection, QStringLiteral("WindowState"), QStringLiteral("Normal")));
    return p;
}

bool WindowPlacement::save(const QString& keyName, const WindowPlacement& placement)
{
    RegistryIni ini(keyName);
    // An empty group has nothing to write and counts as success.
    if (ini.group().isEmpty())
        return true;
    if (placement.state == WindowShowState::Normal) {
        const QRect& b = placement.bounds;
        ini.writeInteger(kSection, QStringLiteral("Left"), b.left());
        ini.writeInteger(kSection, QStringLiteral("Top"), b.top());
        ini.writeInteger(kSection, QStringLiteral("Width"), b.width());
        ini.writeInteger(kSection, QStringLiteral("Height"), b.height());
    }
    ini.writeString(kSection, QStringLiteral("WindowState"), stateText(placement.state));
    return ini.flush();
}

} // namespace tarvex::settings
