/*
 * Runs the "tariffs" subcommands: import, export and check are handled here, and find, diff and
 * impact are passed to their own command classes. Each action builds its own QCommandLineParser
 * over the arguments, with the action's name standing in as the program name, and returns
 * ExitUsage for a bad command line. Import builds a fresh book from a TSV and, optionally, a
 * folder of scripts. It saves that book in a scratch folder and only then writes the bytes over
 * the target atomically. Export and check open the file through TariffsFileCopy, so the book is
 * loaded in the file's own stored settings. The ScriptedPrompt given to each book collects its
 * messages, which are then echoed to the error stream.
 */
#include "TariffsCommand.h"

#include "CliFiles.h"
#include "CommandCall.h"
#include "TariffsDiffCommand.h"
#include "TariffsFileCopy.h"
#include "TariffsFindCommand.h"
#include "TariffsImpactCommand.h"

#include "common/AtomicFileWriter.h"
#include "common/InputFile.h"
#include "common/InputLimits.h"
#include "common/RegionalSettings.h"
#include "common/ScratchFolder.h"
#include "common/ScriptedPrompt.h"
#include "settings/SettingsModel.h"
#include "tariffs/TariffsBook.h"
#include "tariffs/TariffsBookCheck.h"
#include "tariffs/TariffsInterchange.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace tarvex::cli {
namespace {

using tariffs::TariffsBook;
using tariffs::TariffsInterchange;

// `regional` with the interchange date format and decimal point: a file written in them keeps that format.
RegionalSettings interchangeSettings(const RegionalSettings& regional)
{
    // Only the date format, the date separator and the decimal point are replaced; every other
    // field of `regional` is kept. For example, settings with ',' as the decimal point come back
    // with '.' and with the interchange's date format and separator.
    RegionalSettings settings = regional;
    settings.shortDateFormat = TariffsInterchange::dateFormat();
    settings.dateSeparator = TariffsInterchange::dateSeparator();
    settings.decimalSeparator = QLatin1Char('.');
    return settings;
}

// Each message gets its own line. CRLF is turned into a space and simplified() collapses the
// remaining runs of whitespace, lone line breaks included. For example, "Row 3\r\nbad  date"
// prints as "tarvex-cli tariffs: Row 3 bad date".
void reportMessages(const ScriptedPrompt& prompt, QTextStream& err)
{
    for (const QString& text : prompt.messageTexts())
        err << "tarvex-cli tariffs: "
            << QString(text).replace(QLatin1String("\r\n"), QLatin1String(" ")).simplified() << '\n';
}

// Shared by import, export and check, each of which returns ExitUsage on false. A parse error
// prints the parser's error text. A wrong count of positionals prints the whole help text: for
// example, "export a.trf b.trf" against `positionals` = 1.
bool parse(QCommandLineParser& parser, const QStringList& arguments, int positionals, CliContext& context)
{
    if (!parser.parse(arguments)) {
        context.err << "tarvex-cli tariffs: " << parser.errorText() << '\n';
        return false;
    }
    if (parser.positionalArguments().size() != positionals) {
        context.err << parser.helpText();
        return false;
    }
    return true;
}

} // namespace

int TariffsCommand::run(const QStringList& arguments, CliContext& context)
{
    // value(1) is empty when no action was given, so a bare "tariffs" matches nothing and falls
    // through to the usage text.
    const QString action = arguments.value(1);
    // QCommandLineParser takes the first argument as the program's name.
    const QStringList rest = QStringList{QStringLiteral("tarvex-cli tariffs ") + action} + arguments.mid(2);
    // Asking for help overrides every action: the usage then goes to stdout with ExitOk. An
    // unknown action sends the same usage to stderr with ExitUsage.
    const bool help = asksForHelp(arguments);
    if (action == QLatin1String("import") && !help)
        return runImport(rest, context);
    if (action == QLatin1String("export") && !help)
        return runExport(rest, context);
    if (action == QLatin1String("find") && !help)
        return TariffsFindCommand().run(rest, context);
    if (action == QLatin1String("check") && !help)
        return runCheck(rest, context);
    if (action == QLatin1String("diff") && !help)
        return TariffsDiffCommand().run(rest, context);
    if (action == QLatin1String("impact") && !help)
        return TariffsImpactCommand().run(rest, context);
    (help ? context.out : context.err)
        << "Usage: tarvex-cli tariffs import TSV [--scripts DIR] --out FILE.trf\n"
           "       tarvex-cli tariffs export FILE.trf [--format tsv|json] [--out FILE]\n"
           "       tarvex-cli tariffs check FILE.trf [--currency NAME] [--json]\n"
           "       tarvex-cli tariffs find FILE.trf TEXT [--case] [--whole] [--section K]\n"
           "                  [--columns N,N,...] [--json] [--replace TEXT (--out FILE.trf | --in-place)]\n"
           "       tarvex-cli tariffs diff OLD.trf NEW.trf [--json]\n"
           "       tarvex-cli tariffs impact OLD.trf NEW.trf (--calls FILE|DIR... | --history [filters])\n"
           "                  [--jobs N] [--threshold PERCENT] [--json | --format txt|csv|html] [--out "
           "FILE]\n";
    return help ? ExitOk : ExitUsage;
}

