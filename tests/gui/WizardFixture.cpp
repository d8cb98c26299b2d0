/*
 * Test helpers that load sample tariffs and calls from tab-separated files, drive the call wizard
 * window with key clicks as an operator would, and read the estimate back as JSON. WizardFixture
 * builds an EstimateSession over its own grids, scripted values, prompt and temporary folder, then
 * the window over that session's wizard. coreTotals builds a second, windowless session from
 * copies of the same grids so that its totals can be compared with shownTotals. typeCall relies on
 * the fixed column positions of a vessels.tsv row.
 */
#include "WizardFixture.h"

#include "widgets/TCheckListBox.h"
#include "widgets/TFloatEdit.h"
#include "wizard/TTotalsPage.h"
#include "wizard/TVesselPage.h"

#include "wizard/CallDescription.h"
#include "wizard/EstimateReport.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QTest>

#include <algorithm>

namespace tarvex::gui::test {
namespace {

using wizard::Field;

// Reads a sample file as Latin-1 text, one list of tab-separated cells per line; a file that
// cannot be opened aborts the whole run through qFatal.
QList<QStringList> readTsv(const QString& name)
{
    QFile file(QStringLiteral(TARVEX_GUI_TEST_DATA "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the sample %s", qPrintable(file.fileName()));
    QList<QStringList> rows;
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Starts at 1 to skip the header line; empty lines are skipped, including the one that a final
    // newline leaves after the split.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (!lines.at(i).isEmpty())
            rows.append(QString::fromLatin1(lines.at(i)).split(QLatin1Char('\t')));
    }
    return rows;
}

} // namespace

// Each section grid starts with the header row of an empty section grid, and each sample row is
// appended to the section named by its first cell. For example, a row "Quay<TAB>Q10<TAB>..."
// becomes {"", "Q10", ...} in the second grid. An unknown section name aborts the run.
std::array<calc::TextGrid, calc::SectionCount> sampleTariffs()
{
    const QStringList sections{QStringLiteral("Port Access"),
                               QStringLiteral("Quay"),
                               QStringLiteral("Basin"),
                               QStringLiteral("Pilotage"),
                               QStringLiteral("Tugs and Mooring"),
                               QStringLiteral("Naval Authority"),
                               QStringLiteral("Special Cases"),
                               QStringLiteral("Port Utilities"),
                               QStringLiteral("Agency")};
    std::array<QList<QStringList>, calc::SectionCount> cells;
    for (QList<QStringList>& c : cells)
        c.append(calc::test::sectionGrid({}).rows().first());
    for (const QStringList& row : readTsv(QStringLiteral("constantza-tariffs.tsv"))) {
        const auto s = sections.indexOf(row.value(0));
        if (s < 0)
            qFatal("unknown section %s", qPrintable(row.value(0)));
        QStringList grid{QString()};
        // Takes at most nine cells after the section name, so a shorter row gives a shorter grid
        // row.
        grid << row.mid(1, 9);
        cells.at(static_cast<std::size_t>(s)).append(grid);
    }
    std::array<calc::TextGrid, calc::SectionCount> grids;
    for (int s = 0; s < calc::SectionCount; ++s)
        grids.at(static_cast<std::size_t>(s)) =
            calc::TextGrid::fromRows(cells.at(static_cast<std::size_t>(s)));
    return grids;
}

QList<QStringList> sampleVessels()
{
    return readTsv(QStringLiteral("vessels.tsv"));
}

// On a line edit, selecting all first makes the typed keys replace the old content; other widgets
// receive the keys at their own cursor.
void typeInto(QWidget* w, const QString& text)
{
    w->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(w))
        line->selectAll();
    QTest::keyClicks(w, text);
}

// Commits only a modified edit, so leaving an unchanged field does not trigger a commit.
void leaveBy(QWidget* w)
{
    QTest::keyClick(w, Qt::Key_Tab);
    if (auto* edit = dynamic_cast<TFloatEdit*>(w); edit && edit->isModified())
        edit->commit();
}

void tickByKey(TCheckListBox* list, int row)
{
    list->setFocus();
    list->setCurrentRow(row);
    QTest::keyClick(list, Qt::Key_Space);
}

// Polls until no button is held down and fails the test if one is still down after ten seconds.
void waitForAnimatedClicks(QWidget* window)
{
    const auto held = [window] {
        const QList<QAbstractButton*> buttons = window->findChildren<QAbstractButton*>();
        return std::any_of(buttons.begin(), buttons.end(),
                           [](const QAbstractButton* b) { return b->isDown(); });
    };
    QTRY_VERIFY_WITH_TIMEOUT(!held(), 10000);
}

