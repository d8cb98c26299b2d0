/*
 * Builds the modal dialog that edits one print component's PrintOptions across three tabs, reading
 * from and writing to a PrintOptionsStore. setOptions copies every field into the widgets and
 * keeps the whole value in m_base. options() starts from m_base and overwrites only what the
 * widgets show, so fields without a widget survive a round trip. The profile row's Load, Save and
 * Delete buttons act on the store at once. accept() writes the options in force and, when a
 * profile name is typed, that profile too. m_units records which unit the six distance boxes
 * currently hold, so changing the units box can convert their values.
 */
#include "PrintOptionsDialog.h"

#include "TPreviewPrinter.h"

#include "proforma/PrintOptionsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvex::gui {

using namespace proforma;

namespace {

// Dynamic property name under which each font button keeps its QFont; setFontOf writes it, and
// fontOf and chooseFont read it back.
const char* const kFontProperty = "tarvexFont";

QComboBox* comboOf(QWidget* parent, const QString& name, const QStringList& items)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    return box;
}

// Distances are in whichever unit the units box shows, limited to 0 to 20. The spin box clamps and
// rounds any value to two decimals.
QDoubleSpinBox* distanceBox(QWidget* parent, const QString& name)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setDecimals(2);
    box->setRange(0.0, 20.0);
    box->setSingleStep(0.25);
    return box;
}

QStringList alignmentItems()
{
    return {QStringLiteral("Left"), QStringLiteral("Centre"), QStringLiteral("Right")};
}

// Keeps only family, point size, bold and italic; any other QFont attribute picked in the font
// dialog is dropped here.
FontSpec fontOf(const QPushButton* button)
{
    const QFont font = button->property(kFontProperty).value<QFont>();
    return FontSpec{font.family(), font.pointSizeF(), font.bold(), font.italic()};
}

// Goes through TPreviewPrinter::toFont so a size of zero or less becomes 10 pt, just as it will
// print. The caption rounds the size, so Arial at 10.5 pt reads "Arial 11 pt".
void setFontOf(QPushButton* button, const FontSpec& fontSpec)
{
    const QFont font = TPreviewPrinter::toFont(fontSpec);
    button->setProperty(kFontProperty, font);
    button->setText(QStringLiteral("%1 %2 pt").arg(fontSpec.family).arg(qRound(fontSpec.pointSize)));
}

} // namespace

// Widgets are built first, then the profile list and values are filled in, because setOptions
// writes straight into the widget pointers. The member-function table gives the three profile
// buttons one creation loop. Turning off autoDefault stops a focused button from becoming the
// default that Enter presses.
PrintOptionsDialog::PrintOptionsDialog(const QString& title, PrintOptionsStore& store, const QString& profile,
                                       Focus focus, QWidget* parent)
    : QDialog(parent), m_store(store)
{
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);

    auto* profileRow = new QHBoxLayout;
    profileRow->addWidget(new QLabel(QStringLiteral("Profile:"), this));
    m_profiles = new QComboBox(this);
    m_profiles->setObjectName(QStringLiteral("profiles"));
    m_profiles->setEditable(true);
    m_profiles->setMinimumWidth(160);
    profileRow->addWidget(m_profiles, 1);
    const std::pair<QString, void (PrintOptionsDialog::*)()> actions[] = {
        {QStringLiteral("&Load"), &PrintOptionsDialog::loadProfile},
        {QStringLiteral("Sa&ve"), &PrintOptionsDialog::saveProfile},
        {QStringLiteral("&Delete"), &PrintOptionsDialog::deleteProfile}};
    for (const auto& [caption, slot] : actions) {
        auto* button = new QPushButton(caption, this);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, slot);
        profileRow->addWidget(button);
    }
    layout->addLayout(profileRow);

    m_tabs = new QTabWidget(this);
    m_tabs->addTab(buildPagePage(), QStringLiteral("Page"));
    m_tabs->addTab(buildHeaderFooterPage(), QStringLiteral("Header && Footer"));
    m_tabs->addTab(buildPageNumberPage(), QStringLiteral("Page number"));
    layout->addWidget(m_tabs);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &PrintOptionsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PrintOptionsDialog::reject);
    layout->addWidget(buttons);

    refreshProfiles(profile);
    // A profile name with saved options opens on that profile; otherwise the options in force are
    // shown.
    setOptions(store.hasProfile(profile) ? store.loadProfile(profile) : store.load());

    // Indices 1 and 2 follow the addTab order above, so reordering the tabs requires changing
    // these indices too.
    if (focus == Focus::HeaderText) {
        m_tabs->setCurrentIndex(1);
        m_headerText->setFocus();
    } else if (focus == Focus::PageNumberText) {
        m_tabs->setCurrentIndex(2);
        m_pageNumberText->setFocus();
    }
}