int TariffsCommand::runImport(const QStringList& arguments, CliContext& context)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("TSV"), QStringLiteral("the tariffs as TSV"));
    const QCommandLineOption scripts(QStringLiteral("scripts"), QStringLiteral("folder of .spt scripts"),
                                     QStringLiteral("DIR"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("tariffs file to write"),
                                 QStringLiteral("FILE.trf"));
    const QCommandLineOption operation(QStringLiteral("operation"), QStringLiteral("subject operation"),
                                       QStringLiteral("TEXT"), QStringLiteral("calling the port"));
    const QCommandLineOption subject(QStringLiteral("subject"), QStringLiteral("subject name"),
                                     QStringLiteral("TEXT"), QStringLiteral("Constantza"));
    parser.addOptions({scripts, out, operation, subject});
    // A parse failure and a missing --out both end in ExitUsage. The --out message is added only
    // when --out is absent, so a bad line without --out prints both messages.
    if (!parse(parser, arguments, 1, context) || !parser.isSet(out)) {
        if (!parser.isSet(out))
            context.err << "tarvex-cli tariffs import: --out FILE.trf is required\n";
        return ExitUsage;
    }
    const QString source = parser.positionalArguments().first();
    const QString target = parser.value(out);
    // Refused before any work: an output that is one of the inputs, or one the user may not write.
    QStringList inputs{source};
    // Only the folder's plain files matching *.spt are added, so an --out naming one of those
    // scripts is refused the same way as one naming the TSV.
    if (parser.isSet(scripts)) {
        const QDir folder(parser.value(scripts));
        for (const QString& name : folder.entryList({QStringLiteral("*.spt")}, QDir::Files))
            inputs << folder.filePath(name);
    }
    const CommandCall command(QStringLiteral("tarvex-cli tariffs import"), {}, context);
    // A non-empty text from outputProblem is the reason the target is refused, and nothing is read
    // before this check.
    if (const QString problem = CommandCall::outputProblem(target, inputs); !problem.isEmpty())
        return command.refuse(problem);
    QString error;
    // The TSV is read whole, bounded by InputLimits::TableBytes. When nothing is returned, `error`
    // holds the reason.
    const auto tsv =
        InputFile::read(source, InputLimits::TableBytes, QStringLiteral("a tariffs table"), &error);
    if (!tsv)
        return command.refuse(error);
    ScriptedPrompt prompt;
    TariffsBook book(prompt);
    // The scripts are imported only after the TSV has imported without error. Whichever step fails
    // first, its error is reported with the TSV's path in front.
    error = TariffsInterchange::importTsv(book, *tsv);
    if (error.isEmpty() && parser.isSet(scripts))
        error = TariffsInterchange::importScripts(book, parser.value(scripts));
    if (!error.isEmpty())
        return command.refuse(source + QStringLiteral(": ") + error);
    // Without the options, these take the defaults declared above: "calling the port" and
    // "Constantza".
    book.setSubjectOperation(parser.value(operation));
    book.setSubjectName(parser.value(subject));

    // A fresh file, built aside: nothing of a former file at the target is kept, and the target changes
    // only when the new file replaces it whole.
    QTemporaryDir scratch(ScratchFolder::pattern());
    // The path is formed even if the scratch folder could not be made. The check below then stops
    // before SaveTariffsFile is called, thanks to the short-circuit.
    const QString fresh = scratch.filePath(QStringLiteral("import.trf"));
    // The interchange settings make the new file store dates in the interchange's format and '.'
    // as the decimal point, whatever the machine's settings are.
    book.setRegional(interchangeSettings(context.regional));
    book.setCurrentTariffsPath(fresh);
    book.setForceSave(true);
    if (!scratch.isValid() || !book.SaveTariffsFile()) {
        reportMessages(prompt, context.err);
        return command.runFailed(QStringLiteral("cannot build the new file in ") + scratch.path());
    }
    // The saved file is read back within DatafileBytes and its bytes are written to the target.
    // The scratch folder and the fresh file are removed when `scratch` goes out of scope at
    // return.
    const auto bytes =
        InputFile::read(fresh, InputLimits::DatafileBytes, QStringLiteral("a tariffs file"), &error);
    if (!bytes || !AtomicFileWriter::write(target, *bytes, &error))
        return command.runFailed(error);
    return ExitOk;
}

