/*
 * Dispatches `tarvex-cli history ACTION`. The constructor builds one command per action. run hands
 * the arguments, from the action name on, to the first action whose name matches; otherwise it
 * prints the list of actions, in the order they were added.
 */
#include "HistoryCommand.h"

#include "HistoryAccuracyCommand.h"
#include "HistoryFinalCommand.h"
#include "HistoryFundsCommand.h"
#include "HistoryListCommand.h"
#include "HistoryShowCommand.h"
#include "HistoryVarianceCommand.h"

namespace tarvex::cli {

HistoryCommand::HistoryCommand()
{
    m_actions.push_back(std::make_unique<HistoryListCommand>());
    m_actions.push_back(std::make_unique<HistoryShowCommand>());
    m_actions.push_back(std::make_unique<HistoryFinalCommand>());
    m_actions.push_back(std::make_unique<HistoryVarianceCommand>());
    m_actions.push_back(std::make_unique<HistoryFundsCommand>());
    m_actions.push_back(std::make_unique<HistoryAccuracyCommand>());
}

HistoryCommand::~HistoryCommand() = default;

int HistoryCommand::run(const QStringList& arguments, CliContext& context)
{
    // value(1) is empty when no action is given, and that falls through to the usage text with
    // ExitUsage. --help prints the usage to standard output and exits 0. Any other unknown name is
    // first named on standard error.
    const QString action = arguments.value(1);
    for (const auto& command : m_actions) {
        if (command->name() == action)
            return command->run(arguments.mid(1), context);
    }
    QTextStream& stream = action == QLatin1String("--help") ? context.out : context.err;
    if (!action.isEmpty() && action != QLatin1String("--help"))
        stream << "tarvex-cli history: unknown action '" << action << "'\n";
    stream << "Usage: tarvex-cli history ACTION [OPTIONS]   (ACTION --help for its options)\n\nActions:\n";
    for (const auto& command : m_actions)
        stream << "  " << command->name().leftJustified(10) << command->summary() << '\n';
    return action == QLatin1String("--help") ? ExitOk : ExitUsage;
}

} // namespace tarvex::cli
