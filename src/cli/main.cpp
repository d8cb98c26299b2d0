/*
 * Entry point of the command-line tool. It sets the program's names and version and removes stale
 * scratch copies. It then hands the arguments, without the program's path, to runCli with text
 * streams over stdout and stderr, and returns runCli's code.
 */
#include "CommandRegistry.h"
#include "common/ProgramNames.h"
#include "common/ScratchFolder.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    tarvex::ProgramNames::apply();
    QCoreApplication::setApplicationVersion(QStringLiteral(TARVEX_VERSION));
    // The scratch copies of runs that were killed.
    tarvex::ScratchFolder::removeStale();

    QTextStream out(stdout);
    QTextStream err(stderr);
    tarvex::cli::CliContext context{out, err};
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    const int code = tarvex::cli::runCli(arguments, context);
    // The text streams buffer, so both are flushed before the exit code is returned.
    out.flush();
    err.flush();
    return code;
}