int TariffsCommand::runExport(const QStringList& arguments, CliContext& context)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE.trf"), QStringLiteral("the tariffs file"));
    // The default is tsv. The value is compared lower-cased, so "JSON" is accepted, but an unknown
    // format is reported as it was typed.
    const QCommandLineOption format(QStringLiteral("format"), QStringLiteral("tsv or json"),
                                    QStringLiteral("FORMAT"), QStringLiteral("tsv"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("file to write instead of stdout"),
                                 QStringLiteral("FILE"));
    parser.addOptions({format, out});
    if (!parse(parser, arguments, 1, context))
        return ExitUsage;
    const CommandCall command(QStringLiteral("tarvex-cli tariffs export"), {}, context);
    const QString source = parser.positionalArguments().first();
    const QString kind = parser.value(format).toLower();
    if (kind != QLatin1String("tsv") && kind != QLatin1String("json"))
        return command.refuse(QStringLiteral("unknown format ") + parser.value(format));
    // The source is checked before the output path, so a missing source is reported even when
    // --out is also wrong.
    if (!QFileInfo(source).isFile())
        return command.refuse(QStringLiteral("no file ") + source);
    if (parser.isSet(out)) {
        // Without --out the export goes to stdout, so the output is only checked against the
        // source when --out is given.
        if (const QString problem = CommandCall::outputProblem(parser.value(out), {source});
            !problem.isEmpty())
            return command.refuse(problem);
    }
    ScriptedPrompt prompt;
    TariffsBook book(prompt);
    TariffsFileCopy file;
    QString error;
    // With no problems recorded, the plain error is the refusal. A damaged file instead gets the
    // list of what its checks found, also with ExitUsage.
    if (!file.load(source, context.regional, book, &error)) {
        if (file.problems().isEmpty())
            return command.refuse(error);
        CliFiles::reportDamage(context.err, command.prefix(), source, QStringLiteral("tariffs file"),
                               file.problems());
        return ExitUsage;
    }
    // Dates are exported in the format and separator the file was saved with, not in the machine's
    // settings.
    const RegionalSettings& stored = file.stored();
    const QByteArray text =
        kind == QLatin1String("json")
            ? TariffsInterchange::exportJson(book, stored.shortDateFormat, stored.dateSeparator)
            : TariffsInterchange::exportTsv(book, stored.shortDateFormat, stored.dateSeparator);
    reportMessages(prompt, context.err);

    if (parser.isSet(out)) {
        if (!AtomicFileWriter::write(parser.value(out), text, &error))
            return command.runFailed(error);
    } else {
        // Flushing first keeps anything already buffered ahead of the export. Flushing after puts
        // the whole text out before the exit code is returned.
        context.out.flush();
        context.out << QString::fromUtf8(text);
        context.out.flush();
    }
    // The text has been written either way. Any message the book raised while exporting still
    // makes the exit ExitRunFailed.
    return prompt.log().empty() ? ExitOk : ExitRunFailed;
}

int TariffsCommand::runCheck(const QStringList& arguments, CliContext& context)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE.trf"), QStringLiteral("the tariffs file"));
    const QCommandLineOption currency(
        QStringLiteral("currency"),
        QStringLiteral("currency name of the charge bases (default: the settings')"), QStringLiteral("NAME"));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("print JSON"));
    parser.addOptions({currency, json});
    if (!parse(parser, arguments, 1, context))
        return ExitUsage;
    const QString source = parser.positionalArguments().first();
    ScriptedPrompt prompt;
    TariffsBook book(prompt);
    TariffsFileCopy file;
    QString error;
    // A file that loads but makes the book raise any message counts as unreadable too, which gives
    // exit 2 rather than a list of findings.
    if (!file.load(source, context.regional, book, &error) || !prompt.log().empty()) {
        reportMessages(prompt, context.err);
        context.err << "tarvex-cli tariffs check: "
                    << (error.isEmpty() ? QStringLiteral("cannot read ") + source : error) << '\n';
        return ExitUsage;
    }
    const RegionalSettings* stored = &file.stored();
    QString currencyName = parser.value(currency);
    // Without --currency, the name comes from the saved settings, loaded here.
    if (!parser.isSet(currency)) {
        settings::SettingsModel settings;
        settings.load();
        currencyName = settings.text(settings::keys::CurrencyName);
    }
    // The findings are checked against the date format the file was stored in.
    const auto findings = tariffs::TariffsBookCheck::check(
        book, currencyName, DateFormat(stored->shortDateFormat, stored->dateSeparator));
    // JSON is a single compact line holding the file name and the list of problems. Plain text
    // gives one comma-separated line per finding.
    if (parser.isSet(json)) {
        QJsonArray problems;
        for (const auto& f : findings) {
            problems.append(QJsonObject{{QStringLiteral("section"), f.section},
                                        {QStringLiteral("row"), f.row},
                                        {QStringLiteral("code"), f.code},
                                        {QStringLiteral("field"), f.field},
                                        {QStringLiteral("message"), f.message}});
        }
        const QJsonObject report{{QStringLiteral("file"), source}, {QStringLiteral("problems"), problems}};
        context.out << QString::fromUtf8(QJsonDocument(report).toJson(QJsonDocument::Compact)) << '\n';
    } else {
        for (const auto& f : findings)
            context.out << f.section << ", row " << f.row << ", " << f.code << ", " << f.field << ": "
                        << f.message << '\n';
    }
    // Exit 0 means no findings and 1 means at least one; an unreadable file has already returned 2
    // above.
    return findings.isEmpty() ? ExitOk : ExitRunFailed;
}

} // namespace tarvex::cli
