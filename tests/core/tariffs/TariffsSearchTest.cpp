/*
 * Tests TariffsSearch and its match rule TariffsSearchRule on a book whose Port Access, Quay and
 * section 4 grids hold a few rows and whose script grid holds one script. The rule decides whether
 * a cell matches and how it is rewritten. The search steps cell by cell across sections in either
 * direction, asks before wrapping around, replaces with or without a question per cell, filters
 * rows and lists every match. The fixture records every cellFound signal as (section, row,
 * column), so tests compare the exact sequence of cells found, while a ScriptedPrompt supplies the
 * answers and logs the questions.
 */
#include "tariffs/TariffsSearch.h"
#include "common/ScriptedPrompt.h"
#include "tariffs/TariffSections.h"

#include "SectionGridRows.h"
#include "TestText.h"
#include "tariffs/TariffsBook.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvex;
using namespace tarvex::tariffs;

namespace {

using tarvex::testtext::s;

using Mode = TariffsSearchOptions::Mode;

// Column positions in the rows that fill() writes: mark 0, code 1, operations 3, tariff 5, charge
// base 6.
constexpr int kCode = 1, kTariff = 5, kChargeBase = 6;

using test::fill;

TariffsSearchRule rule(const char* find, bool caseSensitive = false, bool wholeWords = false)
{
    TariffsSearchRule r;
    r.findText = s(find);
    r.caseSensitive = caseSensitive;
    r.wholeWords = wholeWords;
    return r;
}

// Four sections with rows, the others empty; one script tariff.
//   Port Access  PA1  Tug assistance  gt*0.26  Euro/gt
//                PA2  Pilot           0.1      Euro/day
//   Quay         Q1   Quay dues       0.5      Euro/day/gtu
//                Q2   Berth           1.5      Euro
//   Tugs         TM1  Tugs            SCRIPT   Euro
class TariffsSearchTest : public ::testing::Test
{
protected:
    // Every section is emptied first, so sections not filled below hold no data rows.
    TariffsSearchTest()
    {
        for (int tag = 0; tag < TariffsBook::SectionCount; ++tag)
            fill(book.sectionGrid(tag), {});
        fill(book.sectionGrid(0), {{{}, s("PA1"), {}, s("Tug assistance"), {}, s("gt*0.26"), s("Euro/gt")},
                                   {{}, s("PA2"), {}, s("Pilot"), {}, s("0.1"), s("Euro/day")}});
        fill(book.sectionGrid(1), {{{}, s("Q1"), {}, s("Quay dues"), {}, s("0.5"), s("Euro/day/gtu")},
                                   {{}, s("Q2"), {}, s("Berth"), {}, s("1.5"), s("Euro")}});
        fill(book.sectionGrid(4), {{{}, s("TM1"), {}, s("Tugs"), {}, s("SCRIPT"), s("Euro")}});
        book.xsgScripts().setCells(0, 1, s("TM1"));
        book.xsgScripts().setCells(1, 1, s("program TM1;\r\nbegin\r\nend."));
        // The lambda runs during step(), since sender and receiver share a thread, so found is up
        // to date as soon as step returns.
        QObject::connect(&search, &TariffsSearch::cellFound, &search, [this](int section, int row, int col) {
            found.append({section, row, col});
        });
    }

    // start() must come after setOptions and before the first step or filter.
    void begin(TariffsSearchOptions options)
    {
        search.setOptions(options);
        search.start();
    }

    TariffsSearchOptions find(const char* text)
    {
        TariffsSearchOptions options;
        options.rule = rule(text);
        return options;
    }

    TariffsSearchOptions replace(const char* text, const char* by, bool askFirst)
    {
        TariffsSearchOptions options = find(text);
        options.mode = Mode::Replace;
        options.replaceText = s(by);
        options.promptOnReplace = askFirst;
        return options;
    }

    // Declared in this order because book takes prompt and search takes book and prompt in their
    // initialisers.
    ScriptedPrompt prompt;
    TariffsBook book{prompt};
    TariffsSearch search{book, prompt};
    QList<TariffsCell> found;
};

} // namespace

// --- The match rule ---------------------------------------------------------------------------------------

