/*
 * Builds the list of subcommands and runs the one the first argument names. runCli handles the
 * program-wide cases itself (no arguments, --help or -h, --version) before it looks up a command.
 * Anything else goes to the first command whose name equals the first argument. If no name
 * matches, the call ends as an unknown command, with the overview on standard error.
 */
#include "CommandRegistry.h"

#include "CompareCommand.h"
#include "DatafileCommand.h"
#include "EstimateCommand.h"
#include "EvalCommand.h"
#include "HistoryCommand.h"
#include "PrincipalsCommand.h"
#include "ScenariosCommand.h"
#include "ScriptCommand.h"
#include "TariffsCommand.h"

namespace tarvex::cli {

// The order here is the order of the overview and of the lookup in runCli, where the first
// matching name wins.
std::vector<std::unique_ptr<CliCommand>> makeCommands()
{
    std::vector<std::unique_ptr<CliCommand>> commands;
    // Each subcommand adds itself here.
    commands.push_back(std::make_unique<EvalCommand>());
    commands.push_back(std::make_unique<DatafileCommand>());
    commands.push_back(std::make_unique<TariffsCommand>());
    commands.push_back(std::make_unique<ScriptCommand>());
    commands.push_back(std::make_unique<EstimateCommand>());
    commands.push_back(std::make_unique<ScenariosCommand>());
    commands.push_back(std::make_unique<HistoryCommand>());
    commands.push_back(std::make_unique<PrincipalsCommand>());
    commands.push_back(std::make_unique<CompareCommand>());
    return commands;
}

namespace {

void printOverview(const std::vector<std::unique_ptr<CliCommand>>& commands, QTextStream& stream)
{
    stream << "Usage: tarvex-cli COMMAND [OPTIONS]\n\nCommands:\n";
    // Names are padded to 12 columns, so "compare" gets five spaces; a longer name is not cut and
    // pushes its summary to the right.
    for (const auto& command : commands)
        stream << "  " << command->name().leftJustified(12) << command->summary() << '\n';
}

} // namespace

int runCli(const QStringList& arguments, CliContext& context)
{
    const auto commands = makeCommands();
    if (arguments.isEmpty() || arguments.first() == QLatin1String("--help") ||
        arguments.first() == QLatin1String("-h")) {
        // With no arguments the overview is a usage error and goes to standard error; when asked
        // for, it goes to standard output.
        printOverview(commands, arguments.isEmpty() ? context.err : context.out);
        return arguments.isEmpty() ? ExitUsage : ExitOk;
    }
    if (arguments.first() == QLatin1String("--version")) {
        context.out << "tarvex-cli " << TARVEX_VERSION << '\n';
        return ExitOk;
    }
    for (const auto& command : commands) {
        // The whole list goes on, command name first; a QCommandLineParser skips that first
        // element as the program name.
        if (command->name() == arguments.first())
            return command->run(arguments, context);
    }
    context.err << "tarvex-cli: unknown command '" << arguments.first() << "'\n";
    printOverview(commands, context.err);
    return ExitUsage;
}

} // namespace tarvex::cli