QWidget* PrintOptionsDialog::buildPagePage()
{
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    m_orientation = comboOf(page, QStringLiteral("orientation"),
                            {QStringLiteral("Portrait"), QStringLiteral("Landscape")});
    form->addRow(QStringLiteral("Orientation:"), m_orientation);
    m_copies = new QSpinBox(page);
    m_copies->setObjectName(QStringLiteral("copies"));
    m_copies->setRange(1, 999);
    form->addRow(QStringLiteral("Copies:"), m_copies);
    m_unitsBox =
        comboOf(page, QStringLiteral("units"), {QStringLiteral("Centimetres"), QStringLiteral("Inches")});
    // Every index change converts the distance boxes; setOptions sets m_units first, so its own
    // index change converts nothing.
    connect(m_unitsBox, &QComboBox::currentIndexChanged, this, &PrintOptionsDialog::changeUnits);
    form->addRow(QStringLiteral("Units:"), m_unitsBox);
    const QString names[4] = {QStringLiteral("Left margin:"), QStringLiteral("Top margin:"),
                              QStringLiteral("Right margin:"), QStringLiteral("Bottom margin:")};
    const QString objects[4] = {QStringLiteral("marginLeft"), QStringLiteral("marginTop"),
                                QStringLiteral("marginRight"), QStringLiteral("marginBottom")};
    for (int i = 0; i < 4; ++i) {
        m_margins[i] = distanceBox(page, objects[i]);
        form->addRow(names[i], m_margins[i]);
    }
    m_fromPage = new QSpinBox(page);
    m_fromPage->setObjectName(QStringLiteral("fromPage"));
    // Zero is shown as "first" or "last". setupPrinter treats zero in both fields as no page
    // range.
    m_fromPage->setRange(0, 9999);
    m_fromPage->setSpecialValueText(QStringLiteral("first"));
    m_toPage = new QSpinBox(page);
    m_toPage->setObjectName(QStringLiteral("toPage"));
    m_toPage->setRange(0, 9999);
    m_toPage->setSpecialValueText(QStringLiteral("last"));
    auto* range = new QHBoxLayout;
    range->addWidget(m_fromPage);
    range->addWidget(new QLabel(QStringLiteral("to"), page));
    range->addWidget(m_toPage);
    form->addRow(QStringLiteral("Print pages from:"), range);
    return page;
}

QWidget* PrintOptionsDialog::buildHeaderFooterPage()
{
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    m_headerText = new QLineEdit(page);
    m_headerText->setObjectName(QStringLiteral("headerText"));
    form->addRow(QStringLiteral("Header text:"), m_headerText);
    m_headerFont = fontButton(QStringLiteral("headerFont"));
    form->addRow(QStringLiteral("Header font:"), m_headerFont);
    m_headerMargin = distanceBox(page, QStringLiteral("headerMargin"));
    form->addRow(QStringLiteral("Header from the top edge:"), m_headerMargin);
    m_headerAlignment = comboOf(page, QStringLiteral("headerAlignment"), alignmentItems());
    form->addRow(QStringLiteral("Header alignment:"), m_headerAlignment);
    m_headerFirstOnly = new QCheckBox(QStringLiteral("Header on the first page only"), page);
    m_headerFirstOnly->setObjectName(QStringLiteral("headerFirstPageOnly"));
    form->addRow(m_headerFirstOnly);
    // When checked, the printed header is split at the first wrap character into two lines.
    m_headerWrap = new QCheckBox(QStringLiteral("Wrap the header at \"|\""), page);
    m_headerWrap->setObjectName(QStringLiteral("headerWrap"));
    form->addRow(m_headerWrap);

    m_footerText = new QLineEdit(page);
    m_footerText->setObjectName(QStringLiteral("footerText"));
    form->addRow(QStringLiteral("Footer text:"), m_footerText);
    m_footerFont = fontButton(QStringLiteral("footerFont"));
    form->addRow(QStringLiteral("Footer font:"), m_footerFont);
    m_footerMargin = distanceBox(page, QStringLiteral("footerMargin"));
    form->addRow(QStringLiteral("Footer from the bottom edge:"), m_footerMargin);
    m_footerAlignment = comboOf(page, QStringLiteral("footerAlignment"), alignmentItems());
    form->addRow(QStringLiteral("Footer alignment:"), m_footerAlignment);
    m_footerFirstOnly = new QCheckBox(QStringLiteral("Footer on the first page only"), page);
    m_footerFirstOnly->setObjectName(QStringLiteral("footerFirstPageOnly"));
    form->addRow(m_footerFirstOnly);
    return page;
}

