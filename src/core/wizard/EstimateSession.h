#pragma once

#include "CallWizard.h"
#include "calc/EditExpEvaluator.h"
#include "calc/Sections.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>

namespace tarvex {
class UserPrompt;
}
namespace tarvex::calc {
class StringGridCells;
class TariffTextReadings;
class TariffScriptRunner;
class TextGrid;
} // namespace tarvex::calc

namespace tarvex::tariffscripts {
class GridScriptTable;
class ScriptGrid;
} // namespace tarvex::tariffscripts
namespace tarvex::tariffs {
class TariffsBook;
}

namespace tarvex::wizard {

// One estimate over a set of tariffs, wired in one place: the cells of the nine section grids, the formula
// evaluator, the tariff scripts and the call wizard over them, with its vessel profiles and tugs scenarios
// kept in keyed data files of `dataFolder`. The program, the command line, the tests, the fuzzers and the
// benchmarks all build their estimate here.
class EstimateSession final
{
public:
    // Over a tariffs book: its section grids and its scripts grid are read and written where they are, so a
    // change saved in the book is read by the next calculation. The book must outlive the session. The
    // estimate runs in the book's regional settings (whatever `settings` hold), and so do its scripts.
    // `readings`, when given, keeps the tariff texts read before (one matrix worker's sessions over the same
    // books share theirs); it must outlive the session. Without it the session keeps its own.
    EstimateSession(tariffs::TariffsBook& book, UserPrompt& prompt, EstimateSettings settings,
                    const QString& dataFolder, calc::TariffTextReadings* readings = nullptr);
    // Over a tariffs book whose scripts run in `scripts` (a runner over the book's scripts grid, which keeps
    // its prompt: the caller points it at this session's), kept by the caller from one session to the next.
    EstimateSession(tariffs::TariffsBook& book, calc::TariffScriptRunner& scripts, UserPrompt& prompt,
                    EstimateSettings settings, const QString& dataFolder, calc::TariffTextReadings* readings);
    // Over nine grids of cells and a scripts grid whose scripts the session runs, or a runner of the
    // caller's. The grids, the scripts and the prompt must outlive the session.
    EstimateSession(std::array<calc::TextGrid, calc::SectionCount>& sections,
                    tariffscripts::ScriptGrid& scripts, UserPrompt& prompt, EstimateSettings settings,
                    const QString& dataFolder);
    EstimateSession(std::array<calc::TextGrid, calc::SectionCount>& sections,
                    calc::ITariffScriptRunner& scripts, UserPrompt& prompt, EstimateSettings settings,
                    const QString& dataFolder);
    ~EstimateSession();
    EstimateSession(const EstimateSession&) = delete;
    EstimateSession& operator=(const EstimateSession&) = delete;

    CallWizard& wizard() { return *m_wizard; }
    EstimateModel& model() { return m_wizard->model(); }
    // The runner of the tariff scripts; null when the caller gave its own interface to them.
    calc::TariffScriptRunner* scriptRunner() { return m_scriptRunner ? m_scriptRunner.get() : m_givenRunner; }
    // The ticked tariffs whose script failed, each once with its reason ("tariff PU30 not applied: Script
    // error(s): ..."): the estimate leaves them out, so the call was not applied in full.
    QStringList scriptFailures();

private:
    void wire(const std::array<calc::CellGrid*, calc::SectionCount>& sections,
              calc::ITariffScriptRunner& scripts, UserPrompt& prompt, EstimateSettings settings,
              const QString& dataFolder, calc::TariffTextReadings* readings = nullptr);

    std::array<std::unique_ptr<calc::StringGridCells>, calc::SectionCount> m_sectionCells;
    calc::EditExpEvaluator m_evaluator;
    std::unique_ptr<calc::TariffTextReadings> m_ownReadings;
    std::unique_ptr<tariffscripts::GridScriptTable> m_scriptTable;
    std::unique_ptr<calc::TariffScriptRunner> m_scriptRunner;
    calc::TariffScriptRunner* m_givenRunner = nullptr;
    std::unique_ptr<CallWizard> m_wizard;
};

} // namespace tarvex::wizard
