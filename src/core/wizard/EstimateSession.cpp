/*
 * Builds an estimate session by turning its inputs into nine CellGrid pointers and a script
 * runner, then handing both to wire. wire assembles the model's services and creates the
 * CallWizard. Over a tariffs book, StringGridCells wrap the book's section grids and the book's
 * regional settings replace those passed in. Over bare TextGrids, the grids are used directly and
 * the given regional settings stand. scriptFailures reads the model's slot errors back to name the
 * tariffs whose scripts failed.
 */
#include "EstimateSession.h"

#include "EstimateModel.h"
#include "calc/FormulaCheckLists.h"
#include "calc/Sections.h"
#include "calc/StringGridCells.h"
#include "calc/TariffScriptRunner.h"
#include "calc/TariffTextReadings.h"
#include "calc/TextGrid.h"
#include "storage/DatafileRecordFile.h"

#include "tariffs/TariffsBook.h"
#include "tariffscripts/GridScriptTable.h"

namespace tarvex::wizard {
namespace {

// Returns pointers to the caller's grids, not copies, so the grids must outlive the session.
std::array<calc::CellGrid*, calc::SectionCount> cellsOf(std::array<calc::TextGrid, calc::SectionCount>& grids)
{
    std::array<calc::CellGrid*, calc::SectionCount> cells{};
    for (std::size_t s = 0; s < grids.size(); ++s)
        cells.at(s) = &grids.at(s);
    return cells;
}

} // namespace

// Problems are collected in slot order, and an identical problem met in several slots is listed
// once.
QStringList EstimateSession::scriptFailures()
{
    QStringList problems;
    const EstimateModel& estimate = model();
    for (int slot = 0; slot < calc::SlotCount; ++slot) {
        for (const calc::FormulaCheckLists::Error& e : estimate.slotResult(slot).errors) {
            // Only errors whose message is exactly "Script error(s)" count; other formula errors
            // never appear here.
            if (e.message != QLatin1String("Script error(s)"))
                continue;
            QString problem =
                QStringLiteral("tariff ") + e.code + QStringLiteral(" not applied: ") + e.message.trimmed();
            calc::TariffScriptRunner* runner = scriptRunner();
            // The reason is asked per tariff code and the slot's movement; with no runner, as when
            // the caller passed its own interface, no reason is appended.
            const QString why = runner ? runner->failure(e.code, calc::slotInfo(slot).movement) : QString();
            if (!why.isEmpty())
                problem += QStringLiteral(": ") +
                           QString(why).replace(QLatin1String("\r\n"), QLatin1String(" ")).simplified();
            if (!problems.contains(problem))
                problems << problem;
        }
    }
    return problems;
}

EstimateSession::EstimateSession(tariffs::TariffsBook& book, UserPrompt& prompt, EstimateSettings settings,
                                 const QString& dataFolder, calc::TariffTextReadings* readings)
{
    // The book's section count must match, so that this loop covers every section of the book.
    static_assert(tariffs::TariffsBook::SectionCount == calc::SectionCount);
    std::array<calc::CellGrid*, calc::SectionCount> cells{};
    for (int s = 0; s < calc::SectionCount; ++s) {
        const auto i = static_cast<std::size_t>(s);
        // The session owns the cell wrappers, so the pointers given to the model stay valid for
        // the session's lifetime.
        m_sectionCells.at(i) = std::make_unique<calc::StringGridCells>(book.sectionGrid(s));
        cells.at(i) = m_sectionCells.at(i).get();
    }
    // The table must exist before the runner that reads it; m_wizard is declared after both, so it
    // is destroyed before them.
    m_scriptTable = std::make_unique<tariffscripts::GridScriptTable>(book.xsgScripts());
    m_scriptRunner = std::make_unique<calc::TariffScriptRunner>(*m_scriptTable, &prompt);
    // The book's regional settings override those passed in and go to the runner too, so scripts
    // and estimate read dates and numbers alike.
    settings.regional = book.regional();
    m_scriptRunner->setRegional(settings.regional);
    wire(cells, *m_scriptRunner, prompt, std::move(settings), dataFolder, readings);
}

// The caller's runner is stored in m_givenRunner, so scriptRunner() returns it while the session
// owns none.
EstimateSession::EstimateSession(tariffs::TariffsBook& book, calc::TariffScriptRunner& scripts,
                                 UserPrompt& prompt, EstimateSettings settings, const QString& dataFolder,
                                 calc::TariffTextReadings* readings)
    : m_givenRunner(&scripts)
{
    std::array<calc::CellGrid*, calc::SectionCount> cells{};
    for (int s = 0; s < calc::SectionCount; ++s) {
        const auto i = static_cast<std::size_t>(s);
        m_sectionCells.at(i) = std::make_unique<calc::StringGridCells>(book.sectionGrid(s));
        cells.at(i) = m_sectionCells.at(i).get();
    }
    settings.regional = book.regional();
    // This changes the caller's runner, and the change lasts after the session ends.
    scripts.setRegional(settings.regional);
    wire(cells, scripts, prompt, std::move(settings), dataFolder, readings);
}

EstimateSession::EstimateSession(std::array<calc::TextGrid, calc::SectionCount>& sections,
                                 tariffscripts::ScriptGrid& scripts, UserPrompt& prompt,
                                 EstimateSettings settings, const QString& dataFolder)
{
    // Here the regional settings passed in are kept, since there is no book to take them from.
    m_scriptRunner = std::make_unique<calc::TariffScriptRunner>(scripts, &prompt);
    m_scriptRunner->setRegional(settings.regional);
    wire(cellsOf(sections), *m_scriptRunner, prompt, std::move(settings), dataFolder);
}

EstimateSession::EstimateSession(std::array<calc::TextGrid, calc::SectionCount>& sections,
                                 calc::ITariffScriptRunner& scripts, UserPrompt& prompt,
                                 EstimateSettings settings, const QString& dataFolder)
{
    // Both runner pointers stay null, so scriptRunner() returns null and scriptFailures gives no
    // reasons.
    wire(cellsOf(sections), scripts, prompt, std::move(settings), dataFolder);
}

EstimateSession::~EstimateSession() = default;

void EstimateSession::wire(const std::array<calc::CellGrid*, calc::SectionCount>& sections,
                           calc::ITariffScriptRunner& scripts, UserPrompt& prompt, EstimateSettings settings,
                           const QString& dataFolder, calc::TariffTextReadings* readings)
{
    // Without shared readings the session creates its own, before the wizard that uses them.
    if (!readings) {
        m_ownReadings = std::make_unique<calc::TariffTextReadings>();
        readings = m_ownReadings.get();
    }
    EstimateModel::Services services;
    services.sections = sections;
    services.evaluator = &m_evaluator;
    services.scripts = &scripts;
    services.prompt = &prompt;
    services.readings = readings;
    // The evaluator is a session member, and the data file factory keeps profiles and scenarios in
    // dataFolder.
    m_wizard = std::make_unique<CallWizard>(services, std::move(settings), dataFolder,
                                            storage::DatafileRecordFile::factory());
}

} // namespace tarvex::wizard
