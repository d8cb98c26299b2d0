/*
 * Builds the editor page for one tariff row and checks each field as it changes. The constructor
 * assembles five sections: code row, description, ranges, formula and building blocks. Each
 * section wires its controls' change signals to TariffRowCheck tests; setRed paints a refused
 * field red and tags it with a "refused" property, and hasFillingErrors reads that property back.
 * showFields loads a TariffRecordFields under m_showing and ends with runChecks; fields() writes
 * the controls back over a copy of the last shown record m_shown. The building-block list inserts
 * into the formula memo or the charge-base line, whichever the event filter last saw take focus
 * (m_target).
 */
#include "TTariffRecordPage.h"

#include "tariffs/FormulaBuildingBlocks.h"
#include "tariffs/TariffRowCheck.h"
#include "tariffs/VesselTypes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::gui {
namespace {

using tariffs::TariffRecordFields;
using tariffs::TariffRowCheck;

// Cap on the operations memo, enforced by limitLength on every text change.
constexpr int kDescriptionLength = 255;
// Used twice: as the formula memo's cap through limitLength, and as the charge-base line edit's
// own max length.
constexpr int kFormulaLength = 100;

// Sets the object name and returns the same pointer, so a widget can be created, named and stored
// in one expression.
template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The colour is only the visible mark; the "refused" dynamic property is what isRed and
// hasFillingErrors read. When clearing, the colour comes from the parent's palette, so the field
// must have a parent widget.
void setRed(QWidget* field, bool red)
{
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text,
                     red ? QColor(Qt::red) : field->parentWidget()->palette().color(QPalette::Text));
    field->setPalette(palette);
    field->setProperty("refused", red);
}

// Used to show which label belongs to the current insertion target.
void setBold(QLabel* label, bool bold)
{
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
}

// Cuts a memo's text to `length` characters, as the memo's length limit does.
void limitLength(QPlainTextEdit* memo, int length)
{
    if (memo->toPlainText().size() > length) {
        // Blocks textChanged while the text is replaced, so the handler that called this is not
        // re-entered. For the formula, checkFormula then runs once, on the cut text. Example: 300
        // characters pasted into the description leave the first 255.
        const QSignalBlocker block(memo);
        memo->setPlainText(memo->toPlainText().left(length));
        // setPlainText leaves the cursor at the start; moving it to the end lets typing carry on
        // where it was.
        memo->moveCursor(QTextCursor::End);
    }
}

// Tab moves focus instead of inserting a tab. The height fits `lines` lines plus both frames and 8
// pixels. Example: line spacing 16, 3 lines, frame width 1 gives 48 + 2 + 8 = 58.
QPlainTextEdit* memo(QWidget* parent, const char* name, int lines)
{
    auto* edit = named(new QPlainTextEdit(parent), name);
    edit->setTabChangesFocus(true);
    const int height = edit->fontMetrics().lineSpacing() * lines + 2 * edit->frameWidth() + 8;
    edit->setFixedHeight(height);
    return edit;
}

// The arrow sits in a fixed 20-pixel column beside a field and is shown only while that field
// receives building blocks.
QLabel* arrow(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(parent->style()->standardIcon(QStyle::SP_ArrowLeft).pixmap(16, 16));
    label->setFixedWidth(20);
    return label;
}

} // namespace

// The row's fields take 3 parts of the width and the building blocks 2. Within the left column,
// only the ranges section stretches vertically.
TTariffRecordPage::TTariffRecordPage(QWidget* parent) : QWidget(parent)
{
    auto* page = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(buildCodeRow());
    left->addWidget(buildDescription());
    left->addWidget(buildRanges(), 1);
    left->addWidget(buildFormula());
    page->addLayout(left, 3);
    page->addWidget(buildBlocks(), 2);
    // Runs after every builder because it touches labels and arrows made in buildFormula. The page
    // starts with the formula as the target.
    setInsertionTarget(Target::Formula);
}

