/*
 * Drives the call wizard window through random operator actions and checks its figures against a
 * separate engine session. EngineReference loads its own tariffs book and session when it is
 * built. On each call to differences() it applies the window's call to that session, copies the
 * window's list ticks, recalculates and compares subtotals, fee lines, section labels and totals.
 * WizardOperator picks actions with a seeded generator. step() sends each action to the handler
 * for the page shown, and the operator keeps the profiles it saved so that a later reload or
 * hand-over is checked against them. Both read the window's estimate through the program's
 * callWizard model.
 */
#include "WizardDifferential.h"

#include "WizardFixture.h"

#include "widgets/TCheckListBox.h"
#include "widgets/TClickLabel.h"
#include "widgets/TFloatEdit.h"
#include "wizard/TSectionPage.h"
#include "wizard/TTotalsPage.h"
#include "wizard/TTugsGrid.h"
#include "wizard/TTugsGridModel.h"
#include "wizard/TTugsPanel.h"
#include "wizard/TVesselPage.h"

#include "TestText.h"
#include "calc/CalcText.h"
#include "tariffs/TariffsBook.h"
#include "wizard/CallDescription.h"
#include "wizard/EstimateReport.h"
#include "wizard/EstimateSession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>

namespace tarvex::gui::test {
namespace {

using wizard::Field;

using tarvex::testtext::s;

// Compact UTF-8 JSON text, used to quote objects in the messages of differences and faults.
QString json(const QJsonObject& o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// The slot a section page's subtotal label shows: the chosen movement's on pilotage and tugs.
int shownSlot(const wizard::EstimateModel& m, int section)
{
    // Pilotage and tugs mooring show their second slot for an outgoing movement; every other
    // section shows its first slot. For example, pilotage with the outgoing movement gives
    // firstSlotOf(Pilotage) + 1.
    int slot = calc::firstSlotOf(section);
    if ((section == calc::section::Pilotage && m.pilotageMovement() == calc::Movement::Outgoing) ||
        (section == calc::section::TugsMooring && m.tugsMovement() == calc::Movement::Outgoing))
        ++slot;
    return slot;
}

// The window's list ticks given to the engine as they stand: automatic ticks the operator took away stay
// away. False when the engine's lists hold other items than the window's.
bool copyTicks(const calc::ItemList& from, calc::ItemList& to)
{
    // A different size means the lists cannot be matched, and no tick is copied.
    if (from.size() != to.size())
        return false;
    for (int i = 0; i < from.size(); ++i) {
        // Codes are matched position by position; on the first mismatch it returns false, and
        // ticks already copied for earlier rows stay copied.
        if (from.at(i).code != to.at(i).code)
            return false;
        to.setTicked(i, from.at(i).ticked);
    }
    return true;
}

QStringList enablingDifferences(const TFmCallWzd& window)
{
    const TVesselPage* page = window.vesselPage();
    // Completeness comes from the three fields' current values, not from the model, so the rule is
    // checked while the operator is still typing on the page.
    const bool complete = wizard::EstimateModel::completeParticulars(page->field(Field::VesselGT)->value(),
                                                                     page->field(Field::VesselLOA)->value(),
                                                                     page->field(Field::VesselNT)->value());
    QStringList out;
    for (Field f : {Field::VesselBEAM, Field::VesselHP, Field::VesselTCL, Field::VesselCTND}) {
        // Each dependent field must be enabled exactly when GT, LOA and NT are complete; the
        // message says which way it is wrong.
        if (page->field(f)->isEnabled() != complete)
            out << wizard::ParticularFields::name(f) + s(complete ? " disabled" : " enabled") +
                       s(" with GT, LOA and NT ") + page->field(Field::VesselGT)->text() + s(", ") +
                       page->field(Field::VesselLOA)->text() + s(", ") + page->field(Field::VesselNT)->text();
    }
    // The types list follows the same enabling rule as the dependent fields.
    if (page->flcbTypes()->isEnabled() != complete)
        out << s("flcbTypes enabled: ") + QString::number(int(page->flcbTypes()->isEnabled()));
    return out;
}

} // namespace

EngineReference::EngineReference(Program& program) : m_program(program)
{
    // The tariffs path must be set before LoadTariffsFile. The session then runs over this book,
    // with the window model's settings and the program's data path.
    m_book = std::make_unique<tariffs::TariffsBook>(m_prompt);
    m_book->setCurrentTariffsPath(program.tariffsPath());
    m_book->LoadTariffsFile();
    m_session = std::make_unique<wizard::EstimateSession>(
        *m_book, m_prompt, program.windows.callWizard()->model().settings(), program.data.path());
}

EngineReference::~EngineReference() = default;

QStringList EngineReference::differences(const TFmCallWzd& window)
{
    QStringList out = enablingDifferences(window);
    const wizard::EstimateModel& m = m_program.windows.callWizard()->model();
    // On the vessel page, or without a type or complete particulars, only the enabling rule is
    // checked.
    if (window.pageIndex() == 0 || !m.hasVesselType() || !m.particularsComplete())
        return out;

    QJsonObject call = describeCall(m);
    // The ticks are left out so the engine builds its own lists from the call. The window's ticks
    // are copied onto those lists below, which needs both sides to hold the same item codes.
    call.remove(s("ticks"));
    wizard::CallWizard& core = m_session->wizard();
    // The engine's wizard is started before every apply, so each comparison applies the call to a
    // started wizard.
    core.start();
    const QStringList problems = wizard::CallDescription::apply(call, core);
    // A refusal is recorded, and the comparison still goes on with whatever the engine accepted.
    if (!problems.isEmpty())
        out << s("the engine refused the call: ") + problems.join(s("; "));
    wizard::EstimateModel& r = core.model();
    for (int slot = 0; slot < calc::SlotCount; ++slot) {
        // Because of the short-circuit, the special list of a slot is not copied when its usual
        // list already fails.
        if (!copyTicks(m.usualList(slot), r.usualList(slot)) ||
            !copyTicks(m.specialList(slot), r.specialList(slot)))
            out << s("the lists of slot %1 differ from the engine's").arg(slot);
    }
    // Recalculated after the copy so the engine's figures use the window's ticks, not its own
    // automatic ones.
    r.calculateAllSections();
    // The first calculation (before the ticks were copied) may have given efr_AG its first value.
    r.setAdjustedAgencyFees(m.totals().adjustedAgencyFees());

    for (int slot = 0; slot < calc::SlotCount; ++slot) {
        // Slots the window has not calculated yet are skipped; their figures would not be
        // comparable.
        if (!m.slotCalculated(slot))
            continue;
        // Both sides are compared as the text fixed2 makes of them, which is also what the labels
        // show.
        const QString shown = calc::text::fixed2(m.subtotal(slot));
        const QString engine = calc::text::fixed2(r.subtotal(slot));
        if (shown != engine)
            out << s("slot %1: subtotal %2, engine %3").arg(slot).arg(shown, engine);
        const QList<QStringList> lines = m.slotResult(slot).fees.rows();
        const QList<QStringList> engineLines = r.slotResult(slot).fees.rows();
        if (lines != engineLines) {
            // Walks to the longer of the two lists; QList::value past the end gives an empty row,
            // so a missing line shows as []. Only the first differing line of a slot is reported.
            for (qsizetype i = 0; i < qMax(lines.size(), engineLines.size()); ++i) {
                if (lines.value(i) != engineLines.value(i)) {
                    out << s("slot %1 line %2: [%3], engine [%4]")
                               .arg(slot)
                               .arg(i)
                               .arg(lines.value(i).join(s("|")), engineLines.value(i).join(s("|")));
                    break;
                }
            }
        }
    }
    for (int section = 0; section < calc::SectionCount; ++section) {
        const int slot = shownSlot(m, section);
        const QString label = window.sectionPage(section)->totLbl()->text();
        // Each section page's label must show the engine's subtotal for the slot that page
        // displays, once that slot was calculated.
        if (m.slotCalculated(slot) && label != calc::text::fixed2(r.subtotal(slot)))
            out << s("page %1 shows %2, engine %3")
                       .arg(section)
                       .arg(label, calc::text::fixed2(r.subtotal(slot)));
    }
    // The last page is the totals page; reaching it must have calculated every slot.
    if (window.pageIndex() == wizard::WizardPageCount - 1) {
        for (int slot = 0; slot < calc::SlotCount; ++slot) {
            if (!m.slotCalculated(slot))
                out << s("the totals page shows slot %1 never calculated").arg(slot);
        }
        const QJsonObject shown = shownTotals(window);
        const QJsonObject engine = wizard::EstimateReport::totals(r);
        // QJsonObject equality compares every key and value.
        if (shown != engine)
            out << s("totals ") + json(shown) + s(", engine ") + json(engine);
    }
    return out;
}

WizardOperator::WizardOperator(Program& program, quint32 seed)
    : m_program(program), m_random(seed), m_vessels(sampleVessels())
{
    // Column 1 of each sample gives its type; two more types are added, and duplicates are kept.
    for (const QStringList& v : m_vessels)
        m_types << v.at(1);
    m_types << s("Military <mil>") << s("Passenger <mer>");
}

void WizardOperator::newCall()
{
    // A sample call is drawn at random for each new call.
    m_vessel = m_vessels.at(pick(static_cast<int>(m_vessels.size())));
    TFmCallWzd& w = window();
    w.start();
    // Shown only the first time; a window that does not become active is only warned about, not
    // failed.
    if (!w.isVisible()) {
        w.show();
        if (!QTest::qWaitForWindowActive(&w))
            qWarning("the wizard is not active");
    }
    typeCall(w, m_vessel);
}

QString WizardOperator::step(QStringList& faults)
{
    TFmCallWzd& w = window();
    const int page = w.pageIndex();
    // Out of 100: 0–1 a new call, 2–3 a hand-over, 4–29 a move between pages, and the other 70 an
    // action on the page shown. Page 0 is the vessel page, the last page holds the totals, and
    // page n in between is section n-1.
    const int roll = pick(100);
    if (roll < 2) {
        newCall();
        return s("new call: ") + m_vessel.at(0);
    }
    if (roll < 4)
        return handOver(faults);
    if (roll < 30)
        return move();
    if (page == 0)
        return onVesselPage(faults);
    if (page == wizard::WizardPageCount - 1)
        return onTotals(faults);
    return onSectionPage(page - 1);
}

QString WizardOperator::move()
{
    TFmCallWzd& w = window();
    const int roll = pick(10);
    // Next 50%, Back 20%, End page 20%, Start page 10%.
    QPushButton* button = roll < 5   ? w.btNext()
                          : roll < 7 ? w.btBack()
                          : roll < 9 ? w.btEndPage()
                                     : w.btStartPage();
    // On the totals page, a disabled Start page is replaced by Back.
    if (w.pageIndex() == wizard::WizardPageCount - 1 && roll == 9 && !w.btStartPage()->isEnabled())
        button = w.btBack();
    // This extra draw happens only on the totals page. A third of the time there, a totals label
    // click replaces the chosen button.
    if (w.pageIndex() == wizard::WizardPageCount - 1 && pick(3) == 0) {
        const int section = pick(calc::SectionCount);
        auto* label = qobject_cast<TClickLabel*>(w.totalsPage()->flab(section));
        if (!label)
            return s("(no totals label)");
        Q_EMIT label->clicked();
        return s("totals label ") + QString::number(section);
    }
    // A disabled button is not clicked; the step still counts and is reported.
    if (!button->isEnabled())
        return s("(disabled) ") + button->text();
    button->click();
    return button->text();
}

QString WizardOperator::onVesselPage(QStringList& faults)
{
    TFmCallWzd& w = window();
    TVesselPage* page = w.vesselPage();
    const int roll = pick(100);
    if (roll < 45) {
        // Each particular paired with its column in a sample row.
        const std::pair<Field, int> fields[] = {
            {Field::VesselGT, 3},   {Field::VesselNT, 4},    {Field::VesselLOA, 5},
            {Field::VesselBEAM, 6}, {Field::VesselHP, 7},    {Field::VesselTCL, 11},
            {Field::VesselTCD, 12}, {Field::VesselCTNL, 13}, {Field::VesselCTND, 14}};
        const auto& [field, column] = fields[pick(9)];
        // A floor of 1 for the fields up to VesselNT in Field's order and 10 for the rest. For
        // example, a BEAM of 0 becomes 10, and the factor of 0.5 to 1.5 makes it 5 to 15.
        const double base = std::max(m_vessel.at(column).toDouble(), field <= Field::VesselNT ? 1.0 : 10.0);
        const int decimals = wizard::ParticularFields::decimals(field);
        // Formatted with the field's own number of decimals.
        const QString text = QString::number(base * factor(), 'f', decimals);
        typeInto(page->field(field), text);
        leaveBy(page->field(field));
        return wizard::ParticularFields::name(field) + s(" := ") + text;
    }
    if (roll < 55) {
        TFloatEdit* nt = page->field(Field::VesselNT);
        nt->setFocus();
        nt->selectAll();
        // After selectAll, Backspace empties NT, so leaving the field tests how an emptied value
        // is handled.
        QTest::keyClick(nt, Qt::Key_Backspace);
        leaveBy(nt);
        return s("NT emptied and left");
    }
    if (roll < 70) {
        QCheckBox* box = pick(2) == 0 ? page->cbfBowThruster() : page->cbfSternThruster();
        box->click();
        return box->objectName() + s(" clicked");
    }
    if (roll < 82) {
        const QStringList types = page->flcbTypes()->texts();
        // indexOf gives -1 for a type the list lacks. An already ticked type is left alone, so
        // this only ticks a different type.
        const auto index =
            static_cast<int>(types.indexOf(m_types.at(pick(static_cast<int>(m_types.size())))));
        if (index < 0 || page->flcbTypes()->isTicked(index))
            return s("(type kept)");
        tickByKey(page->flcbTypes(), index);
        return s("type ") + types.at(index);
    }
    // The remaining 18 of 100 reload a saved profile.
    return reloadProfile(faults);
}

QString WizardOperator::onSectionPage(int section)
{
    TFmCallWzd& w = window();
    TSectionPage* page = w.sectionPage(section);
    const wizard::EstimateModel& m = m_program.windows.callWizard()->model();
    const int roll = pick(100);
    // On the tugs page 40% go to the tug grid; on the port utilities page 35% type a supply.
    if (section == calc::section::TugsMooring && roll < 40)
        return onTugs();
    if (section == calc::section::PortUtilities && roll < 35) {
        const int index = pick(5);
        // A quarter of the time 0.00, otherwise a value from 0 up to 40 with two decimals.
        const QString text = QString::number(pick(4) == 0 ? 0.0 : 40 * m_random.generateDouble(), 'f', 2);
        typeInto(page->supplyField(index), text);
        leaveBy(page->supplyField(index));
        return s("supply %1 := %2").arg(index).arg(text);
    }
    if (roll < 70) {
        // Uses the same movement rule as shownSlot, so the list touched is the one whose figures
        // the page shows.
        const bool out =
            (section == calc::section::Pilotage && m.pilotageMovement() == calc::Movement::Outgoing) ||
            (section == calc::section::TugsMooring && m.tugsMovement() == calc::Movement::Outgoing);
        TCheckListBox* list = pick(2) == 0 ? page->usualList(out ? 1 : 0) : page->specialList(out ? 1 : 0);
        if (list->count() == 0)
            return s("(empty list)");
        const int row = pick(list->count());
        const bool ticked = !list->isTicked(row);
        list->tick(row, ticked);
        return s("%1 row %2 %3").arg(list->objectName()).arg(row).arg(s(ticked ? "ticked" : "unticked"));
    }
    // Pages without movement radios always click Apply here instead.
    if (roll < 80 || !page->frbIn()) {
        page->cbfApply()->click();
        return page->cbfApply()->objectName() + s(" clicked");
    }
    QRadioButton* radio = page->frbIn()->isChecked() ? page->frbOut() : page->frbIn();
    radio->click();
    return radio->objectName() + s(" chosen");
}

QString WizardOperator::onTugs()
{
    TTugsPanel* panel = window().sectionPage(calc::section::TugsMooring)->tugsPanel();
    const bool out = m_program.windows.callWizard()->model().tugsMovement() == calc::Movement::Outgoing;
    // The grid of the movement currently shown: xsgTugs2 for outgoing, xsgTugs otherwise.
    TTugsGridModel* grid = (out ? panel->xsgTugs2() : panel->xsgTugs())->tugsModel();
    const int roll = pick(100);
    if (roll < 60) {
        // pick returns 0 when the grid has no rows.
        const int row = pick(grid->rowCount());
        const int column = pick(4);
        // Candidate values per column; the last column offers only 0, 1 and 2.
        const QStringList values[4] = {{s("0"), s("1"), s("2"), s("3"), s("1.5")},
                                       {s("0"), s("15"), s("30"), s("45"), s("60")},
                                       {s("0"), s("1200"), s("1800"), s("2400"), s("3000")},
                                       {s("0"), s("1"), s("2")}};
        const QString value = values[column].at(pick(static_cast<int>(values[column].size())));
        grid->setData(grid->index(row, column), value);
        return s("tug row %1 column %2 := %3").arg(row).arg(column).arg(value);
    }
    if (roll < 70) {
        grid->insertTugRow(grid->rowCount());
        return s("tug row added");
    }
    if (roll < 80) {
        const int row = pick(grid->rowCount());
        grid->deleteTugRow(row);
        return s("tug row %1 deleted").arg(row);
    }
    QComboBox* box = panel->cbfScenarioToLoad();
    if (box->count() < 2)
        return s("(no scenario)");
    // Index 0 is never chosen; with 4 entries the index is 1 to 3.
    const int index = 1 + pick(box->count() - 1);
    box->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, so the signal is sent by hand as a user's choice
    // would send it.
    Q_EMIT box->activated(index);
    return s("scenario ") + box->itemText(index);
}

QString WizardOperator::onTotals(QStringList& faults)
{
    TTotalsPage* totals = window().totalsPage();
    const int roll = pick(100);
    if (roll < 45) {
        QCheckBox* boxes[4] = {totals->cbfPSTIn(), totals->cbfPSTOut(), totals->cbfTMSTIn(),
                               totals->cbfTMSTOut()};
        QCheckBox* box = boxes[pick(4)];
        box->click();
        return box->objectName() + s(" clicked");
    }
    if (roll < 75) {
        // efr_AG is set to 0.5 to 1.5 times the calculated efr_AF; text that is not a number reads
        // as 0.
        const double calculated = totals->efr_AF()->text().toDouble();
        const QString text = QString::number(calculated * factor(), 'f', 2);
        typeInto(totals->efr_AG(), text);
        leaveBy(totals->efr_AG());
        return s("efr_AG := ") + text;
    }
    return finishThenReload(faults);
}

QString WizardOperator::reloadProfile(QStringList& faults)
{
    if (m_saved.isEmpty())
        return s("(no profile to reload)");
    // Any saved profile, chosen at random.
    const QString name = m_saved.keys().at(pick(static_cast<int>(m_saved.size())));
    QComboBox* reload = window().vesselPage()->cbfProfileToLoad();
    const int index = reload->findText(name);
    // A saved profile missing from the list is a fault; nothing is reloaded then.
    if (index < 0) {
        faults << s("the profile %1 is not listed").arg(name);
        return s("reload ") + name;
    }
    reload->setCurrentIndex(index);
    Q_EMIT reload->activated(index);
    compareWithSaved(name, faults);
    return s("reload ") + name;
}

QString WizardOperator::finishThenReload(QStringList& faults)
{
    TFmCallWzd& w = window();
    // The counter makes each profile name unique for this operator.
    const QString name = s("Differential %1").arg(++m_profiles);
    w.totalsPage()->cbfProfileToSave()->setEditText(name);
    // The call and the totals are captured before Finish, while the window still shows them.
    const Saved saved{describeCall(m_program.windows.callWizard()->model()), shownTotals(w)};
    w.btFinishClick();
    // A window still open after Finish is a fault, and the profile is not kept for later reloads.
    if (w.isVisible()) {
        faults << s("Finish left the wizard open");
        return s("Finish as ") + name;
    }
    m_saved.insert(name, saved);
    // The wizard must be started and shown again before the profile list can be used.
    w.start();
    w.show();
    reloadProfile(faults);
    return s("Finish as ") + name + s(", then reloaded");
}

QString WizardOperator::handOver(QStringList& faults)
{
    wizard::CallWizard& wizard = *m_program.windows.callWizard();
    // A hand-over needs a saved profile and no unsaved input in the wizard.
    if (m_saved.isEmpty() || wizard.flow().inputsUnsaved())
        return s("(no hand-over: unsaved input)");
    const QString name = m_saved.keys().at(pick(static_cast<int>(m_saved.size())));
    // The window is reset onto the saved profile's file path.
    window().resetOnto(wizard.profiles().pathOf(name));
    compareWithSaved(name, faults);
    return s("hand-over of ") + name;
}

void WizardOperator::compareWithSaved(const QString& name, QStringList& faults)
{
    // Callers pass only names taken from m_saved.
    const Saved& saved = m_saved[name];
    const QJsonObject call = describeCall(m_program.windows.callWizard()->model());
    if (call != saved.call)
        faults << s("%1 reloaded as %2, saved %3").arg(name, json(call), json(saved.call));
    const QJsonObject totals = shownTotals(window());
    if (totals != saved.totals)
        faults << s("%1 reloaded with totals %2, saved %3").arg(name, json(totals), json(saved.totals));
}

} // namespace tarvex::gui::test