QWidget* PrintOptionsDialog::buildPageNumberPage()
{
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    m_pageNumberText = new QLineEdit(page);
    m_pageNumberText->setObjectName(QStringLiteral("pageNumberText"));
    m_pageNumberText->setToolTip(QStringLiteral("%cp: the current page, %np: the number of pages"));
    form->addRow(QStringLiteral("Page number text:"), m_pageNumberText);
    // The item order must follow PageNumberPosition, because options() and setOptions cast between
    // the index and the enum. The same holds for alignmentItems and TextAlignment.
    m_pageNumberPosition =
        comboOf(page, QStringLiteral("pageNumberPosition"),
                {QStringLiteral("None"), QStringLiteral("Top left"), QStringLiteral("Top centre"),
                 QStringLiteral("Top right"), QStringLiteral("Bottom left"), QStringLiteral("Bottom centre"),
                 QStringLiteral("Bottom right")});
    form->addRow(QStringLiteral("Position:"), m_pageNumberPosition);
    m_pageNumberFont = fontButton(QStringLiteral("pageNumberFont"));
    form->addRow(QStringLiteral("Font:"), m_pageNumberFont);
    return page;
}

QPushButton* PrintOptionsDialog::fontButton(const QString& objectName)
{
    auto* button = new QPushButton(this);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    // Capturing the button lets one chooseFont serve all three font buttons.
    connect(button, &QPushButton::clicked, this, [this, button] { chooseFont(button); });
    return button;
}

void PrintOptionsDialog::chooseFont(QPushButton* button)
{
    bool ok = false;
    // The font dialog opens on the button's current font; on Cancel the button is left unchanged.
    const QFont font = QFontDialog::getFont(&ok, button->property(kFontProperty).value<QFont>(), this);
    if (ok)
        setFontOf(button, FontSpec{font.family(), font.pointSizeF(), font.bold(), font.italic()});
}

// Converts the six distance boxes from the previous unit to the new one; index 1 means inches and
// any other index means centimetres. Because the boxes keep two decimals, 1.00 cm becomes 0.39 in,
// and converting back gives 0.99 cm. m_units is updated last, so the next call knows the unit the
// values are in.
void PrintOptionsDialog::changeUnits(int index)
{
    const MeasureUnits units = index == 1 ? MeasureUnits::Inches : MeasureUnits::Centimetres;
    if (units == m_units)
        return;
    const double factor = units == MeasureUnits::Inches ? 1 / 2.54 : 2.54;
    for (QDoubleSpinBox* box :
         {m_margins[0], m_margins[1], m_margins[2], m_margins[3], m_headerMargin, m_footerMargin})
        box->setValue(box->value() * factor);
    m_units = units;
}

// The store is declared before the dialog, so it is destroyed after the dialog, as the constructor
// requires. Returns exec()'s QDialog::Accepted or Rejected.
int PrintOptionsDialog::editProformaOptions(QSettings& settings, const QString& profile, Focus focus,
                                            QWidget* parent)
{
    PrintOptionsStore store(settings, PrintOptionsStore::proformaComponent(),
                            PrintOptions::proformaDefaults());
    PrintOptionsDialog dialog(QStringLiteral("Proforma D/A - Printing options"), store, profile, focus,
                              parent);
    return dialog.exec();
}

int PrintOptionsDialog::editTariffsOptions(QSettings& settings, QWidget* parent)
{
    PrintOptionsStore store(settings, PrintOptionsStore::tariffsComponent(), PrintOptions::tariffsDefaults());
    PrintOptionsDialog dialog(QStringLiteral("Tariffs sections - Printing options"), store,
                              QStringLiteral("Tariffs_Sections"), Focus::None, parent);
    return dialog.exec();
}