QWidget* TTariffRecordPage::buildCodeRow()
{
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    m_efCodeSect = named(new QLineEdit(box), "efCodeSect");
    // The section part is never typed into: it is set by showFields or rewritten by the rate box.
    m_efCodeSect->setReadOnly(true);
    m_efCodeSect->setFocusPolicy(Qt::NoFocus);
    m_efCodeSect->setToolTip(QStringLiteral("This is not editable (is filled automatically)"));
    m_efCodeSect->setMaximumWidth(70);
    m_efCodeNo = named(new QLineEdit(box), "efCodeNo");
    m_efCodeNo->setToolTip(QStringLiteral("Write an unique number (for identification)"));
    m_efCodeNo->setMaxLength(8);
    // Accepts zero to eight digits, so an empty number is allowed while typing.
    m_efCodeNo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,8}")), box));
    m_efCodeNo->setMaximumWidth(110);
    m_lblCodeExists = named(new QLabel(TariffRowCheck::codeExistsMessage(), box), "lblCodeExists");
    m_lblCodeExists->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    m_lblCodeExists->hide();
    m_cbfIsRate =
        named(new QCheckBox(QStringLiteral("This tariff is calculated as a Rate"), box), "cbfIsRate");
    m_cbfAutoCheck =
        named(new QCheckBox(QStringLiteral("Always Auto-check it (marked as AC)"), box), "cbfAutoCheck");
    m_cbfFNP = named(new QCheckBox(QStringLiteral("Formula Not Printed (marked as FNP)"), box), "cbfFNP");
    m_efValidity = named(new QLineEdit(box), "efValidity");
    auto* pick = named(new QToolButton(box), "btPickValidity");
    pick->setText(QStringLiteral("Pick ..."));

    auto* code = new QHBoxLayout;
    code->addWidget(m_efCodeSect);
    code->addWidget(m_efCodeNo);
    code->addWidget(m_lblCodeExists, 1);
    grid->addWidget(new QLabel(QStringLiteral("Code:"), box), 0, 0);
    grid->addLayout(code, 0, 1);
    grid->addWidget(m_cbfIsRate, 0, 2);
    grid->addWidget(m_cbfAutoCheck, 1, 1);
    grid->addWidget(m_cbfFNP, 1, 2);
    auto* validity = new QHBoxLayout;
    validity->addWidget(m_efValidity, 1);
    validity->addWidget(pick);
    grid->addWidget(new QLabel(QStringLiteral("Range between the dates (including):"), box), 2, 0, 1, 3);
    grid->addLayout(validity, 3, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    // Every change of the number re-runs the duplicate-code test against codeTaken.
    connect(m_efCodeNo, &QLineEdit::textChanged, this, &TTariffRecordPage::checkCode);
    // Only a user click reaches this; showFields' setChecked does not. The section text goes
    // through TariffRecordFields::setRate, so the rule for how a rate changes the section lives in
    // that type. Only codeSection is taken from the temporary record.
    connect(m_cbfIsRate, &QCheckBox::clicked, this, [this](bool ticked) {
        TariffRecordFields f;
        f.codeSection = m_efCodeSect->text();
        f.setRate(ticked);
        m_efCodeSect->setText(f.codeSection);
    });
    connect(m_efValidity, &QLineEdit::textChanged, this,
            [this](const QString& text) { setRed(m_efValidity, !TariffRowCheck::validityAccepted(text)); });
    // The page does no picking itself; the owner answers the signal.
    connect(pick, &QToolButton::clicked, this, [this] { Q_EMIT validityPickRequested(); });
    return box;
}

