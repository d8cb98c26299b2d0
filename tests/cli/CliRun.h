#pragma once

#include "CommandRegistry.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <gtest/gtest.h>

namespace tarvex::test {

// What one run of the command-line tool printed and returned.
struct CliRun
{
    int code = -1;
    QString out;
    QString err;
};

// Runs the command-line tool in this process with `arguments` (the subcommand first).
inline CliRun runCli(const QStringList& arguments)
{
    CliRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    cli::CliContext context{out, err};
    run.code = cli::runCli(arguments, context);
    out.flush();
    err.flush();
    return run;
}

// Writes `bytes` to `path`, replacing the file.
inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
}

} // namespace tarvex::test
