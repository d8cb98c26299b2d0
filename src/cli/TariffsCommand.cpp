#include "TariffsCommand.h"

#include "TariffsFileCopy.h"
#include "TariffsFindCommand.h"

#include "common/RegionalSettings.h"
#include "common/ScriptedPrompt.h"
#include "tariffs/TariffsBook.h"
#include "tariffs/TariffsInterchange.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tarvex::cli {
namespace {

using tariffs::TariffsBook;
using tariffs::TariffsInterchange;

// The regional settings under which a file keeps the interchange date format.
RegionalSettings interchangeSettings()
{
    RegionalSettings settings = RegionalSettings::current();
    settings.shortDateFormat = TariffsInterchange::dateFormat();
    settings.dateSeparator = TariffsInterchange::dateSeparator();
    settings.decimalSeparator = QLatin1Char('.');
    return settings;
}

void reportMessages(const ScriptedPrompt& prompt, QTextStream& err)
{
    for (const QString& text : prompt.messageTexts())
        err << "tarvex-cli tariffs: "
            << QString(text).replace(QLatin1String("\r\n"), QLatin1String(" ")).simplified() << '\n';
}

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
    const QString action = arguments.value(1);
    // QCommandLineParser takes the first argument as the program's name.
    const QStringList rest = QStringList{QStringLiteral("tarvex-cli tariffs ") + action} + arguments.mid(2);
    if (action == QLatin1String("import"))
        return runImport(rest, context);
    if (action == QLatin1String("export"))
        return runExport(rest, context);
    if (action == QLatin1String("find"))
        return TariffsFindCommand().run(rest, context);
    context.err
        << "Usage: tarvex-cli tariffs import TSV [--scripts DIR] --out FILE.trf\n"
           "       tarvex-cli tariffs export FILE.trf [--format tsv|json] [--out FILE]\n"
           "       tarvex-cli tariffs find FILE.trf TEXT [--case] [--whole] [--section K]\n"
           "                  [--columns N,N,...] [--json] [--replace TEXT (--out FILE.trf | --in-place)]\n";
    return action == QLatin1String("--help") ? ExitOk : ExitUsage;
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
    if (!parse(parser, arguments, 1, context) || !parser.isSet(out)) {
        if (!parser.isSet(out))
            context.err << "tarvex-cli tariffs import: --out FILE.trf is required\n";
        return ExitUsage;
    }
    QFile tsv(parser.positionalArguments().first());
    if (!tsv.open(QIODevice::ReadOnly)) {
        context.err << "tarvex-cli tariffs import: cannot read " << tsv.fileName() << ": "
                    << tsv.errorString() << '\n';
        return ExitUsage;
    }
    ScriptedPrompt prompt;
    TariffsBook book(prompt);
    QString error = TariffsInterchange::importTsv(book, tsv.readAll());
    if (error.isEmpty() && parser.isSet(scripts))
        error = TariffsInterchange::importScripts(book, parser.value(scripts));
    if (!error.isEmpty()) {
        context.err << "tarvex-cli tariffs import: " << tsv.fileName() << ": " << error << '\n';
        return ExitUsage;
    }
    book.setSubjectOperation(parser.value(operation));
    book.setSubjectName(parser.value(subject));

    // A fresh file: nothing of a former file at that name is kept.
    const QString target = parser.value(out);
    if (QFileInfo::exists(target) && !QFile::remove(target)) {
        context.err << "tarvex-cli tariffs import: cannot replace " << target << '\n';
        return ExitRunFailed;
    }
    const ScopedRegionalSettings interchange(interchangeSettings());
    book.setCurrentTariffsPath(target);
    book.setForceSave(true);
    if (!book.SaveTariffsFile()) {
        reportMessages(prompt, context.err);
        context.err << "tarvex-cli tariffs import: cannot write " << target << '\n';
        return ExitRunFailed;
    }
    return ExitOk;
}

int TariffsCommand::runExport(const QStringList& arguments, CliContext& context)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE.trf"), QStringLiteral("the tariffs file"));
    const QCommandLineOption format(QStringLiteral("format"), QStringLiteral("tsv or json"),
                                    QStringLiteral("FORMAT"), QStringLiteral("tsv"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("file to write instead of stdout"),
                                 QStringLiteral("FILE"));
    parser.addOptions({format, out});
    if (!parse(parser, arguments, 1, context))
        return ExitUsage;
    const QString source = parser.positionalArguments().first();
    const QString kind = parser.value(format).toLower();
    if (kind != QLatin1String("tsv") && kind != QLatin1String("json")) {
        context.err << "tarvex-cli tariffs export: unknown format " << parser.value(format) << '\n';
        return ExitUsage;
    }
    if (!QFileInfo(source).isFile()) {
        context.err << "tarvex-cli tariffs export: no file " << source << '\n';
        return ExitUsage;
    }
    if (parser.isSet(out) &&
        QFileInfo(parser.value(out)).absoluteFilePath() == QFileInfo(source).absoluteFilePath()) {
        context.err << "tarvex-cli tariffs export: will not write over the file it reads\n";
        return ExitUsage;
    }

    ScriptedPrompt prompt;
    TariffsBook book(prompt);
    TariffsFileCopy file;
    QString error;
    if (!file.load(source, book, &error)) {
        context.err << "tarvex-cli tariffs export: " << error << '\n';
        return ExitUsage;
    }
    const RegionalSettings& stored = file.stored();
    const QByteArray text =
        kind == QLatin1String("json")
            ? TariffsInterchange::exportJson(book, stored.shortDateFormat, stored.dateSeparator)
            : TariffsInterchange::exportTsv(book, stored.shortDateFormat, stored.dateSeparator);
    reportMessages(prompt, context.err);

    if (parser.isSet(out)) {
        QSaveFile written(parser.value(out));
        if (!written.open(QIODevice::WriteOnly) || written.write(text) != text.size() || !written.commit()) {
            context.err << "tarvex-cli tariffs export: cannot write " << parser.value(out) << '\n';
            return ExitRunFailed;
        }
    } else {
        context.out.flush();
        context.out << QString::fromUtf8(text);
        context.out.flush();
    }
    return prompt.log().empty() ? ExitOk : ExitRunFailed;
}

} // namespace tarvex::cli
