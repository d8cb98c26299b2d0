/*
 * Builds the "Page Formats" tab from two print groups and one export group. The two print groups,
 * for tariffs sections and proforma, differ only in a two-letter prefix ("TS" or "DA") that is
 * spliced into every control name. Each print group records its logo controls and the model names
 * of its print box and path in m_logos, which lets refreshLogos restyle them and show the picture.
 * A handler on the settings model's valueChanged reruns refreshLogos when either logo's print box
 * or path changes. The page setup and browse buttons are only created and handed out.
 */
#include "TPageFormatsTab.h"

#include "SettingsBinder.h"
#include "SettingsControls.h"
#include "print/ProformaPrinter.h"

#include "settings/SettingsModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarvex::gui {

using C = SettingsControls;

namespace {

// Puts the prefix in place of each "%s" in the pattern, so "bt%sPrintOpt" with "TS" gives
// "btTSPrintOpt".
QByteArray nameOf(const char* pattern, const char* prefix)
{
    return QByteArray(pattern).replace("%s", prefix);
}

} // namespace

TPageFormatsTab::TPageFormatsTab(SettingsBinder& binder, QWidget* parent) : QWidget(parent), m_binder(binder)
{
    setObjectName(QStringLiteral("tsPageFormats"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildPrintGroup(binder, Logo::Tariffs));
    layout->addWidget(buildPrintGroup(binder, Logo::Proforma));
    layout->addWidget(buildExportGroup(binder));
    layout->addStretch(1);

    // The names compared here are the model names recorded by buildPrintGroup, so the handler is
    // connected after both groups exist, and changes to any other setting are ignored. The four
    // names differ, so one change triggers at most one refresh, and that refresh updates both
    // logos.
    connect(&binder.model(), &settings::SettingsModel::valueChanged, this, [this](const QString& name) {
        for (const LogoControls& logo : m_logos) {
            if (name == logo.printBox || name == logo.pathName)
                refreshLogos();
        }
    });
    // Runs once so the first look matches the loaded settings before any change is signalled. It
    // needs every pointer in m_logos, which the two builds above set.
    refreshLogos();
}

QWidget* TPageFormatsTab::buildPrintGroup(SettingsBinder& binder, Logo logo)
{
    const bool tariffs = logo == Logo::Tariffs;
    const char* prefix = tariffs ? "TS" : "DA";
    QGroupBox* group = C::group(this, tariffs ? QStringLiteral("  Tariffs Sections - Page printing  ")
                                              : QStringLiteral("  Proforma D/A - Page printing  "));
    auto* grid = new QGridLayout(group);

    QPushButton* pageSetup =
        C::button(group, nameOf("bt%sPrintOpt", prefix).constData(), QStringLiteral(" Page Setup"),
                  tariffs ? QStringLiteral("Tariffs sections - Printing options")
                          : QStringLiteral("Proforma D/A - Printing options"));
    // Slot 0 holds the tariffs button and slot 1 the proforma one, matching btTSPrintOpt() and
    // btDAPrintOpt().
    m_pageSetup.at(tariffs ? 0 : 1) = pageSetup;
    grid->addWidget(pageSetup, 0, 0, Qt::AlignLeft);

    // The enum's value serves as the index, so Tariffs fills slot 0 and Proforma fills slot 1.
    LogoControls& controls = m_logos.at(static_cast<size_t>(logo));
    controls.printBox = QString::fromLatin1(nameOf("cbf%sPrintLogo", prefix));
    controls.pathName = QString::fromLatin1(nameOf("ef%sLogoPath", prefix));
    grid->addWidget(C::checkBox(binder, group, nameOf("cbf%sPrintLogo", prefix).constData(),
                                QStringLiteral("Print logo image on paper's right side")),
                    1, 0, 1, 3);
    controls.path = C::lineEdit(binder, group, nameOf("ef%sLogoPath", prefix).constData());
    controls.browse = C::button(group, nameOf("btGet%sLogo", prefix).constData(), QStringLiteral("..."),
                                QStringLiteral("Choose a logo image for printing"));
    // The button is as wide as four dots plus 16 pixels, so it stays narrow beside the path edit,
    // which takes the row's spare width.
    controls.browse->setFixedWidth(controls.browse->fontMetrics().horizontalAdvance(QStringLiteral("....")) +
                                   16);
    controls.picture = new QLabel(group);
    controls.picture->setObjectName(QString::fromLatin1(nameOf("img%sLogo", prefix)));
    // The thumbnail area is fixed at 36 by 36 pixels, and refreshLogos scales each picture to that
    // size.
    controls.picture->setFixedSize(36, 36);
    controls.picture->setAlignment(Qt::AlignCenter);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(controls.path, 1);
    pathRow->addWidget(controls.browse);
    pathRow->addWidget(controls.picture);
    grid->addLayout(pathRow, 2, 0, 1, 3);

    controls.header = C::radioButton(binder, group, nameOf("rbf%sLogoHdr", prefix).constData(),
                                     QStringLiteral("on header"));
    controls.footer = C::radioButton(binder, group, nameOf("rbf%sLogoFtr", prefix).constData(),
                                     QStringLiteral("on footer"));
    auto* placeRow = new QHBoxLayout;
    placeRow->addWidget(controls.header);
    placeRow->addWidget(controls.footer);
    placeRow->addStretch(1);
    grid->addLayout(placeRow, 3, 0, 1, 3);

    // Only the tariffs group gets the row background colour option, on grid row 4.
    if (tariffs)
        grid->addWidget(C::checkBox(binder, group, "cbfTSPrintBW",
                                    QStringLiteral("Don't print background color for rows")),
                        4, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    return group;
}

QWidget* TPageFormatsTab::buildExportGroup(SettingsBinder& binder)
{
    QGroupBox* group = C::group(this, QStringLiteral("  Proforma D/A - Export options  "));
    auto* grid = new QGridLayout(group);
    auto* formatLabel =
        new QLabel(QStringLiteral("Default export format of Proforma initially set to:"), group);
    QComboBox* format = C::comboBox(binder, group, "cbxDADefExport");
    formatLabel->setBuddy(format);
    grid->addWidget(formatLabel, 0, 0);
    grid->addWidget(format, 0, 1, 1, 3);
    grid->addWidget(
        C::checkBox(binder, group, "cbfExportOnFinish",
                    QStringLiteral("Performs Export on Finish the wizard of Proforma calculation")),
        1, 0, 1, 4);
    auto* fontLabel = new QLabel(QStringLiteral("Use for export the Font:"), group);
    QComboBox* font = C::comboBox(binder, group, "cbxFontExport");
    fontLabel->setBuddy(font);
    auto* sizeLabel = new QLabel(QStringLiteral("of size:"), group);
    QComboBox* size = C::comboBox(binder, group, "cbxFontSizeExport");
    sizeLabel->setBuddy(size);
    grid->addWidget(fontLabel, 2, 0);
    grid->addWidget(font, 2, 1);
    grid->addWidget(sizeLabel, 2, 2, Qt::AlignRight);
    grid->addWidget(size, 2, 3);
    grid->setColumnStretch(1, 1);
    return group;
}

void TPageFormatsTab::refreshLogos()
{
    const settings::SettingsModel& model = m_binder.model();
    for (LogoControls& logo : m_logos) {
        const bool on = model.isChecked(logo.printBox);
        // Greyed while off: the text in the button-shadow colour on the button-face colour.
        QPalette palette = logo.path->parentWidget()->palette();
        if (!on) {
            palette.setColor(QPalette::Text, palette.color(QPalette::Dark));
            palette.setColor(QPalette::Base, palette.color(QPalette::Button));
        }
        logo.path->setPalette(palette);
        // The casts give the braced list a single element type, so the browse and both place
        // buttons can be enabled together.
        for (QWidget* w : {static_cast<QWidget*>(logo.browse), static_cast<QWidget*>(logo.header),
                           static_cast<QWidget*>(logo.footer)})
            w->setEnabled(on);
        const QString path = model.text(logo.pathName);
        // An empty path and a file that cannot be read as an image both leave a null image, and
        // either falls back to the built-in logo.
        QImage picture = path.isEmpty() ? QImage() : QImage(path);
        if (picture.isNull())
            picture = ProformaPrinter::builtInLogo();
        // Scaling keeps the aspect ratio, so a 200 by 100 picture becomes 36 by 18 inside the 36
        // by 36 label.
        logo.picture->setPixmap(QPixmap::fromImage(
            picture.scaled(logo.picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        // The thumbnail is dimmed along with the other controls while the print box is off.
        logo.picture->setEnabled(on);
    }
}

} // namespace tarvex::gui