QWidget* TTariffRecordPage::buildDescription()
{
    auto* group =
        named(new QGroupBox(QStringLiteral("  Operation / Cargoes (short description)  "), this), "gbOp");
    auto* layout = new QHBoxLayout(group);
    m_mmOp = memo(group, "mmOp", 3);
    m_mmOp->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    auto* borrow = new QVBoxLayout;
    borrow->addWidget(new QLabel(QStringLiteral("Borrow from:"), group));
    m_sbtBorrowUp = named(new QToolButton(group), "sbtBorrowUp");
    m_sbtBorrowUp->setArrowType(Qt::UpArrow);
    m_sbtBorrowDown = named(new QToolButton(group), "sbtBorrowDown");
    m_sbtBorrowDown->setArrowType(Qt::DownArrow);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_sbtBorrowUp);
    buttons->addWidget(m_sbtBorrowDown);
    borrow->addLayout(buttons);
    layout->addWidget(m_mmOp, 1);
    layout->addLayout(borrow);
    connect(m_mmOp, &QPlainTextEdit::textChanged, this, [this] { limitLength(m_mmOp, kDescriptionLength); });
    // Pairs each button with its direction, -1 for up and +1 for down; the lambda captures the
    // direction by value.
    for (auto [button, direction] : {std::pair{m_sbtBorrowUp, -1}, std::pair{m_sbtBorrowDown, 1}}) {
        // StrongFocus lets the buttons take focus by click as well as by Tab.
        button->setFocusPolicy(Qt::StrongFocus);
        connect(button, &QToolButton::clicked, this, [this, d = direction] { Q_EMIT borrowRequested(d); });
    }
    return group;
}

QWidget* TTariffRecordPage::buildRanges()
{
    auto* box = new QWidget(this);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* types = new QVBoxLayout;
    types->addWidget(new QLabel(QStringLiteral("Type(s):"), box));
    m_clbVesselType = named(new QListWidget(box), "clbVesselType");
    types->addWidget(m_clbVesselType, 1);
    layout->addLayout(types, 1);

    auto* grid = new QGridLayout;
    m_efTonnRange = named(new QLineEdit(box), "efTonnRange");
    m_efLOARange = named(new QLineEdit(box), "efLOARange");
    grid->addWidget(new QLabel(QStringLiteral("Tonnage Range:"), box), 0, 0);
    grid->addWidget(m_efTonnRange, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("LOA Range:"), box), 1, 0);
    grid->addWidget(m_efLOARange, 1, 1);
    // One container for all tug controls, so setTugsScenariosShown hides them together and
    // fields() can test its visibility.
    m_tugsControls = new QWidget(box);
    auto* tugs = new QGridLayout(m_tugsControls);
    tugs->setContentsMargins(0, 0, 0, 0);
    m_cbfTugsScen = named(new QCheckBox(QStringLiteral("Tugs scenarios:"), m_tugsControls), "cbfTugsScen");
    m_cbxTugsScenIn = named(new QComboBox(m_tugsControls), "cbxTugsScenIn");
    m_cbxTugsScenOut = named(new QComboBox(m_tugsControls), "cbxTugsScenOut");
    // Editable with NoInsert: a scenario name not in the list can be typed and is read back
    // through currentText, but it is never added as an item.
    for (QComboBox* combo : {m_cbxTugsScenIn, m_cbxTugsScenOut}) {
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
    }
    m_cbxTugsScenIn->addItems({QStringLiteral("T1in"), QStringLiteral("T2in"), QStringLiteral("T3in")});
    m_cbxTugsScenOut->addItems({QStringLiteral("T1out"), QStringLiteral("T2out"), QStringLiteral("T3out")});
    tugs->addWidget(m_cbfTugsScen, 0, 0, 1, 2);
    tugs->addWidget(new QLabel(QStringLiteral("Incoming"), m_tugsControls), 1, 0);
    tugs->addWidget(m_cbxTugsScenIn, 1, 1);
    tugs->addWidget(new QLabel(QStringLiteral("Outgoing"), m_tugsControls), 2, 0);
    tugs->addWidget(m_cbxTugsScenOut, 2, 1);
    grid->addWidget(m_tugsControls, 2, 0, 1, 2);
    // The empty stretching row keeps the range fields at the top.
    grid->setRowStretch(3, 1);
    layout->addLayout(grid, 1);

    connect(m_efTonnRange, &QLineEdit::textChanged, this, [this](const QString& text) {
        setRed(m_efTonnRange, !TariffRowCheck::tonnageRangeAccepted(text));
    });
    connect(m_efLOARange, &QLineEdit::textChanged, this,
            [this](const QString& text) { setRed(m_efLOARange, !TariffRowCheck::loaRangeAccepted(text)); });
    // itemChanged also fires while showFields fills the list; vesselTypeChanged ignores those
    // through m_showing.
    connect(m_clbVesselType, &QListWidget::itemChanged, this, &TTariffRecordPage::vesselTypeChanged);
    return box;
}

