#pragma once

#include <QList>
#include <QWidget>

class QPushButton;

namespace tarvex::gui {

// The settings tab "Miscellaneous": the group "  File associations && icons  " with a button per file type
// of the program, the buttons that make a shortcut on the desktop and open the program's folder, and the
// memo that explains them. It holds no setting.
//
// The buttons come to work with the desktop integration; until a button is given its command it stays
// disabled.
class TMiscellaneousTab final : public QWidget
{
    Q_OBJECT
public:
    explicit TMiscellaneousTab(QWidget* parent);
    Q_DISABLE_COPY_MOVE(TMiscellaneousTab)

    // `btTariffAssocFile`, `btVesselAssocFile`, `btTugsAssocFile`, `btScriptAssocFile`, `btProgShortcut`,
    // `btExploreOwnFolder`.
    QList<QPushButton*> buttons() const { return m_buttons; }

private:
    QList<QPushButton*> m_buttons;
};

} // namespace tarvex::gui
