/*
 * Compares two lists of lines by a longest common subsequence and lays them out as side-by-side
 * rows. compare fills a table of common lengths and walks it from the start, marking matched lines
 * and emitting rows. pairChanges then regroups each run of unmatched rows so that left and right
 * lines face each other. comparable is applied to the lines beforehand to leave out
 * second-currency amounts.
 */
#include "LineDiff.h"

#include <QRegularExpression>

#include <algorithm>

namespace tarvex::gui {

namespace {

// Within each run of rows between two equal lines, the lines of the left and of the right side by side, so
// that a changed line faces the line it changed into.
std::vector<LineDiff::Row> pairChanges(const std::vector<LineDiff::Row>& rows)
{
    // For example, the rows {0,-1}, {1,-1}, {-1,0}, {2,1} become {0,0}, {1,-1}, {2,1}: the two
    // left lines face the one right line, and the shorter side is padded with -1.
    std::vector<LineDiff::Row> paired;
    std::vector<int> lefts;
    std::vector<int> rights;
    const auto flush = [&] {
        for (std::size_t k = 0; k < std::max(lefts.size(), rights.size()); ++k)
            paired.push_back({k < lefts.size() ? lefts[k] : -1, k < rights.size() ? rights[k] : -1});
        lefts.clear();
        rights.clear();
    };
    for (const LineDiff::Row& row : rows) {
        if (row.left >= 0 && row.right >= 0) {
            flush();
            paired.push_back(row);
        } else if (row.left >= 0) {
            lefts.push_back(row.left);
        } else {
            rights.push_back(row.right);
        }
    }
    flush();
    return paired;
}

} // namespace

QStringList LineDiff::comparable(const QStringList& lines, const QString& secondCode)
{
    if (secondCode.isEmpty())
        return lines;
    // Matches a space, an opening parenthesis, an amount with two decimals after a point or comma,
    // the escaped currency code and a closing parenthesis, e.g. " (112.35 USD)" for the code USD.
    const QRegularExpression amount(QStringLiteral(" \\(-?\\d+[.,]\\d{2} ") +
                                    QRegularExpression::escape(secondCode) + QStringLiteral("\\)"));
    QStringList out;
    out.reserve(lines.size());
    for (const QString& line : lines)
        out.append(QString(line).remove(amount));
    return out;
}

LineDiff LineDiff::compare(const QStringList& left, const QStringList& right)
{
    const auto n = std::size_t(left.size());
    const auto m = std::size_t(right.size());
    // common[i][j]: the longest common subsequence of left[i..] and right[j..].
    std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
    // Filled from the last lines backwards; the extra row n and column m stay 0 for the empty
    // tails. The table holds (n+1) times (m+1) entries.
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = m; j-- > 0;) {
            common[i][j] = left.at(qsizetype(i)) == right.at(qsizetype(j))
                               ? common[i + 1][j + 1] + 1
                               : std::max(common[i + 1][j], common[i][j + 1]);
        }
    }
    LineDiff diff{std::vector<bool>(n, true), std::vector<bool>(m, true), {}};
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < n || j < m) {
        // Equal lines are matched at once, and their changed flags are cleared.
        if (i < n && j < m && left.at(qsizetype(i)) == right.at(qsizetype(j))) {
            diff.rows.push_back({int(i), int(j)});
            diff.leftChanged[i++] = false;
            diff.rightChanged[j++] = false;
        } else if (j == m || (i < n && common[i + 1][j] >= common[i][j + 1])) {
            diff.rows.push_back({int(i++), -1});
        } else {
            diff.rows.push_back({-1, int(j++)});
        }
    }
    diff.rows = pairChanges(diff.rows);
    return diff;
}

} // namespace tarvex::gui