QWidget* TTariffRecordPage::buildFormula()
{
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    m_lblFormula = named(new QLabel(QStringLiteral("Formula expression:"), box), "lblFormula");
    m_mmTariff = memo(box, "mmTariff", 2);
    m_cbfScripting =
        named(new QCheckBox(QStringLiteral("This tariff is calculated by SCRIPT"), box), "cbfScripting");
    m_lblChBase = named(new QLabel(QStringLiteral("Charge Base expression:"), box), "lblChBase");
    m_efChBase = named(new QLineEdit(box), "efChBase");
    m_efChBase->setMaxLength(kFormulaLength);
    m_efNotLess = named(new QLineEdit(box), "efNotLess");
    m_cbfMinGroup = named(new QCheckBox(QStringLiteral("Minimum"), box), "cbfMinGroup");
    m_cbfMaxGroup = named(new QCheckBox(QStringLiteral("Maximum, of group no."), box), "cbfMaxGroup");
    m_cbxGroupNo = named(new QComboBox(box), "cbxGroupNo");
    m_arrowFormula = arrow(box);
    m_arrowChBase = arrow(box);

    grid->addWidget(m_lblFormula, 0, 0);
    grid->addWidget(m_cbfScripting, 0, 1, Qt::AlignRight);
    grid->addWidget(m_mmTariff, 1, 0, 1, 2);
    grid->addWidget(m_arrowFormula, 1, 2);
    grid->addWidget(m_lblChBase, 2, 0, 1, 2);
    grid->addWidget(m_efChBase, 3, 0, 1, 2);
    grid->addWidget(m_arrowChBase, 3, 2);
    auto* notLess = new QHBoxLayout;
    notLess->addWidget(new QLabel(QStringLiteral("Calculated value has to be Not Less Than"), box));
    notLess->addWidget(m_efNotLess, 1);
    grid->addLayout(notLess, 4, 0, 1, 2);
    auto* groups = new QHBoxLayout;
    groups->addWidget(m_cbfMinGroup);
    groups->addWidget(m_cbfMaxGroup);
    groups->addWidget(m_cbxGroupNo);
    groups->addStretch(1);
    grid->addLayout(groups, 5, 0, 1, 2);
    grid->setColumnStretch(0, 1);

    // Cuts first, then checks, so the check sees the text that is kept.
    connect(m_mmTariff, &QPlainTextEdit::textChanged, this, [this] {
        limitLength(m_mmTariff, kFormulaLength);
        checkFormula();
    });
    connect(m_efChBase, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The test uses the public `currency` member. After the owner changes it, runChecks is
        // needed to re-test the field.
        setRed(m_efChBase, !TariffRowCheck::chargeBaseAccepted(text, currency));
    });
    connect(m_efNotLess, &QLineEdit::textChanged, this, &TTariffRecordPage::checkNotLess);
    connect(m_cbfMinGroup, &QCheckBox::clicked, this, [this](bool t) { groupClicked(m_cbfMinGroup, t); });
    connect(m_cbfMaxGroup, &QCheckBox::clicked, this, [this](bool t) { groupClicked(m_cbfMaxGroup, t); });
    connect(m_cbfScripting, &QCheckBox::clicked, this,
            [this](bool ticked) { Q_EMIT scriptingClicked(ticked); });
    // Focus-in on either of these two fields changes the insertion target in eventFilter.
    m_mmTariff->installEventFilter(this);
    m_efChBase->installEventFilter(this);
    return box;
}

