#pragma once

#include <QString>

#include <array>

namespace tarvex::tariffs {

// Which cells of a section grid a search looks at, and what counts as a match in one cell.
//
// Columns are given by their defined index (0 the mark column "A", 1 "Code" .. 9 "Remark"), whatever
// order the user dragged them into. The mark column has no box of its own: it is searched only with
// `allColumns`.
//
// A cell matches when the find text occurs in it, or when both are empty; letter case counts only with
// `caseSensitive` (otherwise the letters A to Z compare alike). With `wholeWords` an occurrence counts only
// when a word boundary lies before and after it: the cell's start or end, or any character that is not a
// letter or a digit ("0.012*GT", "RND(GT/1000)", "(MARPOL waste)"); a find text that itself starts or ends
// with such a character brings its own boundary.
struct TariffsSearchRule
{
    static constexpr int ColumnCount = 10;

    QString findText;
    bool caseSensitive = false;
    bool wholeWords = false;
    bool allColumns = true;
    // With `allColumns` off: the columns searched, by defined index; index 0 is never set.
    std::array<bool, ColumnCount> columns{};

    bool searchesColumn(int column) const;
    bool matches(const QString& cell) const;
    // The cell with every occurrence that `matches` would accept replaced by `replacement`: occurrences
    // that differ only in letter case count unless `caseSensitive`, and with `wholeWords` only whole-word
    // occurrences are replaced. An empty find text changes nothing.
    QString replaced(const QString& cell, const QString& replacement) const;

private:
    // The next occurrence at or after `from` that the rule accepts, or -1.
    qsizetype nextOccurrence(const QString& cell, qsizetype from) const;
};

} // namespace tarvex::tariffs
