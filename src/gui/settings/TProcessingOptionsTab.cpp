/*
 * Builds the "Processing options" tab as four stacked parts: the tariffs file and edit-assistance
 * group, the currency row, the naming row, and the operator and agency name lists. Every input is
 * made by SettingsControls and bound through the binder. The browse, "Save As" and reset buttons
 * are kept in members for the window to connect. Each "Clear list" button is connected here to the
 * model's clearNameList for its own combo box.
 */
#include "TProcessingOptionsTab.h"

#include "SettingsBinder.h"
#include "SettingsControls.h"
#include "widgets/TSpinEdit.h"

#include "settings/SettingsModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::gui {

using C = SettingsControls;

namespace {

// The group's one row: its caption, then the field taking the rest of the row.
QGroupBox* captionedRow(QGroupBox* group, const QString& caption, QWidget* field)
{
    // The layout is installed directly on the group, so a group passed here must not already have
    // one; each caller passes a freshly made group.
    auto* row = new QHBoxLayout(group);
    auto* label = new QLabel(caption, group);
    // Making the field the label's buddy ties the caption to it for keyboard focus.
    label->setBuddy(field);
    row->addWidget(label);
    // A stretch of 1 makes the field take all the row's width after the caption.
    row->addWidget(field, 1);
    return group;
}

} // namespace

TProcessingOptionsTab::TProcessingOptionsTab(SettingsBinder& binder, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsProcessing"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildTariffsGroup(binder));
    layout->addWidget(buildCurrencyGroup(binder));
    layout->addWidget(buildNamingGroup(binder));
    layout->addWidget(buildNames(binder));
    // The final stretch keeps the four parts at their natural heights at the top of the tab.
    layout->addStretch(1);
}

QWidget* TProcessingOptionsTab::buildTariffsGroup(SettingsBinder& binder)
{
    QGroupBox* group = C::group(this, QStringLiteral("  Tariffs Sections - Files && Edit Assistance  "));
    auto* grid = new QGridLayout(group);

    auto* pathLabel = new QLabel(QStringLiteral("Tariffs file to open by default:"), group);
    QLineEdit* path = C::lineEdit(binder, group, "efTariffsPath");
    pathLabel->setBuddy(path);
    m_btGetTariffsPath = C::button(group, "btGetTariffsPath", QStringLiteral("..."),
                                   QStringLiteral("Choose the file for current tariffs"));
    // This uses the same narrow width as the logo browse buttons: the width of four dots plus 16
    // pixels.
    m_btGetTariffsPath->setFixedWidth(
        m_btGetTariffsPath->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    m_btTariffsSaveAs = C::button(group, "btTariffsSaveAs", QStringLiteral("Save As"),
                                  QStringLiteral("Save the tariffs in use under another name"));
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(path, 1);
    pathRow->addWidget(m_btGetTariffsPath);
    pathRow->addWidget(m_btTariffsSaveAs);
    grid->addWidget(pathLabel, 0, 0, 1, 2);
    grid->addLayout(pathRow, 1, 0, 1, 2);

    auto* autoSaveRow = new QHBoxLayout;
    autoSaveRow->addWidget(
        C::checkBox(binder, group, "cbfTSAutoSave",
                    QStringLiteral("Auto-save Warning for tariffs sections changes every ")));
    // The check box caption runs on into this spin edit and the "minute(s)" label to read as one
    // sentence. The accessible name gives the spin edit a meaning on its own.
    TSpinEdit* minutes = C::spinEdit(binder, group, "sefMinAutoSave", 2);
    minutes->setAccessibleName(QStringLiteral("The minutes between auto-save warnings"));
    autoSaveRow->addWidget(minutes);
    auto* minutesLabel = new QLabel(QStringLiteral("minute(s)"), group);
    minutesLabel->setBuddy(minutes);
    autoSaveRow->addWidget(minutesLabel);
    autoSaveRow->addStretch(1);
    grid->addLayout(autoSaveRow, 2, 0, 1, 2);

    grid->addWidget(C::checkBox(binder, group, "cbfSaveColWidths",
                                QStringLiteral("Auto-save columns widths (user's changes)")),
                    3, 0);
    grid->addWidget(C::checkBox(binder, group, "cbfAutoSizeColWidths",
                                QStringLiteral("Auto-size columns widths (by their content)")),
                    4, 0);
    m_btResetColWidths = C::button(group, "btResetColWidths", QStringLiteral("Reset columns widths"),
                                   QStringLiteral("Put the tariffs sections' columns back to their widths"));
    // The reset button spans rows 3 and 4 and sits vertically centred beside both column width
    // options, pushed to the right. Column 0 stretches, so the check boxes take the spare width.
    grid->addWidget(m_btResetColWidths, 3, 1, 2, 1, Qt::AlignRight | Qt::AlignVCenter);
    grid->setColumnStretch(0, 1);
    return group;
}

QWidget* TProcessingOptionsTab::buildCurrencyGroup(SettingsBinder& binder)
{
    QGroupBox* group = C::group(this, QStringLiteral("  Currency  "));
    return captionedRow(group, QStringLiteral("Name of currency ( used by every tariff Charge Base )"),
                        C::lineEdit(binder, group, "efCurrName"));
}

QWidget* TProcessingOptionsTab::buildNamingGroup(SettingsBinder& binder)
{
    QGroupBox* group = C::group(this, QStringLiteral("  New calculations naming  "));
    return captionedRow(group, QStringLiteral("Propose as name for new vessel-call profile:"),
                        C::comboBox(binder, group, "cbxDAUniqId"));
}

QWidget* TProcessingOptionsTab::buildNames(SettingsBinder& binder)
{
    auto* names = new QWidget(this);
    auto* grid = new QGridLayout(names);
    // The names block is a plain widget rather than a group box, so zero margins keep it from
    // adding an inset of its own inside the tab's layout.
    grid->setContentsMargins(0, 0, 0, 0);
    // Each row pairs a combo box's object name with its clear button's name and its label text.
    // The counter r gives each row's grid row.
    const struct
    {
        const char* box;
        const char* clear;
        const char* label;
    } rows[] = {{"cbxCrtUser", "btCrtUserNoReg", "Operator (user, signer) name:"},
                {"cbxCrtWorkpt", "btCrtWorkptNoReg", "Agency name (proforma issuer):"}};
    int r = 0;
    for (const auto& row : rows) {
        auto* label = new QLabel(QString::fromLatin1(row.label), names);
        QComboBox* box = C::comboBox(binder, names, row.box);
        label->setBuddy(box);
        QPushButton* clear = C::button(names, row.clear, QStringLiteral("Clear list"),
                                       QStringLiteral("Remove most recently used texts to find for"));
        // The name is copied now so the handler needs no pointer to the combo box. The binder is
        // captured by reference, so it must outlive this tab.
        const QString name = box->objectName();
        connect(clear, &QPushButton::clicked, this, [&binder, name] { binder.model().clearNameList(name); });
        grid->addWidget(label, r, 0);
        grid->addWidget(box, r, 1);
        grid->addWidget(clear, r, 2);
        ++r;
    }
    // Only the combo box column grows, so the labels and clear buttons keep their natural widths.
    grid->setColumnStretch(1, 1);
    return names;
}

} // namespace tarvex::gui
