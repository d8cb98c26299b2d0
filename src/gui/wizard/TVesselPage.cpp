/*
 * Builds the vessel page and moves its values between the widgets and the wizard's estimate model.
 * Operator edits go straight into the model: particulars through each TFloatEdit's valueAccepted,
 * and thrusters and vessel types through their setters, each followed by the page callback. The
 * vessel name, cargo name and call period only store their text. showEstimate copies the model
 * back, skipping widgets that already show the value or are being edited, and then reapplies the
 * enabling rule.
 */
#include "TVesselPage.h"

#include "widgets/TCheckListBox.h"
#include "widgets/TFloatEdit.h"
#include "widgets/TFmDatePicker.h"

#include "principals/Principal.h"
#include "wizard/CallWizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::gui {
namespace {

using wizard::Field;

const QString InformalHint = QStringLiteral("Informal field only, used for printing.");

const QString TypesHint =
    QStringLiteral("The purpose of the vessel will appear \r\nat the end of her description name:\r\n"
                   "       <mer> - Merchant type\r\n       <mil>   - Military type\r\n"
                   "       <psv> - P.Service type\r\n       <uti>   - Utilitary type\r\n"
                   "The new types introduced by user will\r\nappear at the end of every general type.\r\n");

QLabel* labelFor(const QString& caption, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

TVesselPage::TVesselPage(wizard::CallWizard& wizard, std::function<void()> changed, QWidget* parent)
    : QWidget(parent), m_wizard(wizard), m_changed(std::move(changed))
{
    setObjectName(QStringLiteral("wzp_VesselPart"));
    wizard::EstimateModel& model = wizard.model();

    m_cbfProfileToLoad = new QComboBox(this);
    m_cbfProfileToLoad->setObjectName(QStringLiteral("cbfProfileToLoad"));
    m_cbfProfileToLoad->setMinimumContentsLength(24);
    m_prgbBrowse = new QProgressBar(this);
    m_prgbBrowse->setObjectName(QStringLiteral("prgbBrowse"));
    m_prgbBrowse->setTextVisible(true);
    m_prgbBrowse->setVisible(false);
    m_efVesselName = new QLineEdit(this);
    m_efVesselName->setObjectName(QStringLiteral("efVesselName"));
    m_efVesselName->setToolTip(InformalHint);
    m_efCallPeriod = new QLineEdit(this);
    m_efCallPeriod->setObjectName(QStringLiteral("efCallPeriod"));
    m_bfCallPeriodPick = new QPushButton(QStringLiteral("..."), this);
    m_bfCallPeriodPick->setObjectName(QStringLiteral("bfCallPeriodPick"));
    m_bfCallPeriodPick->setFixedWidth(32);
    m_flcbTypes = new TCheckListBox(this);
    m_flcbTypes->setObjectName(QStringLiteral("flcbTypes"));
    m_flcbTypes->setToolTip(TypesHint);
    // Supply fields get no editor on this page, which is why the loops over m_fields below test
    // each entry for null.
    for (int f = 0; f < wizard::FieldCount; ++f) {
        if (!wizard::ParticularFields::isSupply(static_cast<Field>(f)))
            makeField(static_cast<Field>(f));
    }
    m_cbfBowThruster = new QCheckBox(QStringLiteral("Bow thruster"), this);
    m_cbfBowThruster->setObjectName(QStringLiteral("cbfBowThruster"));
    m_cbfSternThruster = new QCheckBox(QStringLiteral("Stern thruster"), this);
    m_cbfSternThruster->setObjectName(QStringLiteral("cbfSternThruster"));
    m_efCargoName = new QLineEdit(this);
    m_efCargoName->setObjectName(QStringLiteral("efCargoName"));
    m_efCargoName->setToolTip(InformalHint);
    m_cbxPrincipal = new QComboBox(this);
    m_cbxPrincipal->setObjectName(QStringLiteral("cbxPrincipal"));
    // Editable with NoInsert: a typed name is not added to the list, and the case-insensitive
    // popup completer offers the known names as the operator types.
    m_cbxPrincipal->setEditable(true);
    m_cbxPrincipal->setInsertPolicy(QComboBox::NoInsert);
    m_cbxPrincipal->lineEdit()->setPlaceholderText(QStringLiteral("none: the tariffs' rates"));
    m_cbxPrincipal->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    m_cbxPrincipal->completer()->setCompletionMode(QCompleter::PopupCompletion);
    m_cbxPrincipal->setToolTip(
        QStringLiteral("The principal the call is quoted for: its agreed rates apply.\r\n"
                       "Empty: every line at the tariffs' rate."));

    // Profile row, names and period.
    auto* top = new QGridLayout;
    top->addWidget(labelFor(QStringLiteral("Reload profile:"), m_cbfProfileToLoad, this), 0, 0);
    top->addWidget(m_cbfProfileToLoad, 0, 1);
    // The progress bar shares row 0 with the profile box, spanning columns 2 and 3; columns 1 and
    // 3 take the spare width.
    top->addWidget(m_prgbBrowse, 0, 2, 1, 2);
    top->addWidget(labelFor(QStringLiteral("Vessel name"), m_efVesselName, this), 1, 0);
    top->addWidget(m_efVesselName, 1, 1, 1, 3);
    top->addWidget(labelFor(QStringLiteral("Days of the call"), m_efCallPeriod, this), 2, 0);
    auto* period = new QHBoxLayout;
    period->addWidget(m_efCallPeriod, 1);
    period->addWidget(m_bfCallPeriodPick);
    top->addLayout(period, 2, 1, 1, 3);
    top->addWidget(labelFor(QStringLiteral("Principal"), m_cbxPrincipal, this), 3, 0);
    top->addWidget(m_cbxPrincipal, 3, 1, 1, 3);
    top->setColumnStretch(1, 1);
    top->setColumnStretch(3, 1);

    // Particulars on the left, read first; the type list on the right.
    auto* types = new QVBoxLayout;
    types->addWidget(labelFor(QStringLiteral("Type of vessel:"), m_flcbTypes, this));
    types->addWidget(m_flcbTypes, 1);

    auto* grid = new QGridLayout;
    int row = 0;
    // Lays out two labelled fields on the current row, in columns 0-1 and 2-3, and moves row on.
    // row is captured by reference, so the rows placed by hand in between keep counting.
    auto pair = [&](Field a, const QString& la, Field b, const QString& lb) {
        grid->addWidget(labelFor(la, field(a), this), row, 0);
        grid->addWidget(field(a), row, 1);
        grid->addWidget(labelFor(lb, field(b), this), row, 2);
        grid->addWidget(field(b), row, 3);
        ++row;
    };
    pair(Field::VesselGT, QStringLiteral("Gross Tonnage"), Field::VesselLOA, QStringLiteral("LOA"));
    pair(Field::VesselNT, QStringLiteral("Net Tonnage"), Field::VesselBEAM, QStringLiteral("Beam"));
    // M/E Power shares its row with the thrusters' caption and the bow box; the stern box sits
    // alone in column 3 of the next row, under it.
    grid->addWidget(labelFor(QStringLiteral("M/E Power"), field(Field::VesselHP), this), row, 0);
    grid->addWidget(field(Field::VesselHP), row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Vessel has:"), this), row, 2);
    grid->addWidget(m_cbfBowThruster, row, 3);
    ++row;
    grid->addWidget(m_cbfSternThruster, row++, 3);
    grid->addWidget(labelFor(QStringLiteral("Cargo(es) name"), m_efCargoName, this), row, 0);
    grid->addWidget(m_efCargoName, row++, 1, 1, 3);
    pair(Field::VesselTCL, QStringLiteral("Cargo(es) load."), Field::VesselTCD, QStringLiteral("disch."));
    auto* note = new QLabel(QStringLiteral("Total operated cargo is loaded + discharged sum."), this);
    grid->addWidget(note, row++, 0, 1, 4);
    pair(Field::VesselCTNL, QStringLiteral("Containers loaded"), Field::VesselCTND,
         QStringLiteral("discharged"));
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto* middle = new QHBoxLayout;
    middle->addLayout(grid, 3);
    middle->addSpacing(8);
    middle->addLayout(types, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(6);
    layout->addLayout(middle, 1);

    // Tab order as the page reads: the particulars left to right and top to bottom, then the type list.
    // The dependent fields are enabled while NT is typed, so leaving it reaches Beam.
    const QList<QWidget*> order = {m_cbfProfileToLoad,
                                   m_efVesselName,
                                   m_efCallPeriod,
                                   m_bfCallPeriodPick,
                                   m_cbxPrincipal,
                                   field(Field::VesselGT),
                                   field(Field::VesselLOA),
                                   field(Field::VesselNT),
                                   field(Field::VesselBEAM),
                                   field(Field::VesselHP),
                                   m_cbfBowThruster,
                                   m_cbfSternThruster,
                                   m_efCargoName,
                                   field(Field::VesselTCL),
                                   field(Field::VesselTCD),
                                   field(Field::VesselCTNL),
                                   field(Field::VesselCTND),
                                   m_flcbTypes};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    // Every change of their text, the value that comes back when a typed one is refused included.
    for (Field f : {Field::VesselGT, Field::VesselLOA, Field::VesselNT})
        connect(field(f), &QLineEdit::textChanged, this, &TVesselPage::applyEnablingRule);
    // textEdited fires only for the operator's typing, not for showEstimate's setText, so a model
    // value is never written back onto itself. These three store the text without calling the page
    // callback.
    connect(m_efVesselName, &QLineEdit::textEdited, this,
            [&model](const QString& t) { model.vesselName = t; });
    connect(m_efCargoName, &QLineEdit::textEdited, this, [&model](const QString& t) { model.cargoName = t; });
    // The period has no change event of its own: it is read at the next refresh of input values.
    connect(m_efCallPeriod, &QLineEdit::textEdited, this,
            [&model](const QString& t) { model.callPeriod = t; });
    connect(m_bfCallPeriodPick, &QPushButton::clicked, this, &TVesselPage::bfCallPeriodPickClick);
    // clicked, unlike toggled, is not emitted by setChecked, so showEstimate's refresh of the
    // boxes does not come back here.
    connect(m_cbfBowThruster, &QCheckBox::clicked, this, [this, &model](bool on) {
        model.setBowThruster(on);
        m_changed();
    });
    connect(m_cbfSternThruster, &QCheckBox::clicked, this, [this, &model](bool on) {
        model.setSternThruster(on);
        m_changed();
    });
    connect(m_flcbTypes, &TCheckListBox::tickChanged, this, [this, &model](int item, bool ticked) {
        model.setTypeTicked(item, ticked);
        m_changed();
    });
    connect(m_cbfProfileToLoad, &QComboBox::activated, this, &TVesselPage::cbfProfileToLoadChange);
    // Both signals can come for one choice; principalChosen returns at once when the text already
    // names the current principal.
    connect(m_cbxPrincipal->lineEdit(), &QLineEdit::editingFinished, this, &TVesselPage::principalChosen);
    connect(m_cbxPrincipal, &QComboBox::activated, this, &TVesselPage::principalChosen);
}

void TVesselPage::refreshPrincipals()
{
    // Without a principalNames callback the list is emptied.
    const QStringList names = principalNames ? principalNames() : QStringList();
    // Refilling the box would replace the typed text, so the text is saved, no item is chosen
    // after the refill, and the text is put back, all with the box's signals held.
    const QString typed = m_cbxPrincipal->currentText();
    const QSignalBlocker block(m_cbxPrincipal);
    m_cbxPrincipal->clear();
    m_cbxPrincipal->addItems(names);
    m_cbxPrincipal->setCurrentIndex(-1);
    m_cbxPrincipal->setEditText(typed);
}

void TVesselPage::resetPrincipal()
{
    // The text is emptied before refreshPrincipals, which puts back whatever text it finds, so the
    // box ends up empty and without the red mark.
    m_cbxPrincipal->setStyleSheet(QString());
    m_cbxPrincipal->setEditText(QString());
    refreshPrincipals();
}

void TVesselPage::principalChosen()
{
    const QString typed = m_cbxPrincipal->currentText().trimmed();
    const auto& current = m_wizard.model().principal();
    // Nothing is done when the text names the principal already set, or when no choosePrincipal
    // callback is set.
    if (principals::sameName(typed, current ? current->name : QString()) || !choosePrincipal)
        return;
    // choosePrincipal reports whether the name is known. An unknown name is shown in red, and that
    // non-empty style sheet is what keeps showEstimate from overwriting it.
    const bool known = choosePrincipal(typed);
    m_cbxPrincipal->setStyleSheet(known ? QString() : QStringLiteral("QComboBox { color: red; }"));
    m_cbxPrincipal->setToolTip(
        known ? QStringLiteral("The principal the call is quoted for: its agreed rates apply.")
              : QStringLiteral("No principal named \"") + typed +
                    QStringLiteral("\": the tariffs' rates apply."));
    m_changed();
}

TFloatEdit* TVesselPage::makeField(Field f)
{
    // Each field's decimals and maximum come from ParticularFields; at() throws std::out_of_range
    // if a Field value is past the end of m_fields.
    auto* edit =
        new TFloatEdit(wizard::ParticularFields::decimals(f), wizard::ParticularFields::maximum(f), this);
    edit->setObjectName(wizard::ParticularFields::name(f));
    m_fields.at(static_cast<std::size_t>(f)) = edit;
    // An accepted value is written into the model before the page callback runs.
    connect(edit, &TFloatEdit::valueAccepted, this, [this, f](double value) {
        m_wizard.model().setField(f, value);
        m_changed();
    });
    return edit;
}

void TVesselPage::bfCallPeriodPickClick()
{
    const QString current = m_efCallPeriod->text();
    // A pickPeriod callback, when set, replaces the date picker dialog; the dialog gets the
    // current text, EmptyField::Today and the model's prompt.
    const std::optional<QString> picked =
        pickPeriod ? pickPeriod(current)
                   : TFmDatePicker::pickPeriod(this, current, TFmDatePicker::EmptyField::Today,
                                               &m_wizard.model().prompt());
    // An empty result leaves both the box and the model unchanged.
    if (!picked)
        return;
    m_efCallPeriod->setText(*picked);
    // setText raises no textEdited, so the model is set here as well.
    m_wizard.model().callPeriod = *picked;
}

void TVesselPage::cbfProfileToLoadChange(int index)
{
    // The chosen item's text, not its index, names the profile; activated comes only from the
    // operator, so showEstimate's setCurrentIndex loads nothing.
    m_wizard.profiles().chooseProfileToLoad(m_cbfProfileToLoad->itemText(index));
    m_changed();
}

// The enabling rule on the particulars as their fields read now: while GT, LOA or NT is being typed, the
// dependent fields follow each keystroke (the refresh of the estimate runs when the field is left).
void TVesselPage::applyEnablingRule()
{
    const bool enabled = wizard::EstimateModel::completeParticulars(
        field(Field::VesselGT)->value(), field(Field::VesselLOA)->value(), field(Field::VesselNT)->value());
    for (int f = 0; f < wizard::FieldCount; ++f) {
        TFloatEdit* edit = m_fields.at(static_cast<std::size_t>(f));
        const Field id = static_cast<Field>(f);
        // GT, LOA and NT stay enabled so the particulars can always be completed; every other
        // field and the type list follow the rule.
        const bool always = id == Field::VesselGT || id == Field::VesselLOA || id == Field::VesselNT;
        if (edit)
            edit->setEnabled(always || enabled);
    }
    m_flcbTypes->setEnabled(enabled);
}

void TVesselPage::showMarkingProgress(int position, int maximum, const QString& caption)
{
    // The bar shows only for a positive position. The maximum is kept at 1 or more, since 0 at
    // both ends turns a QProgressBar into a busy indicator. The value is clamped to it: position 5
    // with maximum 0 shows 1 of 1.
    m_prgbBrowse->setVisible(position > 0);
    m_prgbBrowse->setMaximum(qMax(1, maximum));
    m_prgbBrowse->setValue(qMin(position, qMax(1, maximum)));
    m_prgbBrowse->setFormat(caption);
    // repaint paints at once instead of waiting for the event loop, so the bar moves even if the
    // caller does not return to the loop between steps.
    if (position > 0)
        m_prgbBrowse->repaint();
}

void TVesselPage::showEstimate()
{
    const wizard::EstimateModel& model = m_wizard.model();
    // Texts are set only when they differ, as setText moves the cursor to the end and clears the
    // box's undo history.
    if (m_efVesselName->text() != model.vesselName)
        m_efVesselName->setText(model.vesselName);
    if (m_efCargoName->text() != model.cargoName)
        m_efCargoName->setText(model.cargoName);
    if (m_efCallPeriod->text() != model.callPeriod)
        m_efCallPeriod->setText(model.callPeriod);
    for (int f = 0; f < wizard::FieldCount; ++f) {
        TFloatEdit* edit = m_fields.at(static_cast<std::size_t>(f));
        const Field id = static_cast<Field>(f);
        // A field is left alone while isModified (the operator is typing), or when textOf for the
        // model's value already equals its text.
        if (edit && !edit->isModified() && edit->textOf(model.field(id)) != edit->text())
            edit->setValue(model.field(id));
    }
    // Run again after the values are set, because fields whose text did not change raise no
    // textChanged.
    applyEnablingRule();
    m_cbfBowThruster->setChecked(model.bowThruster());
    m_cbfSternThruster->setChecked(model.sternThruster());
    QList<bool> ticks;
    for (int i = 0; i < model.vesselTypes().size(); ++i)
        ticks << model.isTypeTicked(i);
    m_flcbTypes->showItems(model.vesselTypes(), ticks);

    const QStringList entries = m_wizard.profiles().entries();
    QStringList shown;
    for (int i = 0; i < m_cbfProfileToLoad->count(); ++i)
        shown << m_cbfProfileToLoad->itemText(i);
    // The list is rebuilt only when its items differ, with signals held.
    if (shown != entries) {
        const QSignalBlocker block(m_cbfProfileToLoad);
        m_cbfProfileToLoad->clear();
        m_cbfProfileToLoad->addItems(entries);
    }
    const QSignalBlocker block(m_cbfProfileToLoad);
    // A profileToLoad absent from the list gives -1, raised to 0, so the first item is selected.
    m_cbfProfileToLoad->setCurrentIndex(qMax(0, entries.indexOf(m_wizard.flow().profileToLoad)));
    m_prgbBrowse->setVisible(false);
    const auto& principal = model.principal();
    const QString principalName = principal ? principal->name : QString();
    // The principal's name is written only when the box lacks focus, so typing is not overwritten.
    // It must also carry no red mark, so an unknown name stays in view until resetPrincipal.
    if (!m_cbxPrincipal->hasFocus() && m_cbxPrincipal->styleSheet().isEmpty() &&
        m_cbxPrincipal->currentText() != principalName) {
        const QSignalBlocker keep(m_cbxPrincipal);
        m_cbxPrincipal->setEditText(principalName);
    }
}

} // namespace tarvex::gui
