#include "TariffsCommand.h"

#include "common/RegionalSettings.h"
#include "common/ScriptedPrompt.h"
#include "settings/SettingsModel.h"
#include "tariffs/TariffsBook.h"
#include "tariffs/TariffsBookCheck.h"
#include "tariffs/TariffsInterchange.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTemporaryDir>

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

// Loads a copy of the tariffs file `source` into `book`, so that nothing (a date conversion, a missing
// record) touches the original, under the file's own date format, so that the load converts nothing.
// Returns the regional settings the file was written under; nothing when no copy could be made.
std::optional<RegionalSettings> loadCopy(const QString& source, TariffsBook& book, const QTemporaryDir& work)
{
    const QString copy = work.filePath(QStringLiteral("copy.trf"));
    if (!work.isValid() || !QFileInfo(source).isFile() || !QFile::copy(source, copy))
        return std::nullopt;
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    RegionalSettings stored = RegionalSettings::current();
    {
        TXSGDatafile file;
        file.setFileName(copy);
        stored.shortDateFormat = file.ReadString(QStringLiteral("DateFmt"), QStringLiteral("ShortDateFormat"),
                                                 stored.shortDateFormat);
        const QString separator = file.ReadString(QStringLiteral("DateSep"), QStringLiteral("DateSeparator"),
                                                  QString(stored.dateSeparator));
        stored.dateSeparator = separator.isEmpty() ? stored.dateSeparator : separator.at(0);
        file.Close();
    }
    const ScopedRegionalSettings asStored(stored);
    book.setCurrentTariffsPath(copy);
    book.LoadTariffsFile();
    return stored;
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
    if (action == QLatin1String("check"))
        return runCheck(rest, context);
    context.err << "Usage: tarvex-cli tariffs import TSV [--scripts DIR] --out FILE.trf\n"
                   "       tarvex-cli tariffs export FILE.trf [--format tsv|json] [--out FILE]\n"
                   "       tarvex-cli tariffs check FILE.trf [--currency NAME] [--json]\n";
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
    QTemporaryDir work;
    const auto stored = loadCopy(source, book, work);
    if (!stored) {
        context.err << "tarvex-cli tariffs export: cannot read " << source << '\n';
        return ExitUsage;
    }
    const QByteArray text =
        kind == QLatin1String("json")
            ? TariffsInterchange::exportJson(book, stored->shortDateFormat, stored->dateSeparator)
            : TariffsInterchange::exportTsv(book, stored->shortDateFormat, stored->dateSeparator);
    reportMessages(prompt, context.err);

    if (parser.isSet(out)) {
        QSaveFile file(parser.value(out));
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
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
    QTemporaryDir work;
    const auto stored = loadCopy(source, book, work);
    if (!stored || !prompt.log().empty()) {
        reportMessages(prompt, context.err);
        context.err << "tarvex-cli tariffs check: cannot read " << source << '\n';
        return ExitUsage;
    }
    QString currencyName = parser.value(currency);
    if (!parser.isSet(currency)) {
        settings::SettingsModel settings;
        settings.load();
        currencyName = settings.text(QStringLiteral("efCurrName"));
    }
    const auto findings = tariffs::TariffsBookCheck::check(
        book, currencyName, DateFormat(stored->shortDateFormat, stored->dateSeparator));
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
    return findings.isEmpty() ? ExitOk : ExitRunFailed;
}

} // namespace tarvex::cli
