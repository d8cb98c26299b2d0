#include "TariffsFindCommand.h"

#include "TariffsFileCopy.h"
#include "common/ScriptedPrompt.h"
#include "tariffs/TariffSections.h"
#include "tariffs/TariffsBook.h"
#include "tariffs/TariffsSearch.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace tarvex::cli {
namespace {

using tariffs::kTariffSections;
using tariffs::TariffsBook;
using tariffs::TariffsMatch;
using tariffs::TariffsSearch;
using tariffs::TariffsSearchOptions;

const QString kPrefix = QStringLiteral("tarvex-cli tariffs find: ");

// "--section": a Tag from 0 to 8 or a page caption (letter case ignored); the dialog's item (Tag + 1).
std::optional<int> sectionItem(const QString& text)
{
    bool isNumber = false;
    const int tag = text.toInt(&isNumber);
    if (isNumber)
        return tag >= 0 && tag < TariffsBook::SectionCount ? std::optional<int>(tag + 1) : std::nullopt;
    for (const auto& section : kTariffSections) {
        if (text.compare(section.caption, Qt::CaseInsensitive) == 0)
            return section.tag + 1;
    }
    return std::nullopt;
}

// "--columns": the column boxes by their number, 1 ("Code") to 9 ("Remark").
bool chooseColumns(const QString& text, tariffs::TariffsSearchRule& rule)
{
    rule.allColumns = false;
    for (const QString& item : text.split(QLatin1Char(','))) {
        bool isNumber = false;
        const int column = item.trimmed().toInt(&isNumber);
        if (!isNumber || column < 1 || column >= tariffs::TariffsSearchRule::ColumnCount)
            return false;
        rule.columns.at(static_cast<size_t>(column)) = true;
    }
    return true;
}

QString titleOf(int column)
{
    return column >= 0 && column < static_cast<int>(tariffs::kTariffColumnTitles.size())
               ? QString(tariffs::kTariffColumnTitles.at(static_cast<size_t>(column)))
               : QString::number(column);
}

// One line per match; line breaks and TABs inside a cell become spaces (--json keeps them).
void printText(const QList<TariffsMatch>& matches, QTextStream& out)
{
    for (const TariffsMatch& match : matches) {
        QString text = match.text;
        text.replace(QLatin1String("\r\n"), QLatin1String(" "));
        text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        text.replace(QLatin1Char('\t'), QLatin1Char(' '));
        out << kTariffSections.at(static_cast<size_t>(match.cell.section)).caption << '\t' << match.cell.row
            << '\t' << match.code << '\t' << titleOf(match.cell.column) << '\t' << text << '\n';
    }
}

void printJson(const QList<TariffsMatch>& matches, std::optional<int> replaced, QTextStream& out)
{
    QJsonArray list;
    for (const TariffsMatch& match : matches) {
        list.append(
            QJsonObject{{QStringLiteral("section"),
                         QString(kTariffSections.at(static_cast<size_t>(match.cell.section)).caption)},
                        {QStringLiteral("tag"), match.cell.section},
                        {QStringLiteral("row"), match.cell.row},
                        {QStringLiteral("code"), match.code},
                        {QStringLiteral("column"), titleOf(match.cell.column)},
                        {QStringLiteral("text"), match.text}});
    }
    QJsonObject root{{QStringLiteral("matches"), list}};
    if (replaced)
        root.insert(QStringLiteral("replaced"), *replaced);
    out << QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
}

} // namespace