QWidget* TTariffRecordPage::buildBlocks()
{
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    // Hidden until checkFormula finds the formula empty.
    m_panWarning = named(new QLabel(TariffRowCheck::emptyFormulaMessage(), box), "panWarning");
    m_panWarning->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    m_panWarning->setAlignment(Qt::AlignCenter);
    m_panWarning->hide();
    m_lbfBorrow = named(new QListWidget(box), "lbfBorrow");
    m_lbfBorrow->setToolTip(
        QStringLiteral("Double-click (or Enter) inserts into the formula or the charge base"));
    layout->addWidget(m_panWarning);
    layout->addWidget(m_lbfBorrow, 1);
    // A double-click inserts, and so does Enter, so that the keyboard can do it too.
    connect(m_lbfBorrow, &QListWidget::itemDoubleClicked, this, &TTariffRecordPage::blockActivated);
    // Lets eventFilter catch Return and Enter on the list.
    m_lbfBorrow->installEventFilter(this);
    return box;
}

bool TTariffRecordPage::eventFilter(QObject* watched, QEvent* event)
{
    // Enter on the building-block list inserts its current item. The event is consumed so the list
    // does not handle the key itself.
    if (watched == m_lbfBorrow && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            blockActivated(m_lbfBorrow->currentItem());
            return true;
        }
    }
    // Only focus-in on the two targets changes the target. Focus moving elsewhere, such as onto
    // the list, keeps the last target, which is how the list knows where to insert.
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_mmTariff)
            setInsertionTarget(Target::Formula);
        else if (watched == m_efChBase)
            setInsertionTarget(Target::ChargeBase);
    }
    // Every other event passes on unchanged.
    return QWidget::eventFilter(watched, event);
}

// With Target::None both labels become plain and both arrows hide, and insertBlock then does
// nothing.
void TTariffRecordPage::setInsertionTarget(Target target)
{
    m_target = target;
    setBold(m_lblFormula, target == Target::Formula);
    setBold(m_lblChBase, target == Target::ChargeBase);
    m_arrowFormula->setVisible(target == Target::Formula);
    m_arrowChBase->setVisible(target == Target::ChargeBase);
}

void TTariffRecordPage::setTugsScenariosShown(bool shown)
{
    m_tugsControls->setVisible(shown);
}

void TTariffRecordPage::showFields(const TariffRecordFields& f, const QStringList& vesselTypeList,
                                   bool tugsSection)
{
    // While set, checkCode emits nothing and vessel-type changes are not written into m_shown,
    // though the other field checks still run on each change.
    m_showing = true;
    // Keeps the whole record, so fields() returns every member the page has no control for
    // unchanged.
    m_shown = f;
    m_vesselTypeList = vesselTypeList;
    m_tugsSection = tugsSection;
    // Refilled with 0 to GroupCount - 1 each time. A group outside that range leaves index -1,
    // which fields() turns into 0.
    m_cbxGroupNo->clear();
    for (int g = 0; g < TariffRecordFields::GroupCount; ++g)
        m_cbxGroupNo->addItem(QString::number(g));
    m_cbxGroupNo->setCurrentIndex(f.group);
    setInsertionTarget(Target::Formula);

    m_efCodeSect->setText(f.codeSection);
    m_cbfIsRate->setChecked(f.isRate);
    // An empty code number is shown as "0".
    m_efCodeNo->setText(f.codeNumber.isEmpty() ? QStringLiteral("0") : f.codeNumber);
    m_cbfAutoCheck->setChecked(f.autoCheck);
    m_cbfFNP->setChecked(f.formulaNotPrinted);
    m_cbfTugsScen->setChecked(f.tugsScenarios);
    if (f.tugsScenarios) {
        m_cbxTugsScenIn->setEditText(f.tugsIn);
        m_cbxTugsScenOut->setEditText(f.tugsOut);
    }
    m_efValidity->setText(f.validity);
    // Setting the memos fires their textChanged, so a loaded description longer than 255
    // characters, or a formula longer than 100, is cut here.
    m_mmOp->setPlainText(f.operations);

    m_clbVesselType->clear();
    for (const QString& entry : vesselTypeList) {
        auto* item = new QListWidgetItem(entry, m_clbVesselType);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // Each entry is ticked when the record has that vessel type; group words are also shown in
        // bold.
        item->setCheckState(f.hasVesselType(entry) ? Qt::Checked : Qt::Unchecked);
        if (tariffs::VesselTypes::isGroupWord(entry)) {
            QFont font = item->font();
            font.setBold(true);
            item->setFont(font);
        }
    }
    m_clbVesselType->setCurrentRow(0);

    m_efTonnRange->setText(f.tonnage);
    m_efLOARange->setText(f.loa);
    m_cbfScripting->setChecked(f.scripting);
    m_mmTariff->setPlainText(f.formula);
    m_efChBase->setText(f.chargeBase);
    m_efNotLess->setText(f.notLess);
    m_cbfMinGroup->setChecked(f.minGroup);
    m_cbfMaxGroup->setChecked(f.maxGroup);

    m_lbfBorrow->clear();
    m_lbfBorrow->addItems(tariffs::FormulaBuildingBlocks::entries(tugsSection));
    // Wide enough to show every entry whole.
    m_lbfBorrow->setMinimumWidth(m_lbfBorrow->sizeHintForColumn(0) + 2 * m_lbfBorrow->frameWidth() +
                                 m_lbfBorrow->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4);
    // Cleared before runChecks, so the final checkCode may emit codeAccepted when the script box
    // is ticked and the code is free. runChecks re-tests every field now that all of them hold the
    // record's values.
    m_showing = false;
    runChecks();
}

