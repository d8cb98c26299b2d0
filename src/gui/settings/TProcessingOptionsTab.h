#pragma once

#include <QWidget>

class QPushButton;

namespace tarvex::gui {

class SettingsBinder;

// The settings tab "Processing options": the tariffs file to open by default with its browse and "Save As"
// buttons, the auto-save warning and column width options with "Reset columns widths", the currency, the
// naming pattern of new vessel-call profiles, and the operator and agency name lists with their buttons
// that forget them. Every control is bound to the settings model; the window answers the file and column
// buttons.
class TProcessingOptionsTab final : public QWidget
{
    Q_OBJECT
public:
    TProcessingOptionsTab(SettingsBinder& binder, QWidget* parent);
    Q_DISABLE_COPY_MOVE(TProcessingOptionsTab)

    QPushButton* btGetTariffsPath() const { return m_btGetTariffsPath; }
    QPushButton* btTariffsSaveAs() const { return m_btTariffsSaveAs; }
    QPushButton* btResetColWidths() const { return m_btResetColWidths; }

private:
    QWidget* buildTariffsGroup(SettingsBinder& binder);
    QWidget* buildCurrencyGroup(SettingsBinder& binder);
    QWidget* buildNamingGroup(SettingsBinder& binder);
    QWidget* buildNames(SettingsBinder& binder);

    QPushButton* m_btGetTariffsPath = nullptr;
    QPushButton* m_btTariffsSaveAs = nullptr;
    QPushButton* m_btResetColWidths = nullptr;
};

} // namespace tarvex::gui
