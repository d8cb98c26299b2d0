/*
 * Runs find, replace and filter over every section grid of a TariffsBook and keeps one search
 * position between calls. start resets the state and empties the mark column. step then moves the
 * cursor cell by cell through advance, lets bounds decide what happens at either end of the
 * sections, and in replace mode passes each match to replaceAt. filter instead marks the matching
 * rows and filters the grids on that mark. end runs on the caller's request or on the search's own
 * not-found, finish or cancel, and clears filters and marks before emitting ended.
 */
#include "TariffsSearch.h"

#include "TariffSections.h"

#include "TariffsBook.h"
#include "common/UserPrompt.h"
#include "datafile/TXStringGrid.h"

#include <algorithm>

namespace tarvex::tariffs {
namespace {

// The section where a backward search starts and where a backward wrap goes; sections run from 0
// to SectionCount - 1.
constexpr int kLastSection = TariffsBook::SectionCount - 1;
const QString kFoundMark = QStringLiteral("F");

int markColumn(const TXStringGrid& grid)
{
    // A grid without the mark column's title falls back to column 0, so the mark writes never
    // receive -1.
    const int column = grid.FindColumnByTitle(columnTitle(column::Mark));
    return column >= 0 ? column : 0;
}

// The column shown at visual position `position`.
int columnAt(const TXStringGrid& grid, int position)
{
    // Maps a visual position to a column index through the grid's column order; a position with no
    // entry there stands for itself, so position 4 gives column 4.
    return grid.ColumnOrder().value(position, position);
}

bool matchesAt(const TXStringGrid& grid, const TariffsSearchRule& rule, int column, int row)
{
    return rule.searchesColumn(column) && rule.matches(grid.Cells(column, row));
}

} // namespace

TariffsSearch::TariffsSearch(TariffsBook& book, UserPrompt& prompt, QObject* parent)
    : QObject(parent), m_book(book), m_prompt(prompt)
{}

TariffsSearch::~TariffsSearch() = default;

QString TariffsSearch::wrapForwardQuestion()
{
    return QStringLiteral("   No (more) matches found down to the\r\n             tariffs sections end.\r\n"
                          "Search again from the sections beginning ?");
}

QString TariffsSearch::wrapBackwardQuestion()
{
    return QStringLiteral(" No (more) matches found up to the\r\n     tariffs sections beginning.\r\n"
                          "Search again from the sections end ?");
}

QString TariffsSearch::notFoundMessage(const QString& findText)
{
    return QStringLiteral(" Cannot find the text '") + findText +
           QStringLiteral("'\r\nFind operation cancelled !");
}

QString TariffsSearch::filterNotFoundMessage(const QString& findText)
{
    return QStringLiteral("Cannot find the text '") + findText +
           QStringLiteral("'\r\nFind operation cancelled !");
}

QString TariffsSearch::replaceFinishedMessage()
{
    return QStringLiteral("  No (more) matches found.\r\nReplace operation finished !");
}

QString TariffsSearch::replaceQuestion(const QString& before, const QString& after)
{
    return QStringLiteral("  Do you wish to replace:\r\n") + before + QStringLiteral("\r\n  with:\r\n") +
           after;
}

void TariffsSearch::emptyMarks()
{
    // Every section is cleared, searched or not, so no "F" from an earlier filter survives into a
    // new search.
    for (int tag = 0; tag < TariffsBook::SectionCount; ++tag) {
        TXStringGrid& grid = m_book.sectionGrid(tag);
        const int mark = markColumn(grid);
        for (int r = grid.FixedRows(); r < grid.RowCount(); ++r)
            grid.setCells(mark, r, QString());
    }
}

void TariffsSearch::start()
{
    m_active = true;
    m_foundOnce = false;
    m_replaceAll = false;
    // The replace count is reset here and not in end, so it can still be read after the search has
    // ended.
    m_replaced = 0;
    m_cursor = TariffsCell{};
    m_lastMatch = TariffsCell{};
    emptyMarks();
}

void TariffsSearch::end()
{
    for (int tag = 0; tag < TariffsBook::SectionCount; ++tag) {
        TXStringGrid& grid = m_book.sectionGrid(tag);
        // Every section loses its filters and is re-sorted, including those the options did not
        // search.
        grid.RemoveAllFilters();
        TariffsBook::sortByCode(grid);
    }
    emptyMarks();
    m_active = false;
    m_foundOnce = false;
    m_replaceAll = false;
    m_cursor = TariffsCell{};
    Q_EMIT sectionShown(0);
    Q_EMIT ended();
}

bool TariffsSearch::advance(const TXStringGrid& grid, int direction)
{
    // Positions here are visual columns. Moving right past the last column goes to position 0 of
    // the next row, and moving left past 0 goes to the last column of the row above. With 10
    // columns, going forwards from (row 3, position 9) gives (row 4, position 0); if row 4 equals
    // RowCount, the result is false and step goes on to the next section. The cell entered first
    // is tested too, not skipped.
    const int lastColumn = grid.ColCount() - 1;
    TariffsCell& at = m_cursor;
    if (at.row < 0) {
        // Entering the section: at its first data row, or its last row going backwards; the column stays.
        at.row = direction < 0 ? grid.RowCount() - 1 : grid.FixedRows();
        // Clamped because the column carried over from another section, or step's backward start
        // at ColumnCount - 1, may lie beyond this grid's last column.
        at.column = std::clamp(at.column, 0, lastColumn);
    } else if (at.row >= grid.RowCount() && direction < 0) {
        // Rows were deleted under the position: go on from the section's last cell.
        at.row = grid.RowCount() - 1;
        at.column = lastColumn;
    } else {
        at.column += direction;
        if (at.column < 0) {
            at.column = lastColumn;
            --at.row;
        } else if (at.column > lastColumn) {
            at.column = 0;
            ++at.row;
        }
    }
    return at.row >= grid.FixedRows() && at.row < grid.RowCount();
}

TariffsSearch::Bounds TariffsSearch::bounds(int direction)
{
    // Called when the position has run past either end of the sections; Stop ends the current
    // step, and Wrap lets step continue in the section set here.
    const bool replacing = m_options.mode == TariffsSearchOptions::Mode::Replace;
    if (replacing && (!m_options.promptOnReplace || m_replaceAll)) {
        // Finished without a word; a later step goes on from the last cell found.
        m_cursor = m_foundOnce ? m_lastMatch : TariffsCell{};
        return Bounds::Stop;
    }
    if (replacing) {
        end();
        m_prompt.inform(MessageKind::Information, replaceFinishedMessage());
        return Bounds::Stop;
    }
    // Find mode offers to wrap only after at least one match; with none, the search ends with the
    // not-found message.
    if (m_foundOnce) {
        const DialogButton answer =
            m_prompt.confirm(direction > 0 ? wrapForwardQuestion() : wrapBackwardQuestion(),
                             DialogButton::Yes | DialogButton::No, DialogButton::Yes);
        if (answer == DialogButton::Yes) {
            // Row -1 makes advance enter that section at its first or last data row, keeping the
            // column (clamped).
            m_cursor.section = direction > 0 ? 0 : kLastSection;
            m_cursor.row = -1;
            return Bounds::Wrap;
        }
        // Declining puts the position back on the last match, so a later step resumes from there
        // rather than from beyond the end.
        m_cursor = m_lastMatch;
        return Bounds::Stop;
    }
    const QString findText = m_options.rule.findText;
    end();
    m_prompt.confirm(notFoundMessage(findText), DialogButton::Cancel, DialogButton::Cancel,
                     MessageKind::Information);
    return Bounds::Stop;
}

void TariffsSearch::step(int direction)
{
    if (!m_active)
        return;
    direction = direction < 0 ? -1 : 1;
    if (m_cursor.section < 0) {
        // No position yet: forwards from the first cell of the sections, backwards from the last one.
        m_cursor = direction > 0 ? TariffsCell{0, -1, 0}
                                 : TariffsCell{kLastSection, -1, TariffsSearchRule::ColumnCount - 1};
        Q_EMIT sectionShown(m_cursor.section);
    }
    // Each pass handles an end of the sections, moves to a neighbouring section, or tests one
    // cell. Replace mode keeps looping after a match until bounds returns Stop or a replace is
    // cancelled.
    for (;;) {
        if (m_cursor.section < 0 || m_cursor.section > kLastSection) {
            if (bounds(direction) == Bounds::Stop)
                return;
            continue;
        }
        TXStringGrid& grid = m_book.sectionGrid(m_cursor.section);
        // An unsearched section, or a position that advance moved out of the data rows, sends the
        // search to the next section in the step's direction, entered afresh with row -1.
        if (!m_options.searchesSection(m_cursor.section) || !advance(grid, direction)) {
            m_cursor.section += direction;
            m_cursor.row = -1;
            continue;
        }
        const int column = columnAt(grid, m_cursor.column);
        if (!matchesAt(grid, m_options.rule, column, m_cursor.row))
            continue;
        m_lastMatch = m_cursor;
        m_foundOnce = true;
        Q_EMIT cellFound(m_cursor.section, m_cursor.row, column);
        // Find mode stops at each match. Replace mode goes on from the cell after the one
        // replaced, so text inserted by a replacement is not searched again in that pass.
        if (m_options.mode == TariffsSearchOptions::Mode::Find || !replaceAt(grid, m_cursor.row, column))
            return;
    }
}

bool TariffsSearch::replaceAt(TXStringGrid& grid, int row, int column)
{
    const QString before = grid.Cells(column, row);
    const QString after = m_options.rule.replaced(before, m_options.replaceText);
    // A replacement that leaves the text unchanged is passed over without a question and is not
    // counted.
    if (after == before)
        return true;
    if (m_options.promptOnReplace && !m_replaceAll) {
        const DialogButton answer =
            m_prompt.confirm(replaceQuestion(before, after),
                             DialogButton::Yes | DialogButton::No | DialogButton::Cancel | DialogButton::All,
                             DialogButton::Yes);
        if (answer == DialogButton::No)
            return true;
        // All replaces this cell as well and suppresses every later question. Any answer other
        // than Yes, No or All ends the search, and step returns on false.
        if (answer == DialogButton::All)
            m_replaceAll = true;
        else if (answer != DialogButton::Yes) {
            end();
            return false;
        }
    }
    // The user's edit: the tariffs are modified, and a script tariff's script follows its code.
    grid.EditCell(column, row, after);
    ++m_replaced;
    return true;
}

void TariffsSearch::filter()
{
    if (!m_active)
        return;
    bool shown = false;
    int firstShown = -1;
    for (int tag = 0; tag < TariffsBook::SectionCount; ++tag) {
        if (!m_options.searchesSection(tag))
            continue;
        TXStringGrid& grid = m_book.sectionGrid(tag);
        const int mark = markColumn(grid);
        // Columns are tested by index; the first matching cell marks the row and the break moves
        // on, so each row is marked once at most.
        for (int r = grid.FixedRows(); r < grid.RowCount(); ++r) {
            for (int c = 0; c < grid.ColCount(); ++c) {
                if (!matchesAt(grid, m_options.rule, c, r))
                    continue;
                grid.setCells(mark, r, kFoundMark);
                if (!shown)
                    Q_EMIT sectionShown(tag);
                shown = true;
                break;
            }
        }
        grid.AddFilter(mark, kFoundMark);
        if (firstShown < 0 && !grid.IsGridEmpty())
            firstShown = tag;
    }
    // No searched section remained non-empty after filtering, so the search ends before the
    // not-found message is shown.
    if (firstShown < 0) {
        const QString findText = m_options.rule.findText;
        end();
        m_prompt.confirm(filterNotFoundMessage(findText), DialogButton::Cancel, DialogButton::Cancel,
                         MessageKind::Information);
        return;
    }
    Q_EMIT sectionShown(firstShown);
}

QList<TariffsMatch> TariffsSearch::allMatches(const TariffsBook& book, const TariffsSearchOptions& options)
{
    // Reads the book only and leaves the search state untouched; columns are visited in visual
    // order through columnAt, as step does.
    QList<TariffsMatch> found;
    for (int tag = 0; tag < TariffsBook::SectionCount; ++tag) {
        if (!options.searchesSection(tag))
            continue;
        const TXStringGrid& grid = book.sectionGrid(tag);
        const int code = grid.FindColumnByTitle(columnTitle(column::Code));
        for (int r = grid.FixedRows(); r < grid.RowCount(); ++r) {
            for (int position = 0; position < grid.ColCount(); ++position) {
                const int c = columnAt(grid, position);
                if (matchesAt(grid, options.rule, c, r))
                    found.append(TariffsMatch{TariffsCell{tag, r, c}, grid.Cells(code, r), grid.Cells(c, r)});
            }
        }
    }
    return found;
}

} // namespace tarvex::tariffs
