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

    static LineDiff compare(const QStringList& left, const QStringList& right);
};

} // namespace tarvex::gui