TariffRecordFields TTariffRecordPage::fields() const
{
    // Starts from m_shown, which also carries the vessel-type edits made in the check list.
    TariffRecordFields f = m_shown;
    f.codeSection = m_efCodeSect->text();
    f.codeNumber = m_efCodeNo->text();
    f.isRate = m_cbfIsRate->isChecked();
    f.autoCheck = m_cbfAutoCheck->isChecked();
    f.formulaNotPrinted = m_cbfFNP->isChecked();
    f.validity = m_efValidity->text();
    f.operations = m_mmOp->toPlainText();
    f.tonnage = m_efTonnRange->text();
    f.loa = m_efLOARange->text();
    // Scenarios count as on only when the box is ticked and the tug controls are visible relative
    // to the page. isVisibleTo works even while the page itself is hidden.
    f.tugsScenarios = m_tugsControls->isVisibleTo(this) && m_cbfTugsScen->isChecked();
    // The tug texts are read whether scenarios are on or not.
    f.tugsIn = m_cbxTugsScenIn->currentText();
    f.tugsOut = m_cbxTugsScenOut->currentText();
    f.formula = m_mmTariff->toPlainText();
    f.scripting = m_cbfScripting->isChecked();
    f.chargeBase = m_efChBase->text();
    f.notLess = m_efNotLess->text();
    f.minGroup = m_cbfMinGroup->isChecked();
    f.maxGroup = m_cbfMaxGroup->isChecked();
    // Index -1 (an empty combo or nothing selected) becomes 0.
    f.group = std::max(0, m_cbxGroupNo->currentIndex());
    return f;
}

// The same tests the change handlers run, all at once. checkNotLess may untick Minimum and Maximum
// when Not Less holds an accepted value.
void TTariffRecordPage::runChecks()
{
    checkCode();
    setRed(m_efValidity, !TariffRowCheck::validityAccepted(m_efValidity->text()));
    setRed(m_efTonnRange, !TariffRowCheck::tonnageRangeAccepted(m_efTonnRange->text()));
    setRed(m_efLOARange, !TariffRowCheck::loaRangeAccepted(m_efLOARange->text()));
    checkNotLess();
    checkFormula();
    setRed(m_efChBase, !TariffRowCheck::chargeBaseAccepted(m_efChBase->text(), currency));
}

