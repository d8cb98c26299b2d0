#pragma once

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvex::gui {

class SettingsBinder;

// The settings tab "Page Formats": the page setup buttons and logo options of the tariffs sections'
// printing and of the proforma's, and the proforma's export options. A logo's path edit is greyed and its
// browse button and place buttons disabled while its "Print logo image on paper's right side" box is
// unchecked; the logo in use is shown beside its path (the built-in picture while no picture is read from
// the path). The window answers the page setup and browse buttons.
class TPageFormatsTab final : public QWidget
{
    Q_OBJECT
public:
    enum class Logo { Tariffs, Proforma };

    TPageFormatsTab(SettingsBinder& binder, QWidget* parent);
    Q_DISABLE_COPY_MOVE(TPageFormatsTab)

    QPushButton* btTSPrintOpt() const { return m_pageSetup[0]; }
    QPushButton* btDAPrintOpt() const { return m_pageSetup[1]; }
    QPushButton* browseButton(Logo logo) const { return controls(logo).browse; }
    // Brings the logo controls' look and enabled states, and the pictures shown, up to the settings.
    void refreshLogos();

private:
    struct LogoControls
    {
        QString printBox;
        QString pathName;
        QLineEdit* path = nullptr;
        QPushButton* browse = nullptr;
        QRadioButton* header = nullptr;
        QRadioButton* footer = nullptr;
        QLabel* picture = nullptr;
    };

    QWidget* buildPrintGroup(SettingsBinder& binder, Logo logo);
    QWidget* buildExportGroup(SettingsBinder& binder);
    const LogoControls& controls(Logo logo) const { return m_logos.at(static_cast<size_t>(logo)); }

    SettingsBinder& m_binder;
    std::array<QPushButton*, 2> m_pageSetup{};
    std::array<LogoControls, 2> m_logos;
};

} // namespace tarvex::gui
