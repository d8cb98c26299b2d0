/*
 * Finds text in a tariffs file and, with --replace, replaces it. FindOptions declares the options
 * on the parser and turns the parsed values into TariffsSearchOptions and a target path. run()
 * loads the file through TariffsFileCopy and refuses it if the book raised any message. It then
 * lists every match and, when replacing, makes one forward pass without asking and saves through
 * saveTo. Exit 0 means at least one match, 1 means no match or a failed write, and 2 means a usage
 * error or an unreadable file.
 */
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
    // A number must be a tag below TariffsBook::SectionCount and is returned plus one: "3" gives
    // item 4, and "-1" gives nothing. Text that is not a number is compared with each section
    // caption, ignoring letter case.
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
    // Giving --columns turns off "all columns" and then sets each listed box. For example, "2, 5"
    // sets columns 2 and 5, since each item is trimmed. Column 0, anything not a number, or a
    // number not below ColumnCount makes the whole option refused.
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
    // A column outside the titles table is shown by its number.
    return column >= 0 && column < static_cast<int>(tariffs::kTariffColumnTitles.size())
               ? QString(tariffs::kTariffColumnTitles.at(static_cast<size_t>(column)))
               : QString::number(column);
}

// One line per match; line breaks and TABs inside a cell become spaces (--json keeps them).
void printText(const QList<TariffsMatch>& matches, QTextStream& out)
{
    // Each line has five TAB-separated fields: section caption, row, code, column title, text.
    // CRLF is replaced before the lone CR and LF, so it becomes a single space rather than two.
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
    // The "replaced" key appears only with --replace, even when its count is 0.
    QJsonObject root{{QStringLiteral("matches"), list}};
    if (replaced)
        root.insert(QStringLiteral("replaced"), *replaced);
    out << QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
}

// The options of a search, and what they ask for once read.
struct FindOptions
{
    explicit FindOptions(QCommandLineParser& parser)
        : caseOption(QStringLiteral("case"), QStringLiteral("letter case counts")),
          whole(QStringLiteral("whole"), QStringLiteral("whole words only")),
          section(QStringLiteral("section"),
                  QStringLiteral("only the section K (Tag 0 to 8, or its caption)"), QStringLiteral("K")),
          columns(QStringLiteral("columns"), QStringLiteral("only these columns (1 Code .. 9 Remark)"),
                  QStringLiteral("N,N,...")),
          json(QStringLiteral("json"), QStringLiteral("print JSON")),
          replace(QStringLiteral("replace"), QStringLiteral("replace every match with TEXT"),
                  QStringLiteral("TEXT")),
          out(QStringLiteral("out"), QStringLiteral("tariffs file to write"), QStringLiteral("FILE.trf")),
          inPlace(QStringLiteral("in-place"), QStringLiteral("write over FILE.trf"))
    {
        parser.addPositionalArgument(QStringLiteral("FILE.trf"), QStringLiteral("the tariffs file"));
        parser.addPositionalArgument(QStringLiteral("TEXT"), QStringLiteral("the text to find"));
        parser.addOptions({caseOption, whole, section, columns, json, replace, out, inPlace});
    }

    // Reads the search and the file a replacement is written to; the refusal, or empty.
    QString read(const QCommandLineParser& parser, const QString& source)
    {
        // TEXT is the second positional; FILE.trf is the first.
        search.rule.findText = parser.positionalArguments().at(1);
        search.rule.caseSensitive = parser.isSet(caseOption);
        search.rule.wholeWords = parser.isSet(whole);
        if (parser.isSet(section)) {
            const auto item = sectionItem(parser.value(section));
            if (!item)
                return QStringLiteral("unknown section ") + parser.value(section);
            search.where = *item;
        }
        if (parser.isSet(columns) && !chooseColumns(parser.value(columns), search.rule))
            return QStringLiteral("--columns takes column numbers from 1 to 9");
        // Without --replace, giving --out or --in-place is a refusal rather than being ignored.
        if (!parser.isSet(replace))
            return parser.isSet(out) || parser.isSet(inPlace)
                       ? QStringLiteral("--out and --in-place go with --replace")
                       : QString();
        // Exactly one of the two is required: giving both, or neither, is refused.
        if (parser.isSet(out) == parser.isSet(inPlace))
            return QStringLiteral("--replace needs either --out FILE.trf or --in-place");
        target = parser.isSet(inPlace) ? source : parser.value(out);
        // Absolute paths are compared, so "./a.trf" given as --out for "a.trf" is refused. Writing
        // over the source takes --in-place.
        if (!parser.isSet(inPlace) &&
            QFileInfo(target).absoluteFilePath() == QFileInfo(source).absoluteFilePath())
            return QStringLiteral("will not write over the file it reads (use --in-place)");
        search.mode = TariffsSearchOptions::Mode::Replace;
        search.replaceText = parser.value(replace);
        // Replacing runs without asking before each cell.
        search.promptOnReplace = false;
        return {};
    }

    const QCommandLineOption caseOption;
    const QCommandLineOption whole;
    const QCommandLineOption section;
    const QCommandLineOption columns;
    const QCommandLineOption json;
    const QCommandLineOption replace;
    const QCommandLineOption out;
    const QCommandLineOption inPlace;
    TariffsSearchOptions search;
    QString target;
};

} // namespace

int TariffsFindCommand::run(const QStringList& arguments, CliContext& context)
{
    QCommandLineParser parser;
    FindOptions find(parser);
    if (!parser.parse(arguments)) {
        context.err << kPrefix << parser.errorText() << '\n';
        return ExitUsage;
    }
    if (parser.positionalArguments().size() != 2) {
        context.err << parser.helpText();
        return ExitUsage;
    }
    const QString source = parser.positionalArguments().at(0);
    if (const QString refused = find.read(parser, source); !refused.isEmpty()) {
        context.err << kPrefix << refused << '\n';
        return ExitUsage;
    }
    const bool replacing = parser.isSet(find.replace);
    const TariffsSearchOptions& options = find.search;
    const QString& target = find.target;

    ScriptedPrompt prompt;
    TariffsBook book(prompt);
    TariffsFileCopy file;
    QString error;
    // A file that cannot be opened or loaded is a usage error (2), not a run failure.
    if (!file.load(source, context.regional, book, &error)) {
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

    // Matches are collected before any replacement, so the listing shows each cell's text as it
    // was before.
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
        // In place with nothing replaced, the source is left untouched. With --out, the target is
        // written even when nothing was replaced.
        const bool unchanged = *replaced == 0 && parser.isSet(find.inPlace);
        if (!unchanged && !file.saveTo(book, target, &error)) {
            context.err << kPrefix << error << '\n';
            return ExitRunFailed;
        }
    }

    if (parser.isSet(find.json))
        printJson(matches, replaced, context.out);
    else
        printText(matches, context.out);
    if (replaced)
        context.err << kPrefix << "replaced " << *replaced << (*replaced == 1 ? " cell\n" : " cells\n");
    // The exit code depends on whether anything matched, not on how many cells were replaced.
    return matches.isEmpty() ? ExitRunFailed : ExitOk;
}

} // namespace tarvex::cli
