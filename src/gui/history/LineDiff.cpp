#include "LineDiff.h"

namespace tarvex::gui {

LineDiff LineDiff::compare(const QStringList& left, const QStringList& right)
{
    const auto n = std::size_t(left.size());
    const auto m = std::size_t(right.size());
    // common[i][j]: the longest common subsequence of left[i..] and right[j..].
    std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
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
    return diff;
}

} // namespace tarvex::gui
