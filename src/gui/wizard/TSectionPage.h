#pragma once

#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace tarvex::wizard {
class CallWizard;
} // namespace tarvex::wizard

namespace tarvex::gui {

class TCheckListBox;
class TFloatEdit;
class TTugsPanel;

// One tariffs section's page of the wizard (used for all nine): "Pays", the subtotal label, the
// usual-operations and special-circumstances lists of each movement, the incoming/outgoing choice on
// pilotage and tugs and mooring, the tugs panel on tugs and mooring and the supply fields on port
// utilities.
class TSectionPage final : public QWidget
{
    Q_OBJECT
public:
    TSectionPage(wizard::CallWizard& wizard, int section, std::function<void()> changed,
                 QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(TSectionPage)

    int section() const { return m_section; }
    // Where the focus goes when the page is entered: the shown usual-operations list.
    QWidget* firstControl() const;
    void showEstimate();

    QCheckBox* cbfApply() const { return m_cbfApply; }
    QLabel* totLbl() const { return m_totLbl; }
    // The lists of a movement (0 incoming or only, 1 outgoing).
    TCheckListBox* usualList(int movement = 0) const
    {
        return m_usual.at(static_cast<std::size_t>(movement));
    }
    TCheckListBox* specialList(int movement = 0) const
    {
        return m_special.at(static_cast<std::size_t>(movement));
    }
    QRadioButton* frbIn() const { return m_frbIn; }
    QRadioButton* frbOut() const { return m_frbOut; }
    TTugsPanel* tugsPanel() const { return m_tugs; }
    TFloatEdit* supplyField(int index) const { return m_supplies.at(static_cast<std::size_t>(index)); }

private:
    bool hasMovements() const;
    int shownMovement() const;
    void makeLists(int movement);
    QWidget* makeSupplies();
    void chooseMovement(int movement);

    wizard::CallWizard& m_wizard;
    int m_section;
    std::function<void()> m_changed;
    QCheckBox* m_cbfApply = nullptr;
    QLabel* m_totLbl = nullptr;
    QGroupBox* m_usualGroup = nullptr;
    QGroupBox* m_specialGroup = nullptr;
    std::array<TCheckListBox*, 2> m_usual{};
    std::array<TCheckListBox*, 2> m_special{};
    QRadioButton* m_frbIn = nullptr;
    QRadioButton* m_frbOut = nullptr;
    TTugsPanel* m_tugs = nullptr;
    std::array<TFloatEdit*, 5> m_supplies{};
};

} // namespace tarvex::gui
