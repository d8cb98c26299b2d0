/*
 * Builds the modal find and replace dialog from four group boxes (where, columns, find, replace)
 * and a Cancel/OK row. options() turns the controls into the TariffsSearchOptions a search reads.
 * setMode decides which controls are live and recolours the replace group. updateOK keeps OK
 * enabled only while some column is searched and, in replace mode, while the two texts differ;
 * every control that affects this is connected to it. The constructor loads the recent texts and
 * then the kept window state, so kept check and radio states override the built-in defaults. OK
 * stores texts and state before accepting.
 */
#include "TFmFindReplace.h"

#include "settings/RegistryIni.h"
#include "settings/TFormSettings.h"
#include "widgets/TRecentTextBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::gui {
namespace {

// The column boxes, for columns 1 to 9 in their defined order.
const char* const kColumnCaptions[TFmFindReplace::ColumnBoxes] = {
    "Code  ( tariff code )",
    "Validity",
    "Operation or Cargoes",
    "Vessel type",
    "Tariff  ( formulae )",
    "Charge base, Not less",
    "Tonnage Range",
    "LOA Range",
    "Remark",
};

// The background of the replacement text box while replace mode is on.
const QColor kCream(255, 251, 240);

// The store key of one recent-text list: the program key, then "\MRU\", then the list name, such
// as "Find_list".
QString recentKey(const char* list)
{
    return settings::RegistryIni::programKey() + QStringLiteral("\\MRU\\") + QString::fromLatin1(list);
}

// A flat tool button with the style's reset icon; the caller connects it to ClearRecent.
QToolButton* clearButton(QWidget* parent, const char* name, const QString& hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(parent->style()->standardIcon(QStyle::SP_DialogResetButton));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

// Sets a colour for every state of a widget, greyed ones included.
void paint(QWidget* widget, QPalette::ColorRole role, const QColor& color)
{
    // The replace group is disabled in find mode, and a disabled widget takes its colours from the
    // Disabled group. Setting all three groups keeps the chosen colour whether the widget is
    // enabled or not.
    QPalette palette = widget->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, role, color);
    widget->setPalette(palette);
}

} // namespace

// The position in this list is what options() passes as `where`; index 0 searches every section.
QStringList TFmFindReplace::whereItems()
{
    return {QStringLiteral("All the sections"),
            QStringLiteral("Port Access only"),
            QStringLiteral("Quay only"),
            QStringLiteral("Basin only"),
            QStringLiteral("Pilotage only"),
            QStringLiteral("Tugs & Mooring only"),
            QStringLiteral("Naval Authority only"),
            QStringLiteral("Special Cases only"),
            QStringLiteral("Port Utilities only"),
            QStringLiteral("Agency Fees only")};
}

TFmFindReplace::TFmFindReplace(QWidget* parent) : QDialog(parent), m_formSettings(new TFormSettings(this))
{
    setObjectName(QStringLiteral("FmFindReplace"));
    setWindowTitle(QStringLiteral("Find & Replace"));
    // A tool window that is also modal, so the tariffs window cannot be used while the dialog is
    // up.
    setWindowFlag(Qt::Tool);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildWhere());
    layout->addWidget(buildColumns());
    layout->addWidget(buildFind());
    layout->addWidget(buildReplace());
    auto* buttons = new QHBoxLayout;
    m_btCancel = new QPushButton(QStringLiteral("C&ancel"), this);
    m_btCancel->setObjectName(QStringLiteral("btCancel"));
    m_btOK = new QPushButton(QStringLiteral("&OK"), this);
    m_btOK->setObjectName(QStringLiteral("btOK"));
    m_btOK->setToolTip(QStringLiteral("Start Find (or Replace) action"));
    m_btOK->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(m_btCancel);
    buttons->addWidget(m_btOK);
    layout->addLayout(buttons);
    connect(m_btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btOK, &QPushButton::clicked, this, &TFmFindReplace::btOKClick);

    // The recent texts, "&All columns", then the kept states (so a kept choice of columns wins) and the
    // kept position over the centred one.
    m_cbxFind->LoadRecent();
    m_cbxReplace->LoadRecent();
    // adjustSize runs first so that rect() has the final size. The dialog's centre is then placed
    // on the parent's centre.
    adjustSize();
    if (parent)
        move(parent->geometry().center() - rect().center());
    m_formSettings->KeyName = settings::RegistryIni::windowKey(objectName());
    m_formSettings->SaveValues = true;
    m_formSettings->LoadValues = true;
    // Only check boxes, radio buttons and checklist boxes are kept; the text boxes keep their own
    // recent lists.
    m_formSettings->SaveValueOptions =
        TFormSettings::svCheckBox | TFormSettings::svRadioButton | TFormSettings::svChecklistBox;
    // This runs after centring, so a kept position replaces the centred one. It also runs after
    // every control exists, so kept states land on real widgets.
    m_formSettings->LoadWindowState();
    // This also performs the first updateOK and sets the replace group's look.
    setMode(Mode::Find);
}