bool TTariffRecordPage::hasFillingErrors() const
{
    // These seven fields are all the fields setRed marks. The result reflects the last check run,
    // not a fresh test.
    for (const QWidget* field :
         {static_cast<const QWidget*>(m_efCodeNo), static_cast<const QWidget*>(m_efValidity),
          static_cast<const QWidget*>(m_efTonnRange), static_cast<const QWidget*>(m_efLOARange),
          static_cast<const QWidget*>(m_efNotLess), static_cast<const QWidget*>(m_mmTariff),
          static_cast<const QWidget*>(m_efChBase)}) {
        if (isRed(field))
            return true;
    }
    return false;
}

bool TTariffRecordPage::isRed(const QWidget* field)
{
    // A field never checked has no property; the invalid QVariant converts to false.
    return field->property("refused").toBool();
}

void TTariffRecordPage::checkCode()
{
    // The duplicate test uses the untrimmed parts, while codeAccepted sends trimmed ones. Example:
    // section "A " and number "12" are tested as "A 12" and emitted as "A12".
    const QString code = m_efCodeSect->text() + m_efCodeNo->text();
    // With no codeTaken callback set, no code counts as taken.
    const bool taken = codeTaken && codeTaken(code);
    setRed(m_efCodeNo, taken);
    m_lblCodeExists->setVisible(taken);
    if (!taken && !m_showing && m_cbfScripting->isChecked())
        Q_EMIT codeAccepted(m_efCodeSect->text().trimmed() + m_efCodeNo->text().trimmed());
}

void TTariffRecordPage::checkFormula()
{
    const auto check = TariffRowCheck::checkFormula(m_mmTariff->toPlainText());
    setRed(m_mmTariff, !check.accepted);
    // The empty-formula warning shows independently of the red mark.
    m_panWarning->setVisible(check.empty);
}

void TTariffRecordPage::checkNotLess()
{
    const QString text = m_efNotLess->text();
    setRed(m_efNotLess, !TariffRowCheck::notLessAccepted(text));
    // A non-empty accepted minimum unticks both group boxes. setChecked does not emit clicked, so
    // groupClicked does not run. The reverse direction lives in groupClicked, whose clear() brings
    // an empty text here, which unticks nothing.
    if (!text.trimmed().isEmpty() && TariffRowCheck::notLessAccepted(text)) {
        m_cbfMinGroup->setChecked(false);
        m_cbfMaxGroup->setChecked(false);
    }
}

void TTariffRecordPage::groupClicked(QCheckBox* box, bool ticked)
{
    // Unticking a box changes nothing else.
    if (!ticked)
        return;
    (box == m_cbfMinGroup ? m_cbfMaxGroup : m_cbfMinGroup)->setChecked(false);
    m_efNotLess->clear();
    if (m_cbxGroupNo->currentIndex() == 0)
        m_cbxGroupNo->setCurrentIndex(1);
}

void TTariffRecordPage::vesselTypeChanged(QListWidgetItem* item)
{
    // The record's vessel types are kept in m_shown, and the full list shown is passed along with
    // each change.
    if (!m_showing)
        m_shown.setVesselType(item->text(), item->checkState() == Qt::Checked, m_vesselTypeList);
}

void TTariffRecordPage::blockActivated(QListWidgetItem* item)
{
    // Enter with no current item passes null, which is ignored.
    if (item)
        insertBlock(item->text());
}

void TTariffRecordPage::insertBlock(const QString& entry)
{
    using tariffs::FormulaBuildingBlocks;
    if (m_target == Target::Formula) {
        // The whole text is replaced, so textChanged runs the length cap and checkFormula again.
        m_mmTariff->setPlainText(
            FormulaBuildingBlocks::insertIntoFormula(m_mmTariff->toPlainText(), entry, m_tugsSection));
    } else if (m_target == Target::ChargeBase) {
        // An empty result means the block cannot go into the charge base: the field stays as it
        // was and the application beeps.
        if (const auto text = FormulaBuildingBlocks::insertIntoChargeBase(m_efChBase->text(), entry))
            m_efChBase->setText(*text);
        else
            QApplication::beep();
    }
}

} // namespace tarvex::gui
