/*
 * Computes a line-by-line difference of two texts as a list of removed and added lines. between
 * splits both texts, sets aside the equal head and tail, and compares the middle with a
 * longest-common-subsequence table. It then walks the table from the start to emit changes in
 * order. Removals are numbered from 1 in the old text, additions in the new.
 */
#include "LineDifference.h"

#include <algorithm>

namespace tarvex::tariffs {

QStringList LineDifference::splitLines(const QString& text)
{
    if (text.isEmpty())
        return {};
    QString unified = text;
    unified.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = unified.split(QLatin1Char('\n'));
    // A final line break gives no extra empty line: "a\nb\n" gives two lines, and "\n" gives one
    // empty line.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString LineDifference::kindName(LineChange::Kind kind)
{
    return kind == LineChange::Kind::Removed ? QStringLiteral("removed") : QStringLiteral("added");
}

std::vector<LineChange> LineDifference::between(const QString& oldText, const QString& newText)
{
    const QStringList a = splitLines(oldText);
    const QStringList b = splitLines(newText);
    // The equal head and tail are set aside; only the middle is compared line against line.
    qsizetype head = 0;
    while (head < a.size() && head < b.size() && a.at(head) == b.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           a.at(a.size() - 1 - tail) == b.at(b.size() - 1 - tail))
        ++tail;
    const qsizetype n = a.size() - head - tail;
    const qsizetype m = b.size() - head - tail;

    std::vector<LineChange> changes;
    const auto removed = [&](qsizetype i) {
        changes.push_back({LineChange::Kind::Removed, int(head + i + 1), a.at(head + i)});
    };
    const auto added = [&](qsizetype j) {
        changes.push_back({LineChange::Kind::Added, int(head + j + 1), b.at(head + j)});
    };
    // If the table would be too large, or one side's middle is empty, all of the old middle is
    // reported as removed and all of the new as added.
    if (n * m > MaxCells || n == 0 || m == 0) {
        for (qsizetype i = 0; i < n; ++i)
            removed(i);
        for (qsizetype j = 0; j < m; ++j)
            added(j);
        return changes;
    }
    // common[i][j]: the longest common subsequence of the middle's old lines from i and new lines from j.
    const auto width = static_cast<std::size_t>(m + 1);
    // The extra row and column stay zero and serve as the base for the last line of each side.
    std::vector<int> common(static_cast<std::size_t>(n + 1) * width, 0);
    const auto at = [&](qsizetype i, qsizetype j) -> int& {
        return common[static_cast<std::size_t>(i) * width + static_cast<std::size_t>(j)];
    };
    for (qsizetype i = n - 1; i >= 0; --i) {
        for (qsizetype j = m - 1; j >= 0; --j)
            at(i, j) = a.at(head + i) == b.at(head + j) ? at(i + 1, j + 1) + 1
                                                        : std::max(at(i + 1, j), at(i, j + 1));
    }
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && a.at(head + i) == b.at(head + j)) {
            ++i;
            ++j;
        } else if (i < n && (j == m || at(i + 1, j) >= at(i, j + 1))) {
            removed(i++);
        } else {
            added(j++);
        }
    }
    return changes;
}

} // namespace tarvex::tariffs
