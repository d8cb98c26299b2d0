#include "ScenariosCommand.h"

#include "storage/DatafileRecordFile.h"
#include "calc/TextGrid.h"
#include "storage/TugsScenarios.h"
#include "common/AtomicFileWriter.h"
#include "common/InputFile.h"
#include "common/InputLimits.h"
#include "common/OutputPath.h"
#include "common/ScratchFolder.h"

#include <QCommandLineParser>
#include <QTemporaryDir>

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
    // Counted before the table is split into rows: the title row and at most the grid's rows.
    if (InputFile::hasMoreLinesThan(bytes, InputLimits::GridRows)) {
        error = QStringLiteral("more than %1 rows").arg(InputLimits::GridRows - 1);
        return std::nullopt;
    }
    QString text = QString::fromUtf8(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty() || lines.first() != columnTitles().join(QLatin1Char('\t'))) {
        error = QStringLiteral("the first line must be the titles Hours, Minutes, HP and Lines");
        return std::nullopt;
    }
    if (lines.size() < 2) {
        error = QStringLiteral("no tug rows");
        return std::nullopt;
    }
    QList<QStringList> rows{columnTitles()};
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // TABs counted before the line is split, so a line of many cells is refused as it stands.
        const bool fourCells = lines.at(i).count(QLatin1Char('\t')) == columnTitles().size() - 1;
        const QStringList cells = fourCells ? lines.at(i).split(QLatin1Char('\t')) : QStringList();
        const bool wellFormed = fourCells && std::all_of(cells.cbegin(), cells.cend(), isWholeNumber);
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
    const QString target = parser.value(out);
    // Refused before any work: an output that is the input, or one the user may not write.
    QString error;
    const QString overwritten = OutputPath::inputNamedBy(target, {source});
    if (!overwritten.isEmpty() || !AtomicFileWriter::checkWritable(target, &error)) {
        context.err << "tarvex-cli scenarios import: "
                    << (overwritten.isEmpty() ? error : OutputPath::refusal(overwritten)) << '\n';
        return ExitUsage;
    }
    const auto tsv = InputFile::read(source, InputLimits::TableBytes, QStringLiteral("a tugs table"), &error);
    if (!tsv) {
        context.err << "tarvex-cli scenarios import: " << error << '\n';
        return ExitUsage;
    }
    const std::optional<calc::TextGrid> grid = readTugsTable(*tsv, error);
    if (!grid) {
        context.err << "tarvex-cli scenarios import: " << source << ": " << error << '\n';
        return ExitUsage;
    }

    // A fresh file, built aside: no record of a former file at the target is kept, and the target changes
    // only when the new file replaces it whole.
    QTemporaryDir scratch(ScratchFolder::pattern());
    const QString fresh = scratch.filePath(QStringLiteral("import.tdt"));
    calc::DatafileRecordFile file;
    if (!scratch.isValid() || !calc::TugsScenarios::writeScenarioFile(file, fresh, *grid)) {
        context.err << "tarvex-cli scenarios import: cannot build the new file in " << scratch.path() << '\n';
        return ExitRunFailed;
    }
    const auto bytes =
        InputFile::read(fresh, InputLimits::DatafileBytes, QStringLiteral("a tugs scenario"), &error);
    if (!bytes || !AtomicFileWriter::write(target, *bytes, &error)) {
        context.err << "tarvex-cli scenarios import: " << error << '\n';
        return ExitRunFailed;
    }
    return ExitOk;
}

} // namespace tarvex::cli