TFmFindReplace::~TFmFindReplace() = default;

QWidget* TFmFindReplace::buildWhere()
{
    auto* group = new QGroupBox(QStringLiteral(" Where to search for "), this);
    group->setObjectName(QStringLiteral("fgbWhere"));
    auto* layout = new QHBoxLayout(group);
    m_cbxWhere = new QComboBox(group);
    m_cbxWhere->setObjectName(QStringLiteral("cbxWhere"));
    m_cbxWhere->addItems(whereItems());
    m_cbxWhere->setCurrentIndex(0);
    layout->addWidget(m_cbxWhere);
    return group;
}

QWidget* TFmFindReplace::buildColumns()
{
    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("fgbColumns"));
    auto* layout = new QGridLayout(group);
    m_rbSrcAllCols = new QRadioButton(QStringLiteral("&All columns"), group);
    m_rbSrcAllCols->setObjectName(QStringLiteral("rbSrcAllCols"));
    // By default all columns are searched. The two radio buttons share a parent, so checking one
    // unchecks the other.
    m_rbSrcAllCols->setChecked(true);
    m_rbSrcSelCols = new QRadioButton(QStringLiteral("Selected columns:"), group);
    m_rbSrcSelCols->setObjectName(QStringLiteral("rbSrcSelCols"));
    layout->addWidget(m_rbSrcAllCols, 0, 0);
    layout->addWidget(m_rbSrcSelCols, 0, 1);
    for (int n = 1; n <= ColumnBoxes; ++n) {
        auto* box = new QCheckBox(QString::fromLatin1(kColumnCaptions[n - 1]), group);
        // The box with tag 10 + n stands for column n.
        box->setObjectName(QStringLiteral("cbSrcCol%1").arg(10 + n));
        // Every column box starts checked; a kept state may change this afterwards.
        box->setChecked(true);
        m_columnBoxes.at(static_cast<size_t>(n - 1)) = box;
        // Three boxes per row: column n sits in row 1 + (n-1)/3 and column (n-1)%3. For example,
        // box 5 ("Tariff") lands in row 2, column 1, and rows 1 to 3 are filled before the buttons
        // in row 4.
        layout->addWidget(box, 1 + (n - 1) / 3, (n - 1) % 3);
        connect(box, &QCheckBox::toggled, this, &TFmFindReplace::updateOK);
    }
    m_btCheckAll = new QPushButton(QStringLiteral("C&heck all"), group);
    m_btCheckAll->setObjectName(QStringLiteral("btCheckAll"));
    m_btUncheckAll = new QPushButton(QStringLiteral("&Uncheck all"), group);
    m_btUncheckAll->setObjectName(QStringLiteral("btUncheckAll"));
    for (QPushButton* b : {m_btCheckAll, m_btUncheckAll})
        b->setAutoDefault(false);
    layout->addWidget(m_btCheckAll, 4, 1);
    layout->addWidget(m_btUncheckAll, 4, 2);
    connect(m_btCheckAll, &QPushButton::clicked, this, [this] { checkAllColumns(true); });
    connect(m_btUncheckAll, &QPushButton::clicked, this, [this] { checkAllColumns(false); });
    // toggled fires both when the button is checked and when it is unchecked, so this one
    // connection also covers a click on "Selected columns:".
    connect(m_rbSrcAllCols, &QRadioButton::toggled, this, &TFmFindReplace::updateOK);
    return group;
}

