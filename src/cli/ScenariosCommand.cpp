#include "ScenariosCommand.h"

#include "calc/DatafileRecordFile.h"
#include "calc/TextGrid.h"
#include "calc/TugsScenarios.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace tarvex::cli {
namespace {

const char* const usage = "Usage: tarvex-cli scenarios import TUGS.tsv --out FILE.tdt\n";

const QStringList& columnTitles()
{
    static const QStringList titles{QStringLiteral("Hours"), QStringLiteral("Minutes"), QStringLiteral("HP"),
                                    QStringLiteral("Lines")};
    return titles;
}

bool isWholeNumber(const QString& cell)
{
    if (cell.isEmpty() || cell.size() > 9)
        return false;
    return std::all_of(cell.cbegin(), cell.cend(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// The table as a tugs grid, title row first; an explanation in `error` when it is not a tugs table.
std::optional<calc::TextGrid> readTugsTable(const QByteArray& bytes, QString& error)
{
    QString text = QString::fromUtf8(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty() || lines.first().split(QLatin1Char('\t')) != columnTitles()) {
        error = QStringLiteral("the first line must be the titles Hours, Minutes, HP and Lines");
        return std::nullopt;
    }
    if (lines.size() < 2) {
        error = QStringLiteral("no tug rows");
        return std::nullopt;
    }
    QList<QStringList> rows{columnTitles()};
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList cells = lines.at(i).split(QLatin1Char('\t'));
        const bool wellFormed =
            cells.size() == columnTitles().size() && std::all_of(cells.cbegin(), cells.cend(), isWholeNumber);
        if (!wellFormed) {
            error = QStringLiteral("line %1: four whole numbers separated by TABs expected").arg(i + 1);
            return std::nullopt;
        }
        rows.append(cells);
    }
    return calc::TextGrid::fromRows(rows);
}

} // namespace

int ScenariosCommand::run(const QStringList& arguments, CliContext& context)
{
    if (arguments.value(1) == QLatin1String("--help")) {
        context.out << usage;
        return ExitOk;
    }
    if (arguments.value(1) != QLatin1String("import")) {
        context.err << usage;
        return ExitUsage;
    }
    QCommandLineParser parser;
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("scenario file to write"),
                                 QStringLiteral("FILE.tdt"));
    parser.addOption(out);
    // QCommandLineParser takes the first argument as the program's name.
    const QStringList rest = QStringList{QStringLiteral("tarvex-cli scenarios import")} + arguments.mid(2);
    if (!parser.parse(rest) || parser.positionalArguments().size() != 1 || !parser.isSet(out)) {
        if (!parser.errorText().isEmpty())
            context.err << "tarvex-cli scenarios: " << parser.errorText() << '\n';
        context.err << usage;
        return ExitUsage;
    }
    const QString source = parser.positionalArguments().first();
    QFile tsv(source);
    if (!tsv.open(QIODevice::ReadOnly)) {
        context.err << "tarvex-cli scenarios import: cannot read " << source << ": " << tsv.errorString()
                    << '\n';
        return ExitUsage;
    }
    QString error;
    const std::optional<calc::TextGrid> grid = readTugsTable(tsv.readAll(), error);
    if (!grid) {
        context.err << "tarvex-cli scenarios import: " << source << ": " << error << '\n';
        return ExitUsage;
    }

    // A fresh file: no record of a former file at that name is kept.
    const QString target = parser.value(out);
    if (QFileInfo::exists(target) && !QFile::remove(target)) {
        context.err << "tarvex-cli scenarios import: cannot replace " << target << '\n';
        return ExitRunFailed;
    }
    calc::DatafileRecordFile file;
    if (!calc::TugsScenarios::writeScenarioFile(file, target, *grid)) {
        context.err << "tarvex-cli scenarios import: cannot write " << target << '\n';
        return ExitRunFailed;
    }
    return ExitOk;
}

} // namespace tarvex::cli
