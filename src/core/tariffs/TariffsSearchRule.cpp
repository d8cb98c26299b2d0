/*
 * Decides whether one cell matches a search rule and builds the cell's text with the matches
 * replaced. Both rely on nextOccurrence, which folds ASCII case when needed and checks word
 * bounds, so matches and replaced accept the same occurrences.
 */
#include "TariffsSearchRule.h"

namespace tarvex::tariffs {
namespace {

// Only the letters A to Z are folded, so a text keeps its length and positions map back to the cell.
QString foldAsciiCase(const QString& text)
{
    QString folded = text;
    for (QChar& c : folded) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return folded;
}

// Letters (of any alphabet) and digits make words; every other character bounds them.
bool isWordSeparator(QChar c)
{
    return !c.isLetter() && !c.isDigit();
}

} // namespace

bool TariffsSearchRule::searchesColumn(int column) const
{
    if (allColumns)
        return true;
    // Column 0 is searched only through allColumns, and an index outside 1 to ColumnCount - 1
    // gives false instead of reading past the array.
    return column >= 1 && column < ColumnCount && columns.at(static_cast<size_t>(column));
}

qsizetype TariffsSearchRule::nextOccurrence(const QString& cell, qsizetype from) const
{
    const QString text = caseSensitive ? cell : foldAsciiCase(cell);
    const QString wanted = caseSensitive ? findText : foldAsciiCase(findText);
    // A rejected candidate is retried one character further on: for whole words, "GT" in "GTX GT"
    // fails at 0 (X follows) and is accepted at 4.
    for (qsizetype at = text.indexOf(wanted, from); at >= 0; at = text.indexOf(wanted, at + 1)) {
        if (!wholeWords)
            return at;
        const qsizetype end = at + wanted.size();
        const bool startsWord =
            at == 0 || isWordSeparator(text.at(at - 1)) || isWordSeparator(wanted.front());
        const bool endsWord =
            end == text.size() || isWordSeparator(text.at(end)) || isWordSeparator(wanted.back());
        if (startsWord && endsWord)
            return at;
    }
    return -1;
}

bool TariffsSearchRule::matches(const QString& cell) const
{
    // An empty find text would occur in every cell, so it is taken to match only empty cells.
    if (findText.isEmpty())
        return cell.isEmpty();
    return nextOccurrence(cell, 0) >= 0;
}

QString TariffsSearchRule::replaced(const QString& cell, const QString& replacement) const
{
    if (findText.isEmpty())
        return cell;
    QString result;
    qsizetype copied = 0;
    for (qsizetype at = nextOccurrence(cell, 0); at >= 0; at = nextOccurrence(cell, copied)) {
        result += QStringView(cell).mid(copied, at - copied);
        result += replacement;
        // Resuming after the occurrence keeps occurrences from overlapping: "aa" in "aaa" gives
        // the replacement followed by "a". Folding keeps lengths, so findText's size spans the
        // occurrence.
        copied = at + findText.size();
    }
    result += QStringView(cell).mid(copied);
    return result;
}

} // namespace tarvex::tariffs
