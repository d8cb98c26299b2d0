#pragma once

#include <QWidget>

#include <functional>

class QComboBox;
class QPushButton;

namespace tarvex::wizard {
class CallWizard;
} // namespace tarvex::wizard

namespace tarvex::gui {

class TTugsGrid;

// "Tugs Assistance details" on the tugs and mooring page: the scenario box with "&Save" and "&Reset", and
// the incoming and outgoing tugs grids on the same spot, the chosen movement's grid shown.
class TTugsPanel final : public QWidget
{
    Q_OBJECT
public:
    TTugsPanel(wizard::CallWizard& wizard, std::function<void()> changed, QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(TTugsPanel)

    void showEstimate();

    QComboBox* cbfScenarioToLoad() const { return m_cbfScenarioToLoad; }
    QPushButton* btSaveScenario() const { return m_btSaveScenario; }
    QPushButton* btResetScenario() const { return m_btResetScenario; }
    TTugsGrid* xsgTugs() const { return m_xsgTugs; }
    TTugsGrid* xsgTugs2() const { return m_xsgTugs2; }

private:
    TTugsGrid* makeGrid(int movement, const QString& name, const QString& hint, const QColor& alternate);

    wizard::CallWizard& m_wizard;
    std::function<void()> m_changed;
    QComboBox* m_cbfScenarioToLoad = nullptr;
    QPushButton* m_btSaveScenario = nullptr;
    QPushButton* m_btResetScenario = nullptr;
    TTugsGrid* m_xsgTugs = nullptr;
    TTugsGrid* m_xsgTugs2 = nullptr;
};

} // namespace tarvex::gui
