#include "EstimateSession.h"

#include "EstimateModel.h"
#include "calc/FormulaCheckLists.h"
#include "calc/Sections.h"
#include "calc/StringGridCells.h"
#include "calc/TariffScriptRunner.h"
#include "calc/TariffTextReadings.h"
#include "calc/TextGrid.h"
#include "storage/DatafileRecordFile.h"

#include "tariffscripts/GridScriptTable.h"
#include "tariffs/TariffsBook.h"

namespace tarvex::calc {
namespace {

std::array<CellGrid*, SectionCount> cellsOf(std::array<TextGrid, SectionCount>& grids)
{
    std::array<CellGrid*, SectionCount> cells{};
    for (std::size_t s = 0; s < grids.size(); ++s)
        cells.at(s) = &grids.at(s);
    return cells;
}

} // namespace

QStringList EstimateSession::scriptFailures()
{
    QStringList problems;
    const EstimateModel& estimate = model();
    for (int slot = 0; slot < SlotCount; ++slot) {
        for (const FormulaCheckLists::Error& e : estimate.slotResult(slot).errors) {
            if (e.message != QLatin1String("Script error(s)"))
                continue;
            QString problem = QStringLiteral("tariff ") + e.code + QStringLiteral(" not applied: ") +
                              e.message.trimmed();
            TariffScriptRunner* runner = scriptRunner();
            const QString why = runner ? runner->failure(e.code, slotInfo(slot).movement) : QString();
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
                                 const QString& dataFolder, TariffTextReadings* readings)
{
    static_assert(tariffs::TariffsBook::SectionCount == SectionCount);
    std::array<CellGrid*, SectionCount> cells{};
    for (int s = 0; s < SectionCount; ++s) {
        const auto i = static_cast<std::size_t>(s);
        m_sectionCells.at(i) = std::make_unique<StringGridCells>(book.sectionGrid(s));
        cells.at(i) = m_sectionCells.at(i).get();
    }
    m_scriptTable = std::make_unique<script::GridScriptTable>(book.xsgScripts());
    m_scriptRunner = std::make_unique<TariffScriptRunner>(*m_scriptTable, &prompt);
    settings.regional = book.regional();
    m_scriptRunner->setRegional(settings.regional);
    wire(cells, *m_scriptRunner, prompt, std::move(settings), dataFolder, readings);
}

EstimateSession::EstimateSession(tariffs::TariffsBook& book, TariffScriptRunner& scripts, UserPrompt& prompt,
                                 EstimateSettings settings, const QString& dataFolder,
                                 TariffTextReadings* readings)
    : m_givenRunner(&scripts)
{
    std::array<CellGrid*, SectionCount> cells{};
    for (int s = 0; s < SectionCount; ++s) {
        const auto i = static_cast<std::size_t>(s);
        m_sectionCells.at(i) = std::make_unique<StringGridCells>(book.sectionGrid(s));
        cells.at(i) = m_sectionCells.at(i).get();
    }
    settings.regional = book.regional();
    scripts.setRegional(settings.regional);
    wire(cells, scripts, prompt, std::move(settings), dataFolder, readings);
}

EstimateSession::EstimateSession(std::array<TextGrid, SectionCount>& sections, script::ScriptGrid& scripts,
                                 UserPrompt& prompt, EstimateSettings settings, const QString& dataFolder)
{
    m_scriptRunner = std::make_unique<TariffScriptRunner>(scripts, &prompt);
    m_scriptRunner->setRegional(settings.regional);
    wire(cellsOf(sections), *m_scriptRunner, prompt, std::move(settings), dataFolder);
}

EstimateSession::EstimateSession(std::array<TextGrid, SectionCount>& sections, ITariffScriptRunner& scripts,
                                 UserPrompt& prompt, EstimateSettings settings, const QString& dataFolder)
{
    wire(cellsOf(sections), scripts, prompt, std::move(settings), dataFolder);
}

EstimateSession::~EstimateSession() = default;

void EstimateSession::wire(const std::array<CellGrid*, SectionCount>& sections, ITariffScriptRunner& scripts,
                           UserPrompt& prompt, EstimateSettings settings, const QString& dataFolder,
                           TariffTextReadings* readings)
{
    if (!readings) {
        m_ownReadings = std::make_unique<TariffTextReadings>();
        readings = m_ownReadings.get();
    }
    EstimateModel::Services services;
    services.sections = sections;
    services.evaluator = &m_evaluator;
    services.scripts = &scripts;
    services.prompt = &prompt;
    services.readings = readings;
    m_wizard = std::make_unique<CallWizard>(services, std::move(settings), dataFolder,
                                            DatafileRecordFile::factory());
}

} // namespace tarvex::calc
