#pragma once

#include "CliCommand.h"

#include <memory>
#include <vector>

namespace tarvex::cli {

std::vector<std::unique_ptr<CliCommand>> makeCommands();

// Runs tarvex-cli with `arguments` (without the program's name): picks the command and runs it.
int runCli(const QStringList& arguments, CliContext& context);

} // namespace tarvex::cli
