#pragma once

#include "TariffsSearchRule.h"

#include <QList>
#include <QObject>
#include <QString>

namespace tarvex {
class TXStringGrid;
class UserPrompt;
} // namespace tarvex

namespace tarvex::tariffs {

class TariffsBook;

// What a search looks for and what it does with what it finds (the find and replace dialog's choices).
struct TariffsSearchOptions
{
    enum class Mode { Find, Replace };

    Mode mode = Mode::Find;
    TariffsSearchRule rule;
    QString replaceText;
    // 0: every section; k >= 1: only the section whose Tag is k - 1.
    int where = 0;
    // Find mode: instead of stepping, filter every searched section down to the rows that match.
    bool filter = false;
    // Replace mode: ask before each replacement ("&Prompt on replace") or replace all at once.
    bool promptOnReplace = true;

    bool searchesSection(int tag) const { return where <= 0 || tag == where - 1; }
};

// A cell of the tariffs: section Tag, grid row, column by defined index.
struct TariffsCell
{
    int section = -1;
    int row = -1;
    int column = 0;
    friend bool operator==(const TariffsCell&, const TariffsCell&) = default;
};

// One cell found by a search.
struct TariffsMatch
{
    TariffsCell cell;
    QString code; // the row's "Code"
    QString text; // the cell's text when it was found
};

// Find and replace over the section grids of a tariffs book.
//
// A search is active from `start` (the dialog's "&OK") to `end`. While it is active, `step` walks the cells
// forwards or backwards from the search position: sections in Tag order, rows from the first data row, and
// in each row the columns in the order the user placed them. Reaching either end of the sections asks
// whether to go on from the other end (find mode), or finishes (replace mode). Questions and messages go
// through the UserPrompt. Replacing is a user's edit of the cell: it marks the tariffs modified and renames
// a script tariff's script with its code.
//
// The windows follow through the signals: `cellFound` to show the cell, `sectionShown` to show a page,
// `ended` to put their buttons back.
class TariffsSearch final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TariffsSearch)

public:
    // The book and the prompt must outlive the search.
    TariffsSearch(TariffsBook& book, UserPrompt& prompt, QObject* parent = nullptr);
    ~TariffsSearch() override;

    // The options the next step uses (the dialog stays open for the steps to read).
    void setOptions(const TariffsSearchOptions& options) { m_options = options; }
    const TariffsSearchOptions& options() const { return m_options; }

    bool isActive() const { return m_active; }
    // A cell was found since `start`.
    bool FoundOnce() const { return m_foundOnce; }
    // The search position (section -1: none yet) and the last cell found; columns by visual position.
    TariffsCell SearchCursor() const { return m_cursor; }
    TariffsCell LastMatch() const { return m_lastMatch; }
    // Cells changed by replacing since `start`.
    int replacedCount() const { return m_replaced; }

    // Starts a search: no position yet, nothing found, the mark column of every row emptied.
    void start();
    // One step forwards (+1) or backwards (-1): to the next match in find mode; in replace mode through
    // every further match, replacing as the options say.
    void step(int direction);
    // Find mode with filtering: marks the rows that match with "F" and filters each searched section to
    // them. Ends the search when no row matched.
    void filter();
    // Ends the search: filters removed, rows sorted by Code, marks emptied, no search position.
    void end();

    // Every cell the rule matches, in the order a forward search from the start finds them.
    static QList<TariffsMatch> allMatches(const TariffsBook& book, const TariffsSearchOptions& options);

    // The messages of a search, written once.
    static QString wrapForwardQuestion();
    static QString wrapBackwardQuestion();
    static QString notFoundMessage(const QString& findText);
    static QString filterNotFoundMessage(const QString& findText);
    static QString replaceFinishedMessage();
    static QString replaceQuestion(const QString& before, const QString& after);

Q_SIGNALS:
    // A cell was found (column by defined index); the window makes it current and shows its page.
    void cellFound(int section, int row, int column);
    // The search moved to a section's page.
    void sectionShown(int section);
    // The search ended (also when it ended by itself); the search position is gone.
    void ended();

private:
    enum class Bounds { Stop, Wrap };

    // Moves the position one cell within its section; false when it left the section's data rows.
    bool advance(const TXStringGrid& grid, int direction);
    Bounds bounds(int direction);
    // Replaces in a found cell as the options say; false when the user cancelled (the search ended).
    bool replaceAt(TXStringGrid& grid, int row, int column);
    void emptyMarks();

    TariffsBook& m_book;
    UserPrompt& m_prompt;
    TariffsSearchOptions m_options;
    TariffsCell m_cursor;
    TariffsCell m_lastMatch;
    bool m_active = false;
    bool m_foundOnce = false;
    bool m_replaceAll = false; // "All" was answered to the replace question
    int m_replaced = 0;
};

} // namespace tarvex::tariffs