void pressMnemonic(QWidget* window, Qt::Key key)
{
    // Sends the shortcut to the window itself when nothing in it has the focus.
    QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, key, Qt::AltModifier);
    waitForAnimatedClicks(window);
}

// Clicks Next until a click leaves the page index unchanged. This happens on the last page, but
// also on any page where Next is refused, so the walk can stop short of the totals.
void walkToTotals(TFmCallWzd& window)
{
    for (int before = -1; window.pageIndex() != before;) {
        before = window.pageIndex();
        window.btNextClick();
    }
}

// Column use: 0 name, 1 vessel type, 2 call period, 3 GT, 4 NT, 5 LOA, 6 beam, 7 HP, 8 bow
// thruster flag, 10 cargo, 11 to 14 the TCL, TCD, CTNL and CTND fields.
void typeCall(TFmCallWzd& window, const QStringList& v)
{
    TVesselPage* page = window.vesselPage();
    typeInto(page->efVesselName(), v.at(0));
    typeInto(page->efCallPeriod(), v.at(2));
    const std::pair<Field, int> first[3] = {
        {Field::VesselGT, 3}, {Field::VesselLOA, 5}, {Field::VesselNT, 4}};
    for (const auto& [field, column] : first) {
        typeInto(page->field(field), v.at(column));
        leaveBy(page->field(field));
    }
    if (v.at(8) == QLatin1String("1")) {
        page->cbfBowThruster()->setFocus();
        QTest::keyClick(page->cbfBowThruster(), Qt::Key_Space);
    }
    // The type list is required to be enabled once GT, LOA and NT have been entered; on failure
    // QVERIFY returns from this function before anything else is typed.
    QVERIFY(page->flcbTypes()->isEnabled());
    // indexOf gives -1 when the sample's type text is not in the list, which the next check
    // reports with that text.
    const int type = static_cast<int>(page->flcbTypes()->texts().indexOf(v.at(1)));
    QVERIFY2(type >= 0, qPrintable(v.at(1)));
    tickByKey(page->flcbTypes(), type);
    const std::pair<Field, int> rest[6] = {{Field::VesselHP, 7},    {Field::VesselBEAM, 6},
                                           {Field::VesselTCL, 11},  {Field::VesselTCD, 12},
                                           {Field::VesselCTNL, 13}, {Field::VesselCTND, 14}};
    for (const auto& [field, column] : rest) {
        typeInto(page->field(field), v.at(column));
        leaveBy(page->field(field));
    }
    typeInto(page->efCargoName(), v.at(10));
}

// The session is handed the members declared before it, so it is constructed after them. The
// window needs both the session's wizard and the parser, so it is built last.
WizardFixture::WizardFixture(std::array<calc::TextGrid, calc::SectionCount> tariffs)
    : grids(std::move(tariffs))
{
    // The two script tariffs of the samples give fixed fees.
    scripts.values = {{QStringLiteral("TM40"), QStringLiteral("420.00")},
                      {QStringLiteral("PU30"), QStringLiteral("754.00")}};
    session = std::make_unique<wizard::EstimateSession>(grids, scripts, prompt, wizard::EstimateSettings{},
                                                        folder.path());
    wizard = &session->wizard();
    exprParser = std::make_unique<TFmExprParser>();
    // Recording the title instead of blocking lets a test count how many times the formula check
    // window would have been shown.
    exprParser->showModal = [this](TFmExprParser& shown) { checkWindowCaptions << shown.windowTitle(); };
    window = std::make_unique<TFmCallWzd>(*wizard, exprParser.get());
}

WizardFixture::~WizardFixture()
{
    // The destructor body runs before any member is destroyed. Resetting the window here removes
    // it while checkWindowCaptions, declared after it and otherwise destroyed first, still exists.
    window.reset();
}

QJsonObject WizardFixture::description() const
{
    return describeCall(wizard->model());
}

