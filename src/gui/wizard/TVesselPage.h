#pragma once

#include "wizard/ParticularFields.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace tarvex::wizard {
class CallWizard;
} // namespace tarvex::wizard

namespace tarvex::gui {

class TCheckListBox;
class TFloatEdit;

// The wizard's first page, "Vessel && her call": the profile to reload, the vessel and cargo names, the
// call period with its picker, the vessel type list, the particulars and the thrusters.
class TVesselPage final : public QWidget
{
    Q_OBJECT
public:
    // `changed` runs after every change the operator made, so that the window shows the estimate again.
    TVesselPage(wizard::CallWizard& wizard, std::function<void()> changed, QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(TVesselPage)

    // Shows the estimate's fields, types, profile list and the enabling rule.
    void showEstimate();

    // The period dialog; the program's own picker unless replaced (tests).
    std::function<std::optional<QString>(const QString& current)> pickPeriod;

    QComboBox* cbfProfileToLoad() const { return m_cbfProfileToLoad; }
    QLineEdit* efVesselName() const { return m_efVesselName; }
    QLineEdit* efCallPeriod() const { return m_efCallPeriod; }
    QPushButton* bfCallPeriodPick() const { return m_bfCallPeriodPick; }
    TCheckListBox* flcbTypes() const { return m_flcbTypes; }
    TFloatEdit* field(wizard::Field f) const { return m_fields.at(static_cast<std::size_t>(f)); }
    QCheckBox* cbfBowThruster() const { return m_cbfBowThruster; }
    QCheckBox* cbfSternThruster() const { return m_cbfSternThruster; }
    QLineEdit* efCargoName() const { return m_efCargoName; }
    QProgressBar* prgbBrowse() const { return m_prgbBrowse; }

    // The principal whose agreed rates apply (typed with completion from the stored principals; empty:
    // none). `principalNames` gives the list, `choosePrincipal` applies a name (false: no such principal).
    QComboBox* cbxPrincipal() const { return m_cbxPrincipal; }
    std::function<QStringList()> principalNames;
    std::function<bool(const QString& name)> choosePrincipal;
    // Fills the list of principals again, keeping the text typed.
    void refreshPrincipals();
    // A new call: the list filled again and the field emptied.
    void resetPrincipal();

    // The progress of the applicability marking.
    void showMarkingProgress(int position, int maximum, const QString& caption);

private:
    TFloatEdit* makeField(wizard::Field f);
    void applyEnablingRule();
    void bfCallPeriodPickClick();
    void cbfProfileToLoadChange(int index);
    void principalChosen();

    wizard::CallWizard& m_wizard;
    std::function<void()> m_changed;
    QComboBox* m_cbfProfileToLoad = nullptr;
    QLineEdit* m_efVesselName = nullptr;
    QLineEdit* m_efCallPeriod = nullptr;
    QPushButton* m_bfCallPeriodPick = nullptr;
    TCheckListBox* m_flcbTypes = nullptr;
    std::array<TFloatEdit*, wizard::FieldCount> m_fields{};
    QCheckBox* m_cbfBowThruster = nullptr;
    QCheckBox* m_cbfSternThruster = nullptr;
    QLineEdit* m_efCargoName = nullptr;
    QProgressBar* m_prgbBrowse = nullptr;
    QComboBox* m_cbxPrincipal = nullptr;
};

} // namespace tarvex::gui
