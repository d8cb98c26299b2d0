/*
 * Wraps a QCommandLineParser for one subcommand, along with its prefix, its usage text and the
 * context's streams. Options are added through option or add before parse is called; parse deals
 * with --help and parse errors itself, and the check and read helpers run after it. Errors go to
 * standard error as "prefix: why"; fail also prints the usage, and each of these returns the exit
 * code the command should end with. deliver sends output to standard output, or writes it to a
 * file through AtomicFileWriter.
 */
#include "CommandCall.h"

#include "CliCommand.h"

#include "common/AtomicFileWriter.h"
#include "common/DataFolder.h"
#include "common/OutputPath.h"

#include <QFileInfo>

namespace tarvex::cli {

CommandCall::CommandCall(QString prefix, QString usage, CliContext& context)
    : m_prefix(std::move(prefix)), m_usage(std::move(usage)), m_context(context)
{}

QCommandLineOption CommandCall::option(const QString& name, const QString& description,
                                       const QString& valueName, Repeat repeat)
{
    // The option is returned to the caller so the parser can be queried with it after parsing.
    const QCommandLineOption made(name, description, valueName);
    add(made, repeat);
    return made;
}

void CommandCall::add(const QCommandLineOption& option, Repeat repeat)
{
    m_parser.addOption(option);
    // Options marked Free may be given more than once; their names go into m_free, which
    // checkGivenOnce skips.
    if (repeat == Repeat::Free)
        m_free << option.names();
}

std::optional<int> CommandCall::parse(const QStringList& arguments)
{
    // --help is looked for before parsing, so help is printed even when the other arguments would
    // fail to parse.
    if (asksForHelp(arguments)) {
        m_context.out << help();
        return ExitOk;
    }
    if (!m_parser.parse(arguments))
        return fail(m_parser.errorText());
    return std::nullopt;
}

bool CommandCall::checkPositionals(qsizetype least, qsizetype most, const QString& missing)
{
    const QStringList positional = m_parser.positionalArguments();
    // Too many arguments are checked before too few, and the first extra one is named: with most 1
    // and the arguments a, b, c, the message names b.
    if (positional.size() > most) {
        fail(QStringLiteral("unexpected argument ") + positional.at(most));
        return false;
    }
    if (positional.size() < least) {
        fail(missing);
        return false;
    }
    return true;
}

bool CommandCall::checkGivenOnce()
{
    // In the order the options were given, so the first one repeated is named.
    for (const QString& name : m_parser.optionNames()) {
        if (!m_free.contains(name) && m_parser.values(name).size() > 1) {
            fail(QStringLiteral("--") + name + QStringLiteral(" given twice"));
            return false;
        }
    }
    return true;
}

std::optional<QString> CommandCall::readDataFolder(const QCommandLineOption& option, bool usage)
{
    // Without the option, the default data folder is used; a given path is made absolute and must
    // be an existing folder.
    if (!m_parser.isSet(option))
        return DataFolder::path();
    const QString folder = QFileInfo(m_parser.value(option)).absoluteFilePath();
    if (QFileInfo(folder).isDir())
        return folder;
    const QString why = QStringLiteral("no folder ") + m_parser.value(option);
    // usage picks fail, which also prints the usage, or refuse, which prints only the reason;
    // either way, nullopt tells the caller to stop.
    usage ? fail(why) : refuse(why);
    return std::nullopt;
}

int CommandCall::readJobs(const QCommandLineOption& option, bool usage)
{
    // 0 means the option was not given, and -1 means an error has already been printed. For
    // example, "0", "257" and "4x" are all rejected.
    if (!m_parser.isSet(option))
        return 0;
    bool ok = false;
    const int jobs = m_parser.value(option).toInt(&ok);
    if (ok && jobs >= 1 && jobs <= 256)
        return jobs;
    const QString why = QStringLiteral("--jobs: a whole number from 1 to 256 expected");
    usage ? fail(why) : refuse(why);
    return -1;
}

QString CommandCall::help() const
{
    QString text = m_usage;
    if (!text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    // The parser's own description of the options and arguments, without its usage line (the command's
    // usage says which options go together).
    const QString described = m_parser.helpText();
    // The first heading found wins: the text from "Options:" onward when it is present, otherwise
    // from "Arguments:"; with neither, only the usage is returned.
    for (const QLatin1String heading : {QLatin1String("\nOptions:\n"), QLatin1String("\nArguments:\n")}) {
        const qsizetype at = described.indexOf(heading);
        if (at >= 0)
            return text + described.mid(at);
    }
    return text;
}

int CommandCall::fail(const QString& why) const
{
    m_context.err << m_prefix << ": " << why << '\n' << m_usage;
    return ExitUsage;
}

int CommandCall::refuse(const QString& why) const
{
    m_context.err << m_prefix << ": " << why << '\n';
    return ExitUsage;
}

int CommandCall::runFailed(const QString& why) const
{
    m_context.err << m_prefix << ": " << why << '\n';
    return ExitRunFailed;
}

void CommandCall::tell(const QStringList& lines) const
{
    for (const QString& line : lines)
        m_context.err << m_prefix << ": " << line << '\n';
}

QString CommandCall::outputProblem(const QString& output, const QStringList& inputs)
{
    const QString overwritten = OutputPath::inputNamedBy(output, inputs);
    if (!overwritten.isEmpty())
        return OutputPath::refusal(overwritten);
    QString error;
    if (!AtomicFileWriter::checkWritable(output, &error))
        return error;
    return {};
}

bool CommandCall::deliver(const QString& path, const QString& text) const
{
    // An empty path means standard output, which is flushed at once.
    if (path.isEmpty()) {
        m_context.out << text;
        m_context.out.flush();
        return true;
    }
    QString error;
    if (AtomicFileWriter::write(path, text.toUtf8(), &error))
        return true;
    // A failed write is printed through runFailed, and false lets the caller choose how to end.
    runFailed(error);
    return false;
}

} // namespace tarvex::cli
