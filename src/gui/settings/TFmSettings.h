#pragma once

#include "common/FileChooser.h"

#include "print/PrintOptionsDialog.h"

#include <QDialog>

#include <functional>

class QPushButton;
class QSettings;
class QTabWidget;

namespace tarvex {
class UserPrompt;
namespace settings {
class SettingsModel;
}
} // namespace tarvex

namespace tarvex::gui {

class SettingsBinder;
class TFmTariffs;
class TFormSettings;
class THistoryTab;
class TMiscellaneousTab;
class TPageFormatsTab;
class TProcessingOptionsTab;
class TProformaContentTab;

// The settings window ("Settings"): every option of the program on four tabs, shown over the settings model
// the program was started with. The controls change the model as the operator changes them, so every
// window reads the new values at once.
//
// "&OK" refuses a value outside its limits with a message naming them (nothing is stored then); otherwise
// it adds the typed operator and agency names to their lists, takes the proforma texts as the templates
// in use, and stores every value and the window's position. "C&ancel" (and Escape) stores nothing and
// leaves the templates in use as they were; the other values changed meanwhile stay in force until the
// program ends, and the next start shows the stored ones.
class TFmSettings final : public QDialog
{
    Q_OBJECT
public:
    // What a file dialog of the window asks for.
    using FileRequest = tarvex::FileRequest;

    // The model and the prompt must outlive the window.
    TFmSettings(settings::SettingsModel& settings, UserPrompt& prompt, QWidget* parent = nullptr);
    ~TFmSettings() override;
    Q_DISABLE_COPY_MOVE(TFmSettings)

    // The tariffs window that the tariffs file buttons and "Reset columns widths" work on. Until it is
    // given those buttons stay disabled.
    void setTariffsWindow(TFmTariffs* window);

    QTabWidget* pcSettings() const { return m_pcSettings; }
    TProcessingOptionsTab* processingTab() const { return m_processing; }
    TProformaContentTab* proformaTab() const { return m_proforma; }
    TPageFormatsTab* pageFormatsTab() const { return m_pageFormats; }
    TMiscellaneousTab* miscellaneousTab() const { return m_miscellaneous; }
    THistoryTab* historyTab() const { return m_history; }
    QPushButton* btOK() const { return m_btOK; }
    QPushButton* btCancel() const { return m_btCancel; }

    // "&OK".
    void accept() override;

    static QString tariffsFilter();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildButtons();
    void wireTabs();
    QString chooseFile(const FileRequest& request);
    void btGetTariffsPathClick();
    void btTariffsSaveAsClick();
    void btResetColWidthsClick();
    void browseLogo(bool tariffs);
    void editProformaPrintOptions(const QString& profile, PrintOptionsDialog::Focus focus);

    settings::SettingsModel& m_settings;
    UserPrompt& m_prompt;
    SettingsBinder* m_binder;
    TFormSettings* m_formSettings;
    QSettings* m_printStore;
    TFmTariffs* m_tariffs = nullptr;

    QTabWidget* m_pcSettings = nullptr;
    TProcessingOptionsTab* m_processing = nullptr;
    TProformaContentTab* m_proforma = nullptr;
    TPageFormatsTab* m_pageFormats = nullptr;
    TMiscellaneousTab* m_miscellaneous = nullptr;
    THistoryTab* m_history = nullptr;
    QPushButton* m_btOK = nullptr;
    QPushButton* m_btCancel = nullptr;
};

} // namespace tarvex::gui