// Starting from m_base keeps the fields this dialog does not edit as setOptions last received
// them.
PrintOptions PrintOptionsDialog::options() const
{
    PrintOptions o = m_base;
    o.orientation =
        m_orientation->currentIndex() == 1 ? PageOrientation::Landscape : PageOrientation::Portrait;
    o.copies = m_copies->value();
    o.units = m_units;
    o.leftMargin = m_margins[0]->value();
    o.topMargin = m_margins[1]->value();
    o.rightMargin = m_margins[2]->value();
    o.bottomMargin = m_margins[3]->value();
    // Zero stands for "first" or "last" page and is stored as it is.
    o.fromPage = m_fromPage->value();
    o.toPage = m_toPage->value();
    o.headerText = m_headerText->text();
    o.headerFont = fontOf(m_headerFont);
    o.headerMargin = m_headerMargin->value();
    o.headerAlignment = TextAlignment(m_headerAlignment->currentIndex());
    o.headerFirstPageOnly = m_headerFirstOnly->isChecked();
    o.headerWrap = m_headerWrap->isChecked();
    o.footerText = m_footerText->text();
    o.footerFont = fontOf(m_footerFont);
    o.footerMargin = m_footerMargin->value();
    o.footerAlignment = TextAlignment(m_footerAlignment->currentIndex());
    o.footerFirstPageOnly = m_footerFirstOnly->isChecked();
    o.pageNumberText = m_pageNumberText->text();
    o.pageNumberPosition = PageNumberPosition(m_pageNumberPosition->currentIndex());
    o.pageNumberFont = fontOf(m_pageNumberFont);
    return o;
}

// m_base is stored before any widget is touched so options() can rebuild a complete value later.
void PrintOptionsDialog::setOptions(const PrintOptions& o)
{
    m_base = o;
    m_units = o.units; // set first, so that the units box does not convert the values below
    // The index change fires changeUnits, which returns at once because m_units already matches.
    m_unitsBox->setCurrentIndex(o.units == MeasureUnits::Inches ? 1 : 0);
    m_orientation->setCurrentIndex(o.orientation == PageOrientation::Landscape ? 1 : 0);
    m_copies->setValue(o.copies);
    // The order left, top, right, bottom matches the m_margins indices used in buildPagePage and
    // options().
    const double margins[4] = {o.leftMargin, o.topMargin, o.rightMargin, o.bottomMargin};
    for (int i = 0; i < 4; ++i)
        m_margins[i]->setValue(margins[i]);
    m_fromPage->setValue(o.fromPage);
    m_toPage->setValue(o.toPage);
    m_headerText->setText(o.headerText);
    setFontOf(m_headerFont, o.headerFont);
    m_headerMargin->setValue(o.headerMargin);
    m_headerAlignment->setCurrentIndex(int(o.headerAlignment));
    m_headerFirstOnly->setChecked(o.headerFirstPageOnly);
    m_headerWrap->setChecked(o.headerWrap);
    m_footerText->setText(o.footerText);
    setFontOf(m_footerFont, o.footerFont);
    m_footerMargin->setValue(o.footerMargin);
    m_footerAlignment->setCurrentIndex(int(o.footerAlignment));
    m_footerFirstOnly->setChecked(o.footerFirstPageOnly);
    m_pageNumberText->setText(o.pageNumberText);
    m_pageNumberPosition->setCurrentIndex(int(o.pageNumberPosition));
    setFontOf(m_pageNumberFont, o.pageNumberFont);
}

QString PrintOptionsDialog::profileName() const
{
    // Trimming makes " Proforma " and "Proforma" the same profile, and a name of only spaces
    // counts as empty.
    return m_profiles->currentText().trimmed();
}

// The combo box is editable, so setCurrentText puts the name in the edit field even when no saved
// profile has that name.
void PrintOptionsDialog::refreshProfiles(const QString& current)
{
    m_profiles->clear();
    m_profiles->addItems(m_store.profileNames());
    m_profiles->setCurrentText(current);
}

void PrintOptionsDialog::loadProfile()
{
    // An unknown or empty name leaves the widgets untouched.
    if (m_store.hasProfile(profileName()))
        setOptions(m_store.loadProfile(profileName()));
}

// Saves what the widgets show now, then reloads the list so a new name appears in it.
void PrintOptionsDialog::saveProfile()
{
    const QString name = profileName();
    if (name.isEmpty())
        return;
    m_store.saveProfile(name, options());
    refreshProfiles(name);
}

// Clearing the name field afterwards stops accept() from saving the deleted profile again under
// the same name.
void PrintOptionsDialog::deleteProfile()
{
    m_store.removeProfile(profileName());
    refreshProfiles(QString());
}

// Save and Delete have already written to the store, so Cancel, which does not come here, does not
// undo them.
void PrintOptionsDialog::accept()
{
    const PrintOptions o = options();
    m_store.save(o);
    if (!profileName().isEmpty())
        m_store.saveProfile(profileName(), o);
    QDialog::accept();
}

} // namespace tarvex::gui
