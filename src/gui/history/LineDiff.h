#pragma once

#include <QStringList>

#include <vector>

namespace tarvex::gui {

// Which lines of two texts have no counterpart in the other: the lines outside a longest common
// subsequence of equal lines. What the comparison of two issued proformas highlights.
struct LineDiff
{
    std::vector<bool> leftChanged;  // one per line of the left text
    std::vector<bool> rightChanged; // one per line of the right text
    // The two texts side by side: each row holds a line of the left, of the right, or an equal line of both;
    // -1 where a side has no line in that row.
    struct Row
    {
        int left = -1;
        int right = -1;
    };
    std::vector<Row> rows;

    static LineDiff compare(const QStringList& left, const QStringList& right);
    // The lines of an issued proforma as compared: every amount in its second currency (" (1234.56 USD)")
    // left out, since it follows from the amount and the rate; the rate's own line stays.
    static QStringList comparable(const QStringList& lines, const QString& secondCode);
};

} // namespace tarvex::gui
