/*
 * Builds one tariffs section's wizard page and shows the estimate on it. The constructor creates a
 * usual and a special TCheckListBox per movement (two movements on pilotage and on tugs and
 * mooring, one elsewhere), the "Pays" box and the subtotal label. On tugs and mooring it adds a
 * TTugsPanel, and on port utilities five supply edits. Each control writes the operator's change
 * straight into the wizard's EstimateModel and then calls the `changed` callback. showEstimate
 * works the other way: it reads pays, the chosen movement, the item lists, the subtotal and the
 * supply values back from the model. The page shows a change only after showEstimate runs again.
 */
#include "TSectionPage.h"

#include "TTugsPanel.h"
#include "widgets/TCheckListBox.h"
#include "widgets/TFloatEdit.h"

#include "wizard/CallWizard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarvex::gui {
namespace {

using calc::Movement;
using wizard::Field;

// List backgrounds while the section pays: cream for the usual lists, light green for the special
// list of movement 0 (incoming, or the only one) and light blue for the outgoing special list.
const QColor Cream(255, 251, 240);
const QColor LightGreen(214, 245, 214);
const QColor LightBlue(214, 230, 250);

// Caption of the special-circumstances group: shorter forms on tugs and mooring and on port
// utilities, the long form on every other section.
QString specialCaption(int section)
{
    if (section == calc::section::TugsMooring)
        return QStringLiteral(" Increasing/Decreasing (rates) for spec.circumst.");
    if (section == calc::section::PortUtilities)
        return QStringLiteral(" Increasing/Decreasing (rates) ");
    return QStringLiteral(" Increasing/Decreasing (rates) for special circumstances ");
}

// Base fills input widgets such as lists, and Window fills plain widgets such as labels and check
// boxes, so one call colours either kind. A child widget paints its Window colour only with
// autoFillBackground set.
void setBackground(QWidget* w, const QColor& colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, colour);
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

} // namespace

