/*
 * Dispatches the script command to three actions. run executes a tariff script file in a
 * TariffScriptHost, with answers, tug values and host variables taken from the options. template
 * prints a new script skeleton, and reference prints or writes the script reference page. Each
 * action builds its own QCommandLineParser and reports bad arguments through a CommandCall
 * refusal. run prints the host's output lines and result text, as text or compact JSON, and exits
 * with ExitRunFailed when the script fails.
 */
#include "ScriptCommand.h"

#include "CommandCall.h"
#include "TugsTable.h"

#include "common/AtomicFileWriter.h"
#include "common/InputFile.h"
#include "common/InputLimits.h"
#include "common/ScriptedPrompt.h"
#include "script/ScriptNumbers.h"
#include "tariffscripts/ScriptFile.h"
#include "tariffscripts/ScriptReference.h"
#include "tariffscripts/ScriptTemplate.h"
#include "tariffscripts/TariffScriptHost.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tarvex::cli {

namespace {

std::optional<QString> readFile(const QString& path, qint64 limit, const QString& what, QString* error)
{
    // Returns the bytes decoded as UTF-8, or nullopt with error set by InputFile::read.
    const auto bytes = InputFile::read(path, limit, what, error);
    if (!bytes)
        return std::nullopt;
    return QString::fromUtf8(*bytes);
}

// Splits answers into lines after turning CRLF into LF. One trailing empty line from a final
// newline is dropped, so "a\nb\n" gives two answers, "a\n\nb" keeps its empty middle answer, and
// an empty text gives none.
QStringList textLines(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = t.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The tug rows of a tugs grid, its title row left out.
QList<QStringList> tugRows(const calc::TextGrid& grid)
{
    return grid.rows().mid(1);
}

} // namespace

int ScriptCommand::run(const QStringList& arguments, CliContext& context)
{
    const QString action = arguments.value(1);
    const bool help = asksForHelp(arguments);
    // When asksForHelp is true, every action falls through to the usage on standard output.
    // Otherwise each action gets the arguments from the action on, with the action standing as its
    // parser's program name.
    if (action == QLatin1String("run") && !help)
        return runScript(arguments.mid(1), context);
    if (action == QLatin1String("template") && !help)
        return printTemplate(arguments.mid(1), context);
    if (action == QLatin1String("reference") && !help)
        return writeReference(arguments.mid(1), context);
    (help ? context.out : context.err)
        << "Usage: tarvex-cli script run FILE.spt [--var NAME=VALUE]... [--tugs TUGS.tsv] "
           "[--answers FILE] [--json]\n"
           "       tarvex-cli script template [--tugs] [--code CODE]\n"
           "       tarvex-cli script reference [--out FILE.html]\n";
    return help ? ExitOk : ExitUsage;
}

int ScriptCommand::runScript(const QStringList& arguments, CliContext& context)
{
    QCommandLineParser parser;
    const QCommandLineOption varOption(QStringLiteral("var"), QStringLiteral("A host variable's value."),
                                       QStringLiteral("NAME=VALUE"));
    const QCommandLineOption tugsOption(QStringLiteral("tugs"), QStringLiteral("Tugs of the movement (TSV)."),
                                        QStringLiteral("TUGS.tsv"));
    const QCommandLineOption answersOption(QStringLiteral("answers"), QStringLiteral("Answers, one a line."),
                                           QStringLiteral("FILE"));
    const QCommandLineOption jsonOption(QStringLiteral("json"), QStringLiteral("Print JSON."));
    parser.addOptions({varOption, tugsOption, answersOption, jsonOption});
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The script file (.spt)."));
    const CommandCall command(QStringLiteral("tarvex-cli script run"), {}, context);
    // Exactly one positional, the script file, is required; a parse error's own text is preferred
    // over the generic message.
    if (!parser.parse(arguments) || parser.positionalArguments().size() != 1)
        return command.refuse(parser.errorText().isEmpty() ? QStringLiteral("one script file expected")
                                                           : parser.errorText());
    QString error;
    const auto source = tariffscripts::ScriptFile::read(parser.positionalArguments().first(), &error);
    if (!source)
        return command.refuse(error);
    QStringList answers;
    if (parser.isSet(answersOption)) {
        const auto text = readFile(parser.value(answersOption), InputLimits::DescriptionBytes,
                                   QStringLiteral("answers"), &error);
        if (!text)
            return command.refuse(error);
        // Without --answers, the prompt gets an empty list of answers.
        answers = textLines(*text);
    }
    ScriptedPrompt prompt(answers);
    tariffscripts::TariffScriptHost host(&prompt);
    host.setRegional(context.regional);
    QString text = *source;
    if (parser.isSet(tugsOption)) {
        const auto bytes = InputFile::read(parser.value(tugsOption), InputLimits::TableBytes,
                                           QStringLiteral("a tugs table"), &error);
        // A failed read leaves grid empty with the error from InputFile. A bad table's error is
        // prefixed with its path, while a read error is not.
        const auto grid = bytes ? TugsTable::read(*bytes, error) : std::nullopt;
        if (!grid)
            return command.refuse(bytes ? parser.value(tugsOption) + QStringLiteral(": ") + error : error);
        // The tug summary sets the five tug variables on the host, and its text is inserted into
        // the script text before the script runs.
        const auto summary = tariffscripts::ScriptTemplate::summarizeTugs(tugRows(*grid));
        host.setVariable(QStringLiteral("tugs"), summary.tugs);
        host.setVariable(QStringLiteral("tthrs"), summary.hours);
        host.setVariable(QStringLiteral("ttmns"), summary.minutes);
        host.setVariable(QStringLiteral("ttls"), summary.lines);
        host.setVariable(QStringLiteral("tthp"), summary.horsePower);
        text = tariffscripts::ScriptTemplate::insertTugValues(text, summary.text);
    }
    // The --var values are set after the tug values, so a --var naming a tug variable overrides
    // it.
    for (const QString& assignment : parser.values(varOption)) {
        const qsizetype eq = assignment.indexOf(QLatin1Char('='));
        // The name before '=' must be non-empty (eq > 0) and the value must parse as a number;
        // setVariable returning false also refuses. "=5" and "NAME=abc" are refused with the list
        // of known names.
        const auto value = eq > 0 ? script::ScriptNumbers::parseFloat(assignment.mid(eq + 1)) : std::nullopt;
        if (!value || !host.setVariable(assignment.left(eq).trimmed(), *value))
            return command.refuse(
                QStringLiteral("bad --var ") + assignment + QStringLiteral(" (known: ") +
                tariffscripts::TariffScriptHost::variableNames().join(QStringLiteral(", ")) +
                QLatin1Char(')'));
    }
    // RunScript gets the text with the tug values inserted, not the file as read.
    const bool ok = host.RunScript(&text);
    // JSON output is one compact object with ok, the output lines and the result text. Text output
    // prints each output line, then the result.
    if (parser.isSet(jsonOption)) {
        QJsonObject result;
        result.insert(QStringLiteral("ok"), ok);
        result.insert(QStringLiteral("output"), QJsonArray::fromStringList(host.output()));
        result.insert(QStringLiteral("result"), host.resultText());
        context.out << QJsonDocument(result).toJson(QJsonDocument::Compact) << '\n';
    } else {
        for (const QString& line : host.output())
            context.out << line << '\n';
        context.out << host.resultText() << '\n';
    }
    // The output is printed even when the script fails; only the exit code tells the cases apart.
    return ok ? ExitOk : ExitRunFailed;
}

int ScriptCommand::printTemplate(const QStringList& arguments, CliContext& context)
{
    QCommandLineParser parser;
    const QCommandLineOption tugsOption(QStringLiteral("tugs"), QStringLiteral("A tugs and mooring tariff."));
    const QCommandLineOption codeOption(QStringLiteral("code"), QStringLiteral("The tariff code."),
                                        QStringLiteral("CODE"));
    parser.addOptions({tugsOption, codeOption});
    if (!parser.parse(arguments) || !parser.positionalArguments().isEmpty())
        return CommandCall(QStringLiteral("tarvex-cli script template"), {}, context)
            .refuse(parser.errorText().isEmpty() ? QStringLiteral("unexpected argument")
                                                 : parser.errorText());
    // Without --code, the template is named ScriptTest.
    const QString code = parser.isSet(codeOption) ? parser.value(codeOption) : QStringLiteral("ScriptTest");
    QString text = tariffscripts::ScriptTemplate::newScript(code, QString(), parser.isSet(tugsOption));
    // The template is split on CRLF, and each line is printed with a plain newline.
    for (const QString& line : text.split(QStringLiteral("\r\n")))
        context.out << line << '\n';
    return ExitOk;
}

int ScriptCommand::writeReference(const QStringList& arguments, CliContext& context)
{
    QCommandLineParser parser;
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("The page to write."),
                                       QStringLiteral("FILE.html"));
    parser.addOption(outOption);
    const CommandCall command(QStringLiteral("tarvex-cli script reference"), {}, context);
    if (!parser.parse(arguments) || !parser.positionalArguments().isEmpty())
        return command.refuse(parser.errorText().isEmpty() ? QStringLiteral("unexpected argument")
                                                           : parser.errorText());
    const QByteArray page = tariffscripts::ScriptReference::html();
    // Without --out, the page goes to standard output; with it, the page is written through
    // AtomicFileWriter, and a write error exits with ExitRunFailed.
    if (!parser.isSet(outOption)) {
        context.out << QString::fromUtf8(page);
        return ExitOk;
    }
    QString error;
    if (!AtomicFileWriter::write(parser.value(outOption), page, &error))
        return command.runFailed(error);
    return ExitOk;
}

} // namespace tarvex::cli