// Keys follow the window's control names. Each tug grid skips its header row and exports four
// columns as numbers; a cell that does not parse becomes 0.
QJsonObject describeCall(const wizard::EstimateModel& m)
{
    QJsonObject call;
    call.insert(QStringLiteral("efVesselName"), m.vesselName);
    call.insert(QStringLiteral("efCargoName"), m.cargoName);
    call.insert(QStringLiteral("efCallPeriod"), m.callPeriod);
    call.insert(QStringLiteral("vesselType"), m.currentVesselType());
    for (int f = 0; f < wizard::FieldCount; ++f)
        call.insert(wizard::ParticularFields::name(static_cast<wizard::Field>(f)),
                    m.field(static_cast<wizard::Field>(f)));
    call.insert(QStringLiteral("cbfBowThruster"), m.bowThruster());
    call.insert(QStringLiteral("cbfSternThruster"), m.sternThruster());
    QJsonObject ticks;
    // Each slot adds two entries, the ticked codes of its usual list and those of its special
    // list.
    for (int slot = 0; slot < calc::SlotCount; ++slot) {
        ticks.insert(calc::usualListName(slot), QJsonArray::fromStringList(m.usualList(slot).tickedCodes()));
        ticks.insert(calc::specialListName(slot),
                     QJsonArray::fromStringList(m.specialList(slot).tickedCodes()));
    }
    call.insert(QStringLiteral("ticks"), ticks);
    const QString grids[2] = {QStringLiteral("xsgTugs"), QStringLiteral("xsgTugs2")};
    for (int i = 0; i < 2; ++i) {
        QJsonArray rows;
        const calc::TextGrid& g = m.tugsGrid(i == 0 ? calc::Movement::Incoming : calc::Movement::Outgoing);
        for (int r = 1; r < g.rowCount(); ++r) {
            QJsonArray row;
            for (int c = 0; c < 4; ++c)
                row.append(g.cell(c, r).toDouble());
            rows.append(row);
        }
        call.insert(grids[i], rows);
    }
    for (int s = 0; s < calc::SectionCount; ++s)
        call.insert(QStringLiteral("cbfApply_") + QLatin1String(calc::sectionInfo(s).pageSuffix), m.pays(s));
    call.insert(QStringLiteral("cbfPSTIn"), m.pilotageInCounted);
    call.insert(QStringLiteral("cbfPSTOut"), m.pilotageOutCounted);
    call.insert(QStringLiteral("cbfTMSTIn"), m.tugsInCounted);
    call.insert(QStringLiteral("cbfTMSTOut"), m.tugsOutCounted);
    call.insert(QStringLiteral("efr_AG"), m.totals().adjustedAgencyFees());
    return call;
}

// Uses a separate session with copies of the grids and the same script values, so the fixed fees
// match, and with its own prompt and folder. The wizard is started before the description is
// applied. Problems in the description are only warned about, so the totals are still returned.
QJsonObject WizardFixture::coreTotals(const QJsonObject& call)
{
    std::array<calc::TextGrid, calc::SectionCount> copies = grids;
    calc::test::RecordingScripts coreScripts;
    coreScripts.values = scripts.values;
    ScriptedPrompt corePrompt;
    QTemporaryDir coreFolder;
    wizard::EstimateSession coreSession(copies, coreScripts, corePrompt, wizard::EstimateSettings{},
                                        coreFolder.path());
    wizard::CallWizard& core = coreSession.wizard();
    core.start();
    const QStringList problems = wizard::CallDescription::apply(call, core);
    if (!problems.isEmpty())
        qWarning("description problems: %s", qPrintable(problems.join(QStringLiteral("; "))));
    return wizard::EstimateReport::totals(core.model());
}

QJsonObject WizardFixture::shownTotals() const
{
    return gui::test::shownTotals(*window);
}

QJsonObject shownTotals(const TFmCallWzd& window)
{
    const TTotalsPage* page = window.totalsPage();
    // The eight per-section boxes are read by index 0 to 7, followed by the sub-total, calculated
    // agency, adjusted agency and grand total boxes.
    const char* names[8] = {"efr_PA", "efr_Q", "efr_B", "efr_P", "efr_TM", "efr_NA", "efr_SC", "efr_PU"};
    QJsonObject out;
    for (int s = 0; s < 8; ++s)
        out.insert(QLatin1String(names[s]), page->efr(s)->text());
    out.insert(QStringLiteral("efr_ST"), page->efr_ST()->text());
    out.insert(QStringLiteral("efr_AF"), page->efr_AF()->text());
    out.insert(QStringLiteral("efr_AG"), page->efr_AG()->text());
    out.insert(QStringLiteral("efr_GT"), page->efr_GT()->text());
    return out;
}

} // namespace tarvex::gui::test
