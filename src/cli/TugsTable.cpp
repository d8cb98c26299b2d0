/*
 * Turns a TAB-separated tugs table into a text grid, title row first. The row limit is checked on
 * the raw bytes, CRLF endings become LF and one trailing empty line is dropped. The first line
 * must equal the column titles joined by TABs, and every later line must hold exactly that many
 * whole-number cells. The first failure sets `error` and returns nothing.
 */
#include "TugsTable.h"

#include "calc/TugTotals.h"
#include "common/InputFile.h"
#include "common/InputLimits.h"

#include <algorithm>

namespace tarvex::cli {
namespace {

const QStringList& columnTitles()
{
    return calc::tugsColumnTitles();
}

// Only digits are allowed, so there is no sign, space or decimal point. At most 9 digits are
// taken: "999999999" passes and "1000000000" is refused.
bool isWholeNumber(const QString& cell)
{
    if (cell.isEmpty() || cell.size() > 9)
        return false;
    return std::all_of(cell.cbegin(), cell.cend(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

} // namespace

std::optional<calc::TextGrid> TugsTable::read(const QByteArray& bytes, QString& error)
{
    // Counted before the table is split into rows: the title row and at most the grid's rows.
    if (InputFile::hasMoreLinesThan(bytes, InputLimits::GridRows)) {
        // The limit counts the title row, so the message gives one fewer row.
        error = QStringLiteral("more than %1 rows").arg(InputLimits::GridRows - 1);
        return std::nullopt;
    }
    QString text = QString::fromUtf8(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // Only one trailing empty line is dropped, so text ending in "\n\n" fails on the blank line.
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

} // namespace tarvex::cli
