#pragma once

#include "CliContext.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarvex::cli {

// One call of a command: the parser of its options, its usage, and the messages every command prints the
// same way ("PREFIX: WHY", the usage after a usage error, "--NAME given twice", the refused outputs).
class CommandCall
{
public:
    // Whether an option may be given more than once; one given once only (every option the parser has,
    // unless added as free) is refused the second time by checkGivenOnce().
    enum class Repeat { Once, Free };

    // `prefix` starts every message ("tarvex-cli estimate"); `usage` is printed after a usage error and,
    // with the parser's list of options, for --help.
    CommandCall(QString prefix, QString usage, CliContext& context);
    virtual ~CommandCall() = default;
    CommandCall(const CommandCall&) = delete;
    CommandCall& operator=(const CommandCall&) = delete;

    QCommandLineParser& parser() { return m_parser; }
    const QCommandLineParser& parser() const { return m_parser; }
    CliContext& context() const { return m_context; }
    const QString& prefix() const { return m_prefix; }
    void setPrefix(const QString& prefix) { m_prefix = prefix; }

    // Adds an option taking a value (`valueName` set) or a switch.
    QCommandLineOption option(const QString& name, const QString& description, const QString& valueName = {},
                              Repeat repeat = Repeat::Once);
    void add(const QCommandLineOption& option, Repeat repeat = Repeat::Once);

    // The start of every call: --help anywhere prints the help on standard output (exit 0); a parse error is
    // a usage error (exit 2). Empty when the command goes on.
    std::optional<int> parse(const QStringList& arguments);
    // At least `least` and at most `most` positional arguments: the first one too many is "unexpected
    // argument X", too few is `missing`. False after printing why.
    bool checkPositionals(qsizetype least, qsizetype most, const QString& missing);
    // False, after printing "--NAME given twice", when an option that is given once only came twice.
    bool checkGivenOnce();

    // The data folder `option` names (made absolute), else the user's; nothing, after printing "no folder X"
    // (with the usage when `usage`), when it names none.
    std::optional<QString> readDataFolder(const QCommandLineOption& option, bool usage);
    // The number of estimates run at once that `option` gives (0 when not given: one a core); -1 after
    // printing why not (with the usage when `usage`).
    int readJobs(const QCommandLineOption& option, bool usage);

    // The usage and the options the parser describes.
    QString help() const;

    // "PREFIX: WHY" and the usage, on standard error: a usage error.
    int fail(const QString& why) const;
    // "PREFIX: WHY" alone: a usage error.
    int refuse(const QString& why) const;
    // "PREFIX: WHY" alone: the run failed.
    int runFailed(const QString& why) const;
    // Prints "PREFIX: LINE" for each line.
    void tell(const QStringList& lines) const;

    // Why `output` may not be written: it is one of `inputs`, or this user may not write it; empty when it
    // may. Checked before any work is done.
    static QString outputProblem(const QString& output, const QStringList& inputs);
    // `text` to the file `path` (as UTF-8), or to standard output when `path` is empty; false after
    // printing why not.
    bool deliver(const QString& path, const QString& text) const;

private:
    QString m_prefix;
    QString m_usage;
    CliContext& m_context;
    QCommandLineParser m_parser;
    QStringList m_free;
};

} // namespace tarvex::cli