QWidget* TFmFindReplace::buildFind()
{
    auto* group = new QGroupBox(QStringLiteral(" Text to find "), this);
    group->setObjectName(QStringLiteral("fgbFind"));
    auto* layout = new QGridLayout(group);
    m_cbxFind = new TRecentTextBox(group);
    m_cbxFind->setObjectName(QStringLiteral("cbxFind"));
    m_cbxFind->ListKey = recentKey("Find_list");
    m_cbxFind->Sorted = true;
    m_cbxFind->setMinimumWidth(320);
    m_sbtClearFind =
        clearButton(group, "sbtClearFind", QStringLiteral("Remove most recently used texts to find for"));
    m_cbFindCase = new QCheckBox(QStringLiteral("Case sensitive"), group);
    m_cbFindCase->setObjectName(QStringLiteral("cbFindCase"));
    m_cbFindWhole = new QCheckBox(QStringLiteral("Whole words only"), group);
    m_cbFindWhole->setObjectName(QStringLiteral("cbFindWhole"));
    m_cbFindFilter = new QCheckBox(QStringLiteral("Apply filtering to view only the found items"), group);
    m_cbFindFilter->setObjectName(QStringLiteral("cbFindFilter"));
    layout->addWidget(m_cbxFind, 0, 0, 1, 2);
    layout->addWidget(m_sbtClearFind, 0, 2);
    layout->addWidget(m_cbFindCase, 1, 0);
    layout->addWidget(m_cbFindWhole, 1, 1);
    layout->addWidget(m_cbFindFilter, 2, 0, 1, 3);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    connect(m_cbxFind, &QComboBox::editTextChanged, this, &TFmFindReplace::updateOK);
    // Clears the recent list of the find box only; the replace box has its own clear button.
    connect(m_sbtClearFind, &QToolButton::clicked, m_cbxFind, &TRecentTextBox::ClearRecent);
    return group;
}

QWidget* TFmFindReplace::buildReplace()
{
    m_fgbReplace = new QGroupBox(QStringLiteral(" Replace found text with "), this);
    m_fgbReplace->setObjectName(QStringLiteral("fgbReplace"));
    auto* layout = new QGridLayout(m_fgbReplace);
    m_cbxReplace = new TRecentTextBox(m_fgbReplace);
    m_cbxReplace->setObjectName(QStringLiteral("cbxReplace"));
    m_cbxReplace->ListKey = recentKey("Replace_list");
    // This button is created on the dialog, not on the group, so setMode enables and disables it
    // separately from m_fgbReplace.
    m_sbtClearReplace = clearButton(this, "sbtClearReplace",
                                    QStringLiteral("Remove most recently used text to replace with"));
    m_rbReplPrompt =
        new QRadioButton(QStringLiteral("&Prompt on replace ( asks confirmation )"), m_fgbReplace);
    m_rbReplPrompt->setObjectName(QStringLiteral("rbReplPrompt"));
    m_rbReplPrompt->setChecked(true);
    m_rbReplNoConf =
        new QRadioButton(QStringLiteral("All at once ( no confirmation required )"), m_fgbReplace);
    m_rbReplNoConf->setObjectName(QStringLiteral("rbReplNoConf"));
    layout->addWidget(m_cbxReplace, 0, 0);
    layout->addWidget(m_sbtClearReplace, 0, 1);
    layout->addWidget(m_rbReplPrompt, 1, 0, 1, 2);
    layout->addWidget(m_rbReplNoConf, 2, 0, 1, 2);
    layout->setColumnStretch(0, 1);
    connect(m_cbxReplace, &QComboBox::editTextChanged, this, &TFmFindReplace::updateOK);
    connect(m_sbtClearReplace, &QToolButton::clicked, m_cbxReplace, &TRecentTextBox::ClearRecent);
    return m_fgbReplace;
}