TEST(TariffsSearchRule, MatchesACell)
{
    struct Case
    {
        const char* find;
        const char* cell;
        bool caseSensitive;
        bool wholeWords;
        bool matches;
    };
    // Case folding applies to A to Z only. Whole words treat any character that is not a letter or
    // a digit as a boundary, and letters outside A to Z, such as Ă or ș, count as letters.
    const Case cases[] = {
        {"tug", "Tugs", false, false, true},
        {"tug", "Tugs", true, false, false},
        {"Tug", "Tugs", true, false, true},
        {"é", "É", false, false, false}, // only A to Z compare alike
        {"", "", false, false, true},    // an empty text finds the empty cells only
        {"", "Tugs", false, false, false},
        {"x", "", false, false, false},
        // Whole words: a boundary on both sides, at the start, the middle or the end of the cell.
        {"gt", "gt", false, true, true},
        {"gt", "gt/day", false, true, true},
        {"gt", "Euro/gt/day", false, true, true},
        {"gt", "euro/gt", false, true, true},
        {"gt", "euro/gtu", false, true, false},
        {"gt", "agt", false, true, false},
        {"gt", "gtu/gt", false, true, true}, // a later occurrence counts
        {"gt", "tug_gt.", false, true, true},
        {"gt", "GT plus", false, true, true},
        {"gt", "GT plus", true, true, false},
        {"/day", "Euro/day/gtu", false, true, true}, // the text brings its own boundary
        {"/day", "Euro/days", false, true, false},
        // Any character that is not a letter or a digit bounds a word, on both sides of every occurrence.
        {"gt", "gt*0.26", false, true, true},
        {"gt", "0.012*GT", false, true, true},
        {"gt", "GT: 0-5000", false, true, true},
        {"gt", "RND(GT/1000)", false, true, true},
        {"marpol", "(MARPOL waste)", false, true, true},
        {"gt", "GT2", false, true, false},
        {"gt", "2GT", false, true, false},
        {"gt", "ĂGT", false, true, false}, // a letter outside A to Z is a letter
        {"gt", "GTș", false, true, false},
        {"gt", "gtx*gt", false, true, true}, // a later occurrence counts
        {"gt", "xgt-gtx", false, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rule(c.find, c.caseSensitive, c.wholeWords).matches(s(c.cell)), c.matches)
            << c.find << " in " << c.cell << (c.caseSensitive ? " case" : "")
            << (c.wholeWords ? " whole" : "");
    }
}

TEST(TariffsSearchRule, SearchesTheChosenColumns)
{
    TariffsSearchRule all = rule("x");
    // With the default of all columns, column 0 is searched as well.
    EXPECT_TRUE(all.searchesColumn(0)) << "the mark column only with all columns";
    EXPECT_TRUE(all.searchesColumn(9));

    // With allColumns false, only the columns flagged in columns are searched.
    TariffsSearchRule selected = rule("x");
    selected.allColumns = false;
    selected.columns[kTariff] = true;
    selected.columns[9] = true;
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(selected.searchesColumn(c), c == kTariff || c == 9) << c;
    EXPECT_FALSE(selected.searchesColumn(10));
}

