#pragma once

#include "common/RegionalSettings.h"

#include <QTextStream>

namespace tarvex::cli {

// Exit codes of every command.
enum ExitCode : int {
    ExitOk = 0,
    ExitRunFailed = 1, // the run the user asked for failed (a script with errors, ...)
    ExitUsage = 2,     // usage or input error
};

// The streams a command writes to (tests hand in string streams) and the regional settings its tariffs are
// read and its estimates made in.
struct CliContext
{
    QTextStream& out;
    QTextStream& err;
    RegionalSettings regional = RegionalSettings::machine();
};

} // namespace tarvex::cli