// In find mode, the replace group, its clear button and its text are greyed. The filter box is
// offered only in find mode.
void TFmFindReplace::setMode(Mode mode)
{
    m_mode = mode;
    const bool replacing = mode == Mode::Replace;
    m_fgbReplace->setEnabled(replacing);
    m_sbtClearReplace->setEnabled(replacing);
    m_cbFindFilter->setEnabled(!replacing);
    // Find mode greys the replace group: its title in the border colour, the box on the button face with
    // grey text. Replace mode shows the box on cream.
    const QPalette normal = palette();
    // Find mode paints the group title in the Mid colour, the box on the Button colour, and its
    // text in gray. Replace mode paints the normal text colours on cream.
    paint(m_fgbReplace, QPalette::WindowText,
          replacing ? normal.color(QPalette::Active, QPalette::WindowText) : normal.color(QPalette::Mid));
    paint(m_cbxReplace, QPalette::Base,
          replacing ? kCream : normal.color(QPalette::Active, QPalette::Button));
    paint(m_cbxReplace, QPalette::Text,
          replacing ? normal.color(QPalette::Active, QPalette::Text) : QColor(Qt::gray));
    // Switching to replace mode adds the rule that the two texts must differ, so OK is rechecked
    // here.
    updateOK();
}

// Reads every choice straight from the controls at call time, so each search step sees the current
// state of the dialog.
tariffs::TariffsSearchOptions TFmFindReplace::options() const
{
    tariffs::TariffsSearchOptions options;
    options.mode = m_mode;
    options.rule.findText = m_cbxFind->currentText();
    options.rule.caseSensitive = m_cbFindCase->isChecked();
    options.rule.wholeWords = m_cbFindWhole->isChecked();
    options.rule.allColumns = m_rbSrcAllCols->isChecked();
    for (int n = 1; n <= ColumnBoxes; ++n)
        options.rule.columns.at(static_cast<size_t>(n)) = columnBox(n)->isChecked();
    options.replaceText = m_cbxReplace->currentText();
    options.where = m_cbxWhere->currentIndex();
    // A filter box left checked in find mode is ignored once the dialog is in replace mode.
    options.filter = m_mode == Mode::Find && m_cbFindFilter->isChecked();
    options.promptOnReplace = m_rbReplPrompt->isChecked();
    return options;
}

// Either button first switches to "Selected columns:". "Uncheck all" therefore leaves no column
// searched, and OK turns off.
void TFmFindReplace::checkAllColumns(bool checked)
{
    m_rbSrcSelCols->setChecked(true);
    for (QCheckBox* box : m_columnBoxes)
        box->setChecked(checked);
    updateOK();
}

// OK is on while all columns are searched or at least one box is checked. In replace mode, the
// find and replace texts must also differ: "abc" and "abc" turn it off. An empty find text does
// not disable it.
void TFmFindReplace::updateOK()
{
    bool enabled =
        m_rbSrcAllCols->isChecked() || std::any_of(m_columnBoxes.begin(), m_columnBoxes.end(),
                                                   [](const QCheckBox* box) { return box->isChecked(); });
    if (m_mode == Mode::Replace)
        enabled = enabled && m_cbxFind->currentText() != m_cbxReplace->currentText();
    m_btOK->setEnabled(enabled);
}

// Both texts go into their recent lists and are saved, but the replacement only in replace mode.
// The kept states are written before the dialog closes.
void TFmFindReplace::btOKClick()
{
    m_cbxFind->RememberText();
    m_cbxFind->SaveRecent();
    if (m_mode == Mode::Replace) {
        m_cbxReplace->RememberText();
        m_cbxReplace->SaveRecent();
    }
    m_formSettings->SaveWindowState();
    accept();
}

} // namespace tarvex::gui
