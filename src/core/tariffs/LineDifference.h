#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace tarvex::tariffs {

// The lines that differ between two texts: the shortest list of lines removed from the old text and added
// in the new one (a longest common subsequence of lines), in text order. Line ends CR LF, LF and CR are one.
struct LineChange
{
    enum class Kind { Removed, Added };
    Kind kind;
    int line; // 1-based, in the old text for a removed line, in the new one for an added line
    QString text;
};

class LineDifference final
{
public:
    static std::vector<LineChange> between(const QString& oldText, const QString& newText);
    static QStringList splitLines(const QString& text);
    static QString kindName(LineChange::Kind kind);

    // Above this many cells of the comparison table, the differing middle of two texts is given as all its
    // old lines removed and all its new lines added.
    static constexpr qint64 MaxCells = 4'000'000;
};

} // namespace tarvex::tariffs