TSectionPage::TSectionPage(wizard::CallWizard& wizard, int section, std::function<void()> changed,
                           QWidget* parent)
    : QWidget(parent), m_wizard(wizard), m_section(section), m_changed(std::move(changed))
{
    // The section's suffix makes every object name unique per page, for example "cbfApply_" +
    // suffix and suffix + "TotLbl".
    const QString suffix = calc::sectionInfo(section).pageSuffix;
    m_cbfApply = new QCheckBox(QStringLiteral("Pays"), this);
    m_cbfApply->setObjectName(QStringLiteral("cbfApply_") + suffix);
    // Checked only until showEstimate copies the model's pays state.
    m_cbfApply->setChecked(true);
    m_totLbl = new QLabel(QStringLiteral("0.00"), this);
    m_totLbl->setObjectName(suffix + QStringLiteral("TotLbl"));
    m_totLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_totLbl->setFrameShape(QFrame::Panel);
    m_totLbl->setFrameShadow(QFrame::Sunken);
    m_totLbl->setMinimumWidth(120);
    QFont bold = m_totLbl->font();
    bold.setBold(true);
    m_totLbl->setFont(bold);

    m_usualGroup = new QGroupBox(section == calc::section::AgencyFees
                                     ? QStringLiteral(" Usual operations / kinds of cargo ")
                                     : QStringLiteral(" Usual operations "),
                                 this);
    m_specialGroup = new QGroupBox(specialCaption(section), this);
    auto* usualLayout = new QVBoxLayout(m_usualGroup);
    auto* specialLayout = new QVBoxLayout(m_specialGroup);
    // Movement 0 always gets lists; movement 1 only on sections with movements. Elsewhere
    // m_usual[1] and m_special[1] stay null, and the loops below and in showEstimate skip the
    // nulls.
    makeLists(0);
    if (hasMovements())
        makeLists(1);
    for (TCheckListBox* list : m_usual) {
        if (list)
            usualLayout->addWidget(list);
    }
    for (TCheckListBox* list : m_special) {
        if (list)
            specialLayout->addWidget(list);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(m_cbfApply);
    if (hasMovements()) {
        m_frbIn = new QRadioButton(QStringLiteral("&Incoming"), this);
        m_frbOut = new QRadioButton(QStringLiteral("&Outgoing"), this);
        m_frbIn->setObjectName(QStringLiteral("frb") + suffix + QStringLiteral("In"));
        m_frbOut->setObjectName(QStringLiteral("frb") + suffix + QStringLiteral("Out"));
        m_frbIn->setChecked(true);
        auto* buttons = new QButtonGroup(this);
        // The button ids 0 and 1 are the movement indexes that chooseMovement receives and that
        // shownMovement returns.
        buttons->addButton(m_frbIn, 0);
        buttons->addButton(m_frbOut, 1);
        connect(buttons, &QButtonGroup::idClicked, this, &TSectionPage::chooseMovement);
        top->addSpacing(16);
        top->addWidget(m_frbIn);
        top->addWidget(m_frbOut);
    }
    top->addStretch(1);
    auto* subtotal = new QLabel(QStringLiteral("Subtotal:"), this);
    top->addWidget(subtotal);
    top->addWidget(m_totLbl);

    auto* lists = new QVBoxLayout;
    lists->addWidget(m_usualGroup, 3);
    lists->addWidget(m_specialGroup, 2);
    auto* body = new QHBoxLayout;
    body->addLayout(lists, 3);
    // The side panel takes stretch 2 against the lists' 3, so about two fifths of the width.
    if (section == calc::section::TugsMooring) {
        m_tugs = new TTugsPanel(wizard, m_changed, this);
        body->addWidget(m_tugs, 2);
    } else if (section == calc::section::PortUtilities) {
        body->addWidget(makeSupplies(), 2);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(body, 1);

    // Connected to clicked, not toggled, because setChecked in showEstimate does not emit clicked.
    // A refresh therefore never writes back into the model.
    connect(m_cbfApply, &QCheckBox::clicked, this, [this](bool on) {
        m_wizard.model().setPays(m_section, on);
        m_changed();
    });
}

bool TSectionPage::hasMovements() const
{
    return m_section == calc::section::Pilotage || m_section == calc::section::TugsMooring;
}

// Maps the model's movement to a list index: 0 for incoming, 1 for outgoing, and 0 on sections
// with a single movement.
int TSectionPage::shownMovement() const
{
    const wizard::EstimateModel& model = m_wizard.model();
    if (m_section == calc::section::Pilotage)
        return model.pilotageMovement() == Movement::Incoming ? 0 : 1;
    if (m_section == calc::section::TugsMooring)
        return model.tugsMovement() == Movement::Incoming ? 0 : 1;
    return 0;
}

// shownMovement returns 1 only on sections that have built movement 1's lists, so this never
// returns a null slot.
QWidget* TSectionPage::firstControl() const
{
    return m_usual.at(static_cast<std::size_t>(shownMovement()));
}

void TSectionPage::makeLists(int movement)
{
    // Each movement owns a consecutive slot in the model. If firstSlotOf gave 5, incoming would
    // use slot 5 and outgoing slot 6. The lambda captures slot and special by value, so each list
    // ticks items in its own slot and kind.
    const int slot = calc::firstSlotOf(m_section) + movement;
    for (const bool special : {false, true}) {
        auto* list = new TCheckListBox(this);
        list->setObjectName(special ? calc::specialListName(slot) : calc::usualListName(slot));
        connect(list, &TCheckListBox::tickChanged, this, [this, slot, special](int row, bool ticked) {
            m_wizard.model().setItemTicked(slot, special, row, ticked);
            m_changed();
        });
        (special ? m_special : m_usual).at(static_cast<std::size_t>(movement)) = list;
    }
}

QWidget* TSectionPage::makeSupplies()
{
    auto* group = new QGroupBox(QStringLiteral("Supplies effected to or needed by the vessel"), this);
    auto* form = new QFormLayout(group);
    // showEstimate finds each Field as SvcWater + i, so this order must follow the enum's order
    // from SvcWater onwards.
    const std::pair<Field, const char*> fields[5] = {
        {Field::SvcWater, "Water supplying [tons]:"},
        {Field::SvcWaterBH, "Water Barge alongside [hours]"},
        {Field::SvcPower, "Power supplied [Kilowatt hour]:"},
        {Field::FBLength, "Floating Barier length [meters]:"},
        {Field::ResidColl, "Residues collecting [tons]:"},
    };
    for (int i = 0; i < 5; ++i) {
        const Field f = fields[i].first;
        auto* edit = new TFloatEdit(wizard::ParticularFields::decimals(f),
                                    wizard::ParticularFields::maximum(f), group);
        edit->setObjectName(wizard::ParticularFields::name(f));
        // Only values the edit accepts reach the model. Decimals and maximum come from
        // ParticularFields.
        connect(edit, &TFloatEdit::valueAccepted, this, [this, f](double value) {
            m_wizard.model().setField(f, value);
            m_changed();
        });
        auto* label = new QLabel(QLatin1String(fields[i].second), group);
        label->setBuddy(edit);
        label->setWordWrap(true);
        form->addRow(label, edit);
        m_supplies.at(static_cast<std::size_t>(i)) = edit;
    }
    return group;
}

// Only pilotage and tugs and mooring have the radio buttons, so the else branch always means tugs
// and mooring.
void TSectionPage::chooseMovement(int movement)
{
    wizard::EstimateModel& model = m_wizard.model();
    const Movement m = movement == 0 ? Movement::Incoming : Movement::Outgoing;
    if (m_section == calc::section::Pilotage)
        model.choosePilotageMovement(m);
    else
        model.chooseTugsMovement(m);
    m_changed();
}

// Refreshes every control from the model. Lists of both movements are refilled, even the hidden
// one, so switching movement shows current ticks.
void TSectionPage::showEstimate()
{
    const wizard::EstimateModel& model = m_wizard.model();
    const bool pays = model.pays(m_section);
    const int shown = shownMovement();
    m_cbfApply->setChecked(pays);
    for (int movement = 0; movement < 2; ++movement) {
        const int slot = calc::firstSlotOf(m_section) + movement;
        for (const bool special : {false, true}) {
            TCheckListBox* list = (special ? m_special : m_usual).at(static_cast<std::size_t>(movement));
            if (!list)
                continue;
            const calc::ItemList& items = special ? model.specialList(slot) : model.usualList(slot);
            QStringList texts;
            QList<bool> ticks;
            for (const calc::ItemList::Item& item : items.items()) {
                texts << item.text;
                ticks << item.ticked;
            }
            list->showItems(texts, ticks);
            // Only the lists of the model's chosen movement are visible; the other movement's
            // lists stay hidden but filled.
            list->setVisible(movement == shown);
            list->setEnabled(pays);
            const QColor enabled = !special ? Cream : movement == 1 ? LightBlue : LightGreen;
            // A section that does not pay is greyed to the button face colour and its lists are
            // disabled.
            setBackground(list, pays ? enabled : palette().color(QPalette::Button));
        }
    }
    m_usualGroup->setEnabled(pays);
    m_specialGroup->setEnabled(pays);
    m_totLbl->setText(model.subtotalLabel(m_section));
    const QColor labelColour = pays ? palette().color(QPalette::Base) : palette().color(QPalette::Button);
    setBackground(m_totLbl, labelColour);
    setBackground(m_cbfApply, labelColour);
    // The radio buttons exist only on sections with movements.
    if (m_frbIn) {
        m_frbIn->setChecked(shown == 0);
        m_frbOut->setChecked(shown == 1);
    }
    if (m_tugs)
        m_tugs->showEstimate();
    for (int i = 0; i < 5; ++i) {
        TFloatEdit* edit = m_supplies.at(static_cast<std::size_t>(i));
        if (!edit)
            continue;
        const Field f = static_cast<Field>(static_cast<int>(Field::SvcWater) + i);
        // The edit is left alone when the operator has typed into it since its text was last set,
        // so typing is not overwritten. It is also left alone when it already shows the model's
        // value as textOf formats it.
        if (!edit->isModified() && edit->textOf(model.field(f)) != edit->text())
            edit->setValue(model.field(f));
        // The supply edits are enabled or disabled together, following the model's
        // dependent-fields flag.
        edit->setEnabled(model.dependentFieldsEnabled());
    }
}

} // namespace tarvex::gui
