#pragma once

#include "proforma/PrintOptions.h"

#include <QDialog>

class QCheckBox;
class QSettings;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace tarvex::proforma {
class PrintOptionsStore;
}

namespace tarvex::gui {

// Edits the options of a print component: page (orientation, copies, units, margins, pages to print),
// header and footer (texts, fonts, margins, alignment, first page only), page number (text with "%cp"
// and "%np", position, font). "OK" stores them as the options in force and, when a profile name is set,
// under that profile too; named profiles can be loaded, saved and deleted from the dialog.
class PrintOptionsDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PrintOptionsDialog)

public:
    enum class Focus { None, HeaderText, PageNumberText };

    // `store` must outlive the dialog. `profile` may be empty (no profile is written on "OK").
    PrintOptionsDialog(const QString& title, proforma::PrintOptionsStore& store, const QString& profile,
                       Focus focus, QWidget* parent = nullptr);

    // The proforma's options ("Proforma D/A - Printing options", component `ProformaPrint`): the settings'
    // " Page Setup" button and the wizard's Ctrl+"&Print" use the profile "Proforma" and no focus; the
    // "Proforma D/A" label focuses the header text; the "page #" label uses no profile and focuses the
    // page number text. Returns the dialog's result.
    static int editProformaOptions(QSettings& settings, const QString& profile, Focus focus, QWidget* parent);
    // The tariffs sections' options ("Tariffs sections - Printing options", component `TariffsPrint`,
    // profile "Tariffs_Sections").
    static int editTariffsOptions(QSettings& settings, QWidget* parent);

    proforma::PrintOptions options() const;
    void setOptions(const proforma::PrintOptions& options);
    QString profileName() const;

    void accept() override;

private:
    QWidget* buildPagePage();
    QWidget* buildHeaderFooterPage();
    QWidget* buildPageNumberPage();
    QPushButton* fontButton(const QString& objectName);
    void chooseFont(QPushButton* button);
    void changeUnits(int index);
    void loadProfile();
    void saveProfile();
    void deleteProfile();
    void refreshProfiles(const QString& current);

    proforma::PrintOptionsStore& m_store;
    proforma::PrintOptions m_base; // what the dialog does not edit (body font, preview zoom)
    proforma::MeasureUnits m_units = proforma::MeasureUnits::Centimetres;

    QTabWidget* m_tabs = nullptr;
    QComboBox* m_profiles = nullptr;
    QComboBox* m_orientation = nullptr;
    QSpinBox* m_copies = nullptr;
    QComboBox* m_unitsBox = nullptr;
    QDoubleSpinBox* m_margins[4] = {};
    QSpinBox* m_fromPage = nullptr;
    QSpinBox* m_toPage = nullptr;
    QLineEdit* m_headerText = nullptr;
    QPushButton* m_headerFont = nullptr;
    QDoubleSpinBox* m_headerMargin = nullptr;
    QComboBox* m_headerAlignment = nullptr;
    QCheckBox* m_headerFirstOnly = nullptr;
    QCheckBox* m_headerWrap = nullptr;
    QLineEdit* m_footerText = nullptr;
    QPushButton* m_footerFont = nullptr;
    QDoubleSpinBox* m_footerMargin = nullptr;
    QComboBox* m_footerAlignment = nullptr;
    QCheckBox* m_footerFirstOnly = nullptr;
    QLineEdit* m_pageNumberText = nullptr;
    QComboBox* m_pageNumberPosition = nullptr;
    QPushButton* m_pageNumberFont = nullptr;
};

} // namespace tarvex::gui
