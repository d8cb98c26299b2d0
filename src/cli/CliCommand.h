#pragma once

#include "CliContext.h"

#include <QStringList>

namespace tarvex::cli {

// One subcommand of tarvex-cli ("datafile", "eval", ...).
class CliCommand
{
public:
    virtual ~CliCommand() = default;
    virtual QString name() const = 0;
    // One line for the command overview.
    virtual QString summary() const = 0;
    // `arguments` starts with the command's name, as QCommandLineParser expects its program name.
    virtual int run(const QStringList& arguments, CliContext& context) = 0;
};

// Whether the user asked for a command's usage: "--help" anywhere among its arguments (`arguments` starts
// with the command's name). The usage then goes to standard output and the command succeeds.
inline bool asksForHelp(const QStringList& arguments)
{
    return arguments.indexOf(QLatin1String("--help"), 1) > 0;
}

} // namespace tarvex::cli