TEST(TariffsSearchRule, ReplacesWhatItMatches)
{
    struct Case
    {
        const char* find;
        const char* by;
        const char* cell;
        bool caseSensitive;
        bool wholeWords;
        const char* result;
    };
    const Case cases[] = {
        {"/day", "/month", "Euro/day/gtu", false, false, "Euro/month/gtu"},
        {"tug", "boat", "Tugs and tug", false, false, "boats and boat"},
        {"tug", "boat", "Tugs and tug", true, false, "Tugs and boat"},
        {"gt", "grt", "euro/gt euro/gtu", false, true, "euro/grt euro/gtu"},
        {"gt", "grt", "0.012*GT+RND(GT/1000)+GTU", false, true, "0.012*grt+RND(grt/1000)+GTU"},
        {"a", "aa", "a-a", false, false, "aa-aa"},
        {"", "x", "", false, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rule(c.find, c.caseSensitive, c.wholeWords).replaced(s(c.cell), s(c.by)), s(c.result))
            << c.find << " in " << c.cell;
}

// --- Stepping ---------------------------------------------------------------------------------------------

TEST_F(TariffsSearchTest, StepsForwardsAndBackwardsAcrossSectionsAndRows)
{
    // gt matches PA1's tariff and charge base, and Q1's charge base.
    begin(find("gt"));
    for (int i = 0; i < 3; ++i)
        search.step(+1);
    EXPECT_EQ(found, (QList<TariffsCell>{{0, 1, kTariff}, {0, 1, kChargeBase}, {1, 1, kChargeBase}}));
    EXPECT_TRUE(search.FoundOnce());

    // Backwards from there, then forwards again, across the section boundary.
    found.clear();
    // Stepping back from Q1's charge base goes to PA1's charge base and then PA1's tariff; the
    // next forward step returns to the charge base.
    search.step(-1);
    search.step(-1);
    search.step(+1);
    EXPECT_EQ(found, (QList<TariffsCell>{{0, 1, kChargeBase}, {0, 1, kTariff}, {0, 1, kChargeBase}}));
    EXPECT_TRUE(prompt.log().empty());

    // A first step backwards starts from the last cell of the sections.
    found.clear();
    begin(find("day"));
    // The first backward step starts from the end of the last section, so Q1's "Euro/day/gtu"
    // comes before PA2's "Euro/day".
    search.step(-1);
    search.step(-1);
    EXPECT_EQ(found, (QList<TariffsCell>{{1, 1, kChargeBase}, {0, 2, kChargeBase}}));
    EXPECT_TRUE(prompt.log().empty());
}

TEST_F(TariffsSearchTest, FollowsTheColumnOrderTheUserChose)
{
    // The displayed order becomes mark, charge base, code, ..., tariff, which puts the tariff at
    // position 6.
    book.sectionGrid(0).MoveColumn(kChargeBase, 1); // the charge base shown before the code
    begin(find("gt"));
    search.step(+1);
    search.step(+1);
    // cellFound reports each cell by its column id (kChargeBase, kTariff), while
    // LastMatch().column holds the displayed position: 6 for the tariff after the move.
    EXPECT_EQ(found, (QList<TariffsCell>{{0, 1, kChargeBase}, {0, 1, kTariff}}));
    EXPECT_EQ(search.LastMatch().column, 6) << "the position is the column's place in the row";

    // The column boxes stand for the columns by their titles, wherever they are shown.
    found.clear();
    TariffsSearchOptions options = find("gt");
    options.rule.allColumns = false;
    // Selecting kTariff picks the tariff column wherever it is displayed.
    options.rule.columns[kTariff] = true;
    begin(options);
    search.step(+1);
    EXPECT_EQ(found, (QList<TariffsCell>{{0, 1, kTariff}}));
    // allMatches follows the displayed order too, so the charge base is its first match.
    EXPECT_EQ(TariffsSearch::allMatches(book, find("gt")).first().cell, (TariffsCell{0, 1, kChargeBase}));
}

TEST_F(TariffsSearchTest, WrapsAroundWhenTheUserSaysYes)
{
    struct Case
    {
        const char* name;
        int direction;
        const char* answer;
        QString question;
        // "day" matches only PA2 and Q1; the third step reaches the end and asks whether to wrap.
        QList<TariffsCell> found; // after the two matches of "day" and one step more
    };
    const Case cases[] = {
        {"forwards, yes",
         +1,
         "Yes",
         TariffsSearch::wrapForwardQuestion(),
         {{0, 2, kChargeBase}, {1, 1, kChargeBase}, {0, 2, kChargeBase}}},
        {"forwards, no",
         +1,
         "No",
         TariffsSearch::wrapForwardQuestion(),
         {{0, 2, kChargeBase}, {1, 1, kChargeBase}}},
        {"backwards, yes",
         -1,
         "Yes",
         TariffsSearch::wrapBackwardQuestion(),
         {{1, 1, kChargeBase}, {0, 2, kChargeBase}, {1, 1, kChargeBase}}},
        {"backwards, no",
         -1,
         "No",
         TariffsSearch::wrapBackwardQuestion(),
         {{1, 1, kChargeBase}, {0, 2, kChargeBase}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        found.clear();
        prompt.clearLog();
        begin(find("day"));
        search.step(c.direction);
        search.step(c.direction);
        prompt.addAnswer(s(c.answer));
        search.step(c.direction);
        EXPECT_EQ(found, c.found);
        ASSERT_EQ(prompt.log().size(), size_t(1));
        EXPECT_EQ(prompt.log().front().message.text, c.question);
        EXPECT_EQ(prompt.log().front().message.defaultButton, DialogButton::Yes);
        // The search stays active whatever the answer.
        EXPECT_TRUE(search.isActive());
        if (QLatin1String(c.answer) == QLatin1String("No")) {
            // The position stays on the last match, and the next step asks again.
            EXPECT_EQ(search.SearchCursor(), search.LastMatch());
            prompt.addAnswer(s("No"));
            search.step(c.direction);
            EXPECT_EQ(prompt.log().size(), size_t(2));
            EXPECT_EQ(found, c.found);
        }
    }
}

TEST_F(TariffsSearchTest, EndsWhenNothingIsFound)
{
    bool ended = false;
    QObject::connect(&search, &TariffsSearch::ended, &search, [&] { ended = true; });
    begin(find("reefer"));
    search.step(+1);
    EXPECT_TRUE(found.isEmpty());
    EXPECT_TRUE(ended);
    EXPECT_FALSE(search.isActive());
    ASSERT_EQ(prompt.log().size(), size_t(1));
    const UserMessage& message = prompt.log().front().message;
    // The message is informational, offers only Cancel, and comes with the ended signal and an
    // inactive search.
    EXPECT_EQ(message.text, s(" Cannot find the text 'reefer'\r\nFind operation cancelled !"));
    EXPECT_EQ(message.kind, MessageKind::Information);
    EXPECT_EQ(message.buttons, DialogButtons(DialogButton::Cancel));
}

TEST_F(TariffsSearchTest, SearchesOneSectionWhenAskedTo)
{
    TariffsSearchOptions options = find("day");
    // where counts sections from 1 and uses 0 for all of them, so 2 is section 1 (Quay).
    options.where = 2; // "Quay only"
    begin(options);
    search.step(+1);
    prompt.addAnswer(s("Yes"));
    search.step(+1);
    // Quay has one "day" match, so the second step wraps, after a "Yes", to the same cell.
    EXPECT_EQ(found, (QList<TariffsCell>{{1, 1, kChargeBase}, {1, 1, kChargeBase}}));
    EXPECT_EQ(prompt.messageTexts(), QStringList{TariffsSearch::wrapForwardQuestion()});
}

TEST_F(TariffsSearchTest, GoesOnAfterRowsWereDeletedUnderThePosition)
{
    begin(find("day"));
    search.step(+1);
    ASSERT_EQ(found.last(), (TariffsCell{0, 2, kChargeBase}));
    // Both data rows of Port Access are deleted while the position is still on its row 2.
    book.sectionGrid(0).DeleteRow(2);
    book.sectionGrid(0).DeleteRow(1);
    search.step(+1);
    prompt.addAnswer(s("Yes"));
    // Stepping back from Q1 crosses the now empty Port Access to the start, asks to wrap, and
    // after "Yes" finds Q1 again from the end.
    search.step(-1); // through the emptied Port Access, then around from the end
    EXPECT_EQ(found, (QList<TariffsCell>{{0, 2, kChargeBase}, {1, 1, kChargeBase}, {1, 1, kChargeBase}}));
}

// --- Replacing --------------------------------------------------------------------------------------------

TEST_F(TariffsSearchTest, ReplacesWithThePromptsAnswers)
{
    struct Case
    {
        const char* name;
        QStringList answers;
        // Concatenates section 0's charge bases (PA1, PA2) and the first of section 1's (Q1).
        QStringList chargeBases; // PA1, PA2, Q1 after the replace
        bool finalMessage;
        bool active;
        int replaced;
    };
    // "/day" matches PA2 and then Q1. "All" replaces the current cell and every later one without
    // a final message and leaves the search active; "Cancel" replaces nothing and ends it.
    const Case cases[] = {
        {"yes, no", {s("Yes"), s("No")}, {s("Euro/gt"), s("Euro/month"), s("Euro/day/gtu")}, true, false, 1},
        {"no, yes", {s("No"), s("Yes")}, {s("Euro/gt"), s("Euro/day"), s("Euro/month/gtu")}, true, false, 1},
        {"all", {s("All")}, {s("Euro/gt"), s("Euro/month"), s("Euro/month/gtu")}, false, true, 2},
        {"cancel", {s("Cancel")}, {s("Euro/gt"), s("Euro/day"), s("Euro/day/gtu")}, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompt answers(c.answers);
        // A fresh book with copied grids and its own prompt, so each case starts from the
        // unchanged rows and its own answer queue.
        TariffsBook fresh(answers);
        for (int tag = 0; tag < TariffsBook::SectionCount; ++tag)
            book.sectionGrid(tag).CopyGridTo(fresh.sectionGrid(tag));
        TariffsSearch replacing(fresh, answers);
        replacing.setOptions(replace("/day", "/month", true));
        replacing.start();
        replacing.step(+1);

        EXPECT_EQ(test::column(fresh.sectionGrid(0), kChargeBase) +
                      test::column(fresh.sectionGrid(1), kChargeBase).mid(0, 1),
                  c.chargeBases);
        // Each question shows the cell before and after the replacement; only cases with two
        // answers get a second question.
        QStringList expected{TariffsSearch::replaceQuestion(s("Euro/day"), s("Euro/month"))};
        if (c.answers.size() > 1)
            expected.append(TariffsSearch::replaceQuestion(s("Euro/day/gtu"), s("Euro/month/gtu")));
        if (c.finalMessage)
            expected.append(TariffsSearch::replaceFinishedMessage());
        EXPECT_EQ(answers.messageTexts(), expected);
        const UserMessage& question = answers.log().front().message;
        EXPECT_EQ(question.buttons,
                  DialogButton::Yes | DialogButton::No | DialogButton::Cancel | DialogButton::All);
        EXPECT_EQ(question.defaultButton, DialogButton::Yes);
        EXPECT_EQ(replacing.isActive(), c.active);
        EXPECT_EQ(replacing.replacedCount(), c.replaced);
        // The book is modified exactly when at least one cell was replaced.
        EXPECT_EQ(fresh.TariffsModified(), c.replaced > 0);
    }
}

TEST_F(TariffsSearchTest, ReplacesAllAtOnceAndRenamesAScriptWithItsCode)
{
    // Without a question, one step replaces every match in the chosen column: PA1, Q1 and TM1
    // become PA7, Q7 and TM7, three replacements.
    TariffsSearchOptions options = replace("1", "7", false);
    options.rule.allColumns = false;
    options.rule.columns[kCode] = true;
    begin(options);
    search.step(+1);
    EXPECT_TRUE(prompt.log().empty()) << "no question, no final message";
    EXPECT_TRUE(search.isActive());
    EXPECT_EQ(search.replacedCount(), 3);
    EXPECT_EQ(test::column(book.sectionGrid(0), kCode), (QStringList{s("PA7"), s("PA2")}));
    EXPECT_EQ(test::column(book.sectionGrid(4), kCode), QStringList{s("TM7")});
    // Renaming TM1 also renames its script: the code column and the "program" line of its text.
    EXPECT_EQ(book.xsgScripts().Cells(0, 1), s("TM7"));
    EXPECT_TRUE(book.xsgScripts().Cells(1, 1).startsWith(s("program TM7;")));
    EXPECT_TRUE(book.TariffsModified());

    // A later step finds nothing more and stops without a word; ending sorts the rows by code again.
    search.step(+1);
    EXPECT_TRUE(prompt.log().empty());
    search.end();
    // The rows stay in place until end() re-sorts them by code, which moves PA2 before PA7.
    EXPECT_EQ(test::column(book.sectionGrid(0), kCode), (QStringList{s("PA2"), s("PA7")}));
}

// --- Filtering --------------------------------------------------------------------------------------------

TEST_F(TariffsSearchTest, FiltersTheSectionsAndEndingBringsEveryRowBack)
{
    struct Case
    {
        const char* name;
        const char* find;
        int where;
        QList<QStringList> shownCodes; // Port Access, Quay, Tugs and Mooring
        QList<int> pages;              // the pages shown
    };
    // "gt" keeps PA1 and Q1, and section 4 shows one blank row; a "where" limits filtering to its
    // one section and leaves the others whole; pages lists the sectionShown tags in the order they
    // were emitted.
    const Case cases[] = {
        {"all sections", "gt", 0, {{s("PA1")}, {s("Q1")}, {QString()}}, {0, 0}},
        {"quay only", "day", 2, {{s("PA1"), s("PA2")}, {s("Q1")}, {s("TM1")}}, {1, 1}},
        {"tugs only", "tug", 5, {{s("PA1"), s("PA2")}, {s("Q1"), s("Q2")}, {s("TM1")}}, {4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<int> pages;
        const auto connection = QObject::connect(&search, &TariffsSearch::sectionShown, &search,
                                                 [&pages](int tag) { pages.append(tag); });
        TariffsSearchOptions options = find(c.find);
        options.filter = true;
        options.where = c.where;
        begin(options);
        search.filter();
        EXPECT_EQ(test::column(book.sectionGrid(0), kCode), c.shownCodes.at(0));
        EXPECT_EQ(test::column(book.sectionGrid(1), kCode), c.shownCodes.at(1));
        EXPECT_EQ(test::column(book.sectionGrid(4), kCode), c.shownCodes.at(2));
        EXPECT_EQ(pages, c.pages);
        EXPECT_TRUE(search.isActive());
        EXPECT_TRUE(prompt.log().empty());

        // Ending brings every hidden row back, empties the marks and leaves no filter level on the
        // grid.
        search.end();
        EXPECT_EQ(test::column(book.sectionGrid(0), kCode), (QStringList{s("PA1"), s("PA2")}));
        EXPECT_EQ(test::column(book.sectionGrid(1), kCode), (QStringList{s("Q1"), s("Q2")}));
        EXPECT_EQ(test::column(book.sectionGrid(4), kCode), QStringList{s("TM1")});
        EXPECT_EQ(test::column(book.sectionGrid(1), 0), (QStringList{QString(), QString()}))
            << "marks emptied";
        EXPECT_EQ(book.sectionGrid(1).FilterLevels(), 0);
        QObject::disconnect(connection);
    }
}

TEST_F(TariffsSearchTest, AFilteredSaveStoresEveryRow)
{
    QTemporaryDir dir;
    book.setCurrentTariffsPath(dir.filePath(s("Port.trf")));
    TariffsSearchOptions options = find("Quay dues");
    options.filter = true;
    begin(options);
    search.filter();
    // Only Q1 is shown in Quay.
    ASSERT_EQ(test::column(book.sectionGrid(1), kCode), QStringList{s("Q1")});
    book.setForceSave(true);
    // The save writes the hidden rows as well, while the book keeps showing the filtered view.
    ASSERT_TRUE(book.SaveTariffsFile());
    EXPECT_EQ(test::column(book.sectionGrid(1), kCode), QStringList{s("Q1")}) << "the view stays filtered";

    ScriptedPrompt quiet;
    TariffsBook loaded(quiet);
    loaded.setCurrentTariffsPath(book.CurrentTariffsPath());
    loaded.LoadTariffsFile();
    EXPECT_EQ(test::column(loaded.sectionGrid(0), kCode), (QStringList{s("PA1"), s("PA2")}));
    EXPECT_EQ(test::column(loaded.sectionGrid(1), kCode), (QStringList{s("Q1"), s("Q2")}));
}

TEST_F(TariffsSearchTest, FilteringThatFindsNothingEndsTheSearch)
{
    TariffsSearchOptions options = find("reefer");
    options.filter = true;
    begin(options);
    search.filter();
    EXPECT_FALSE(search.isActive());
    // A filter with no match ends the search with a message and leaves the rows unfiltered.
    EXPECT_EQ(prompt.messageTexts(),
              QStringList{s("Cannot find the text 'reefer'\r\nFind operation cancelled !")});
    EXPECT_EQ(test::column(book.sectionGrid(0), kCode), (QStringList{s("PA1"), s("PA2")}));
    EXPECT_EQ(book.sectionGrid(0).FilterLevels(), 0);
}

TEST_F(TariffsSearchTest, ListsEveryMatchInTheForwardOrder)
{
    // "u" matches 8 cells: PA1's "Tug assistance" and "Euro/gt", PA2's "Euro/day", Q1's "Quay
    // dues" and "Euro/day/gtu", Q2's "Euro", and TM1's "Tugs" and "Euro".
    const QList<TariffsMatch> matches = TariffsSearch::allMatches(book, find("u"));
    begin(find("u"));
    // Exactly as many steps as matches, so the search never reaches the end and asks no wrap
    // question.
    for (qsizetype i = 0; i < matches.size(); ++i)
        search.step(+1);
    QList<TariffsCell> cells;
    for (const TariffsMatch& match : matches)
        cells.append(match.cell);
    EXPECT_EQ(cells, found);
    ASSERT_EQ(matches.size(), 8);
    // Each match carries its row's code and the matched cell's text.
    EXPECT_EQ(matches.at(0).code, s("PA1"));
    EXPECT_EQ(matches.at(0).text, s("Tug assistance"));
    EXPECT_TRUE(prompt.log().empty());
}