int TariffsFindCommand::run(const QStringList& arguments, CliContext& context)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE.trf"), QStringLiteral("the tariffs file"));
    parser.addPositionalArgument(QStringLiteral("TEXT"), QStringLiteral("the text to find"));
    const QCommandLineOption caseOption(QStringLiteral("case"), QStringLiteral("letter case counts"));
    const QCommandLineOption whole(QStringLiteral("whole"), QStringLiteral("whole words only"));
    const QCommandLineOption section(QStringLiteral("section"),
                                     QStringLiteral("only the section K (Tag 0 to 8, or its caption)"),
                                     QStringLiteral("K"));
    const QCommandLineOption columns(QStringLiteral("columns"),
                                     QStringLiteral("only these columns (1 Code .. 9 Remark)"),
                                     QStringLiteral("N,N,..."));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("print JSON"));
    const QCommandLineOption replace(QStringLiteral("replace"),
                                     QStringLiteral("replace every match with TEXT"), QStringLiteral("TEXT"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("tariffs file to write"),
                                 QStringLiteral("FILE.trf"));
    const QCommandLineOption inPlace(QStringLiteral("in-place"), QStringLiteral("write over FILE.trf"));
    parser.addOptions({caseOption, whole, section, columns, json, replace, out, inPlace});
    if (!parser.parse(arguments)) {
        context.err << kPrefix << parser.errorText() << '\n';
        return ExitUsage;
    }
    if (parser.positionalArguments().size() != 2) {
        context.err << parser.helpText();
        return ExitUsage;
    }
    const QString source = parser.positionalArguments().at(0);

    TariffsSearchOptions options;
    options.rule.findText = parser.positionalArguments().at(1);
    options.rule.caseSensitive = parser.isSet(caseOption);
    options.rule.wholeWords = parser.isSet(whole);
    if (parser.isSet(section)) {
        const auto item = sectionItem(parser.value(section));
        if (!item) {
            context.err << kPrefix << "unknown section " << parser.value(section) << '\n';
            return ExitUsage;
        }
        options.where = *item;
    }
    if (parser.isSet(columns) && !chooseColumns(parser.value(columns), options.rule)) {
        context.err << kPrefix << "--columns takes column numbers from 1 to 9\n";
        return ExitUsage;
    }

    const bool replacing = parser.isSet(replace);
    QString target;
    if (replacing) {
        if (parser.isSet(out) == parser.isSet(inPlace)) {
            context.err << kPrefix << "--replace needs either --out FILE.trf or --in-place\n";
            return ExitUsage;
        }
        target = parser.isSet(inPlace) ? source : parser.value(out);
        if (!parser.isSet(inPlace) &&
            QFileInfo(target).absoluteFilePath() == QFileInfo(source).absoluteFilePath()) {
            context.err << kPrefix << "will not write over the file it reads (use --in-place)\n";
            return ExitUsage;
        }
        options.mode = TariffsSearchOptions::Mode::Replace;
        options.replaceText = parser.value(replace);
        options.promptOnReplace = false;
    } else if (parser.isSet(out) || parser.isSet(inPlace)) {
        context.err << kPrefix << "--out and --in-place go with --replace\n";
        return ExitUsage;
    }

    ScriptedPrompt prompt;
    TariffsBook book(prompt);
    TariffsFileCopy file;
    QString error;
    if (!file.load(source, book, &error)) {
        context.err << kPrefix << error << '\n';
        return ExitUsage;
    }
    if (!prompt.log().empty()) {
        // A damaged file is not searched, and never rewritten.
        for (const QString& text : prompt.messageTexts())
            context.err << kPrefix
                        << QString(text).replace(QLatin1String("\r\n"), QLatin1String(" ")).simplified()
                        << '\n';
        return ExitUsage;
    }

    const QList<TariffsMatch> matches = TariffsSearch::allMatches(book, options);
    std::optional<int> replaced;
    if (replacing) {
        // As "All at once" replaces from the tariffs window: one forward pass, no question.
        TariffsSearch search(book, prompt);
        search.setOptions(options);
        search.start();
        search.step(+1);
        replaced = search.replacedCount();
        search.end();
        const bool unchanged = *replaced == 0 && parser.isSet(inPlace);
        if (!unchanged && !file.saveTo(book, target, &error)) {
            context.err << kPrefix << error << '\n';
            return ExitRunFailed;
        }
    }

    if (parser.isSet(json))
        printJson(matches, replaced, context.out);
    else
        printText(matches, context.out);
    if (replaced)
        context.err << kPrefix << "replaced " << *replaced << (*replaced == 1 ? " cell\n" : " cells\n");
    return matches.isEmpty() ? ExitRunFailed : ExitOk;
}

} // namespace tarvex::cli
