/*
 * Drives the tariffs window's find and replace features end to end. init imports a small
 * tab-separated table into a book, attaches a script to the script tariff and saves it as
 * Default.trf in a temporary data folder, so every test function starts from the same file.
 * Program mirrors start-up: the settings model's create call on that folder yields the tariffs
 * path for the book, and the window is built on the book and settings with one shared scripted
 * prompt. The find dialog is modal, so runDialog queues a timer that fills it and closes it while
 * the button click blocks. Results are read back from the section grids, from the recent-text
 * store and, through a second Program, from the saved file.
 */
#include "GuiTestMain.h"
#include "TestText.h"
#include "common/Clock.h"
#include "common/DateFormat.h"
#include "common/Period.h"
#include "common/ScriptedPrompt.h"
#include "datafile/TXStringGrid.h"
#include "settings/RecentTexts.h"
#include "settings/RegistryIni.h"
#include "settings/SettingsModel.h"
#include "tariffs/TFmFindReplace.h"
#include "tariffs/TFmTariffs.h"
#include "tariffs/TariffsBook.h"
#include "tariffs/TariffsFindAction.h"
#include "tariffs/TariffsInterchange.h"
#include "widgets/TRecentTextBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <cerrno>
#include <functional>
#include <memory>

using namespace tarvex;
using gui::TFmFindReplace;

namespace {

using tarvex::testtext::s;

// Column indices in every section grid, in the order of the table's header: 1 is Code, 2 Validity,
// 5 Tariff and 6 Charge base.
constexpr int kCode = 1, kValidity = 2, kTariff = 5, kChargeBase = 6;

// A few tariffs in three sections, one of them a script tariff.
const char kTariffsTsv[] =
    "Section\tCode\tValidity\tOperations or Cargoes\tVessel type\tTariff\tCharge base, Not less\t"
    "Tonnage Range\tLOA Range\tRemark\n"
    "Port Access\tPA10\t\tPort dues\tTanker\t0.29\tEuro/gtu\tGT: 300 - 1000000\t\tAC\n"
    "Quay\tQ10\t\tQuay dues\t\t0.032\tEuro/gtu/day\t\t\t\n"
    "Quay\tQ11\t\tMooring at berth\t\t0.42\tEuro/meter/day, 15\t\t\t\n"
    "Tugs and Mooring\tTM40\t\tTug assistance\t\tSCRIPT\tEuro\t\t\t\n"
    "Agency\tA10\t\tAgency fee\t\t65*days[6-999]\tEuro\t\t\t\n";

// The program's pieces around the tariffs window, as start-up makes them.
struct Program
{
    // The book and the window share this prompt, so its log holds every message either of them
    // shows.
    ScriptedPrompt prompt;
    settings::SettingsModel settings;
    // Declared after prompt so the prompt already exists when the book is built on it; the window
    // is made only after the book has its tariffs path.
    tariffs::TariffsBook book{prompt};
    std::unique_ptr<gui::TFmTariffs> window;

    explicit Program(const QString& dataFolder)
    {
        // The window's book reads from and saves to the path create returns, so a second Program
        // on the same folder sees what the first one saved.
        book.setCurrentTariffsPath(settings.create(dataFolder));
        window = std::make_unique<gui::TFmTariffs>(prompt, book, settings);
    }
    // Looked up by section tag: in this table tag 0 holds Port Access, 1 Quay, 4 Tugs and Mooring
    // and 8 Agency.
    TXStringGrid& grid(int tag) { return book.sectionGrid(tag); }
    // The current cell of that section's view, which the tests compare with indices made by the
    // grid.
    QModelIndex current(int tag) const { return window->gridView(tag)->currentIndex(); }
};

// Collects column c of the data rows only, starting below the fixed rows; while a filter is active
// it returns just the rows that remain, e.g. Q11 alone for "meter".
QStringList column(const TXStringGrid& grid, int c)
{
    QStringList cells;
    for (int r = grid.FixedRows(); r < grid.RowCount(); ++r)
        cells.append(grid.Cells(c, r));
    return cells;
}

// Builds the settings key under which a combo box's recent texts are kept, from the program key,
// the MRU list name and the box name.
QString recentKey(const char* list, const char* box)
{
    return settings::RecentTexts::boxKey(settings::RegistryIni::programKey() + s("\\MRU\\") + s(list),
                                         s(box));
}

// Opens the dialog with `button`, lets `fill` choose, then presses "&OK" (or "C&ancel").
void runDialog(gui::TFmTariffs& window, QPushButton* button, const std::function<void(TFmFindReplace&)>& fill,
               bool ok = true)
{
    // Set only inside the timer, so the check after the click shows that the dialog really opened
    // and was filled.
    bool ran = false;
    // Queued before the click because the click does not return until the dialog closes; the timer
    // runs inside that modal loop.
    QTimer::singleShot(0, &window, [&] {
        TFmFindReplace* dialog = window.findAction()->dialog();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        fill(*dialog);
        ran = true;
        // OK must be enabled whenever the run means to press it; with ok false, Cancel is pressed
        // whatever OK's state is.
        QVERIFY(dialog->btOK()->isEnabled() || !ok);
        (ok ? dialog->btOK() : dialog->btCancel())->click();
    });
    button->click();
    QVERIFY(ran);
}

// Chooses "Selected columns:" with only the box of column `n`.
void onlyColumn(TFmFindReplace& dialog, int n)
{
    // Unchecking all also switches to "Selected columns:", as okIsEnabledByTheRule shows, so the
    // single box ticked afterwards limits the search to column n.
    dialog.btUncheckAll()->click();
    dialog.columnBox(n)->setChecked(true);
}

} // namespace

class FindReplaceTest final : public QObject
{
    Q_OBJECT

private:
    // Made once for the test object; init rewrites Default.trf in it before every test function.
    QTemporaryDir m_data;

    // Waits until the window is exposed and active, so key clicks such as F3 reach it.
    void show(gui::TFmTariffs& window)
    {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    // True only when every search button matches: find covers Find and Replace, step covers Next
    // and Previous, end covers the End button.
    bool searchButtonsAre(const gui::TFmTariffs& w, bool find, bool step, bool end)
    {
        return w.btFind()->isEnabled() == find && w.btReplace()->isEnabled() == find &&
               w.btFindNext()->isEnabled() == step && w.btFindPrev()->isEnabled() == step &&
               w.btFindEnd()->isEnabled() == end;
    }

private Q_SLOTS:
    void init()
    {
        ScriptedPrompt prompt;
        tariffs::TariffsBook book(prompt);
        // An empty list of import problems means every row was read.
        QVERIFY(tariffs::TariffsInterchange::importTsv(book, kTariffsTsv).isEmpty());
        // Row 1 of the scripts grid pairs the code in column 0 with the script text in column 1;
        // the replace test later expects column 0 to follow a renamed code.
        book.xsgScripts().setCells(0, 1, s("TM40"));
        book.xsgScripts().setCells(1, 1, s("program TM40;\r\nbegin\r\nend."));
        book.setCurrentTariffsPath(m_data.filePath(s("Default.trf")));
        book.setForceSave(true);
        QVERIFY(book.SaveTariffsFile());
    }

    // Find, its steps and keys, replace all at once and with a prompt, filter, save; a restart shows the
    // replaced texts.
    void findsReplacesFiltersAndARestartShowsTheReplacedTexts()
    {
        {
            Program program(m_data.path());
            gui::TFmTariffs& window = *program.window;
            show(window);
            // Before any search only Find and Replace are enabled.
            QVERIFY(searchButtonsAre(window, true, false, false));

            runDialog(window, window.btFind(), [](TFmFindReplace& d) {
                QCOMPARE(d.windowTitle(), s("Find & Replace"));
                d.cbxFind()->setEditText(s("day"));
                d.cbFindCase()->setChecked(true);
            });
            // The first case-sensitive match of "day" is Q10's charge base Euro/gtu/day, so the
            // window turns to page 1 and selects that cell; from then on only Next, Previous and
            // End are enabled.
            QCOMPARE(window.pcTariffs()->currentIndex(), 1);
            QCOMPARE(program.current(1), program.grid(1).index(1, kChargeBase));
            QVERIFY(searchButtonsAre(window, false, true, true));

            // F3 steps forward to Q11's Euro/meter/day, 15 in data row 2.
            QTest::keyClick(&window, Qt::Key_F3);
            QCOMPARE(program.current(1), program.grid(1).index(2, kChargeBase));
            QTest::keyClick(&window, Qt::Key_F3); // "days[" in the agency fee's formula
            QCOMPARE(window.pcTariffs()->currentIndex(), 8);
            QCOMPARE(program.current(8), program.grid(8).index(1, kTariff));
            // At the last match, Next asks whether to wrap back to the start; answering No leaves
            // the agency formula selected.
            program.prompt.addAnswer(s("No"));
            window.btFindNext()->click();
            QCOMPARE(program.prompt.messageTexts(),
                     QStringList{tariffs::TariffsSearch::wrapForwardQuestion()});
            QCOMPARE(program.current(8), program.grid(8).index(1, kTariff));
            // Shift+F3 goes back over the pages to the previous match on page 1.
            QTest::keyClick(&window, Qt::Key_F3, Qt::ShiftModifier);
            QCOMPARE(window.pcTariffs()->currentIndex(), 1);
            QCOMPARE(program.current(1), program.grid(1).index(2, kChargeBase));
            window.btFindPrev()->click();
            QCOMPARE(program.current(1), program.grid(1).index(1, kChargeBase));

            // Ending the search closes the dialog, returns to the first page and re-enables only
            // Find and Replace.
            window.btFindEnd()->click();
            QVERIFY(searchButtonsAre(window, true, false, false));
            QVERIFY(!window.findAction()->dialog());
            QCOMPARE(window.pcTariffs()->currentIndex(), 0);

            // The dialog comes back with the kept boxes and the recent text.
            runDialog(window, window.btReplace(), [](TFmFindReplace& d) {
                QVERIFY(d.cbFindCase()->isChecked());
                QCOMPARE(d.cbxFind()->currentText(), s("day"));
                QVERIFY(d.fgbReplace()->isEnabled());
                d.cbxFind()->setEditText(s("/day"));
                d.cbxReplace()->setEditText(s("/month"));
                d.rbReplNoConf()->setChecked(true);
                onlyColumn(d, kChargeBase);
            });
            // Without confirmation each /day in the charge base column becomes /month in one pass,
            // and the log still holds only the wrap question.
            QCOMPARE(column(program.grid(1), kChargeBase),
                     (QStringList{s("Euro/gtu/month"), s("Euro/meter/month, 15")}));
            QCOMPARE(window.lblReplaced()->text(), s("2 cells replaced"));
            // The replacement leaves unsaved changes, so Save becomes enabled.
            QVERIFY(window.btSave()->isEnabled());
            QVERIFY2(program.prompt.messageTexts().size() == 1, "all at once asks nothing");
            window.btFindEnd()->click();

            // A replace that renames a script tariff's code renames its script, as an edit does.
            program.prompt.addAnswer(s("Yes"));
            // The queued Yes answers the single replace question; the finished message that
            // follows ends the search.
            runDialog(window, window.btReplace(), [](TFmFindReplace& d) {
                d.cbxFind()->setEditText(s("TM40"));
                d.cbxReplace()->setEditText(s("TM41"));
                d.rbReplPrompt()->setChecked(true);
                onlyColumn(d, kCode);
            });
            // The entries after the wrap question: one question for TM40 to TM41, then the
            // finished message.
            QCOMPARE(program.prompt.messageTexts().mid(1),
                     (QStringList{tariffs::TariffsSearch::replaceQuestion(s("TM40"), s("TM41")),
                                  tariffs::TariffsSearch::replaceFinishedMessage()}));
            QCOMPARE(column(program.grid(4), kCode), QStringList{s("TM41")});
            // The script's code in row 1 of the scripts grid changes with the tariff code.
            QCOMPARE(program.book.xsgScripts().Cells(0, 1), s("TM41"));
            QCOMPARE(window.lblReplaced()->text(), s("1 cell replaced"));
            QVERIFY2(searchButtonsAre(window, true, false, false), "the final message ended the search");

            // Filtering shows the rows that hold the text; a save still stores every row.
            runDialog(window, window.btFind(), [](TFmFindReplace& d) {
                d.rbSrcAllCols()->setChecked(true);
                d.cbxFind()->setEditText(s("meter"));
                d.cbFindFilter()->setChecked(true);
            });
            // "meter" in any column keeps only Q11 on the Quay page and leaves Port Access with a
            // single row whose code is empty; a filtered search enables only End.
            QCOMPARE(window.pcTariffs()->currentIndex(), 1);
            QCOMPARE(column(program.grid(1), kCode), QStringList{s("Q11")});
            QCOMPARE(column(program.grid(0), kCode), QStringList{QString()});
            QVERIFY(searchButtonsAre(window, false, false, true));
            // Saving while filtered clears the modified flag; the restart below shows the hidden
            // rows were written too.
            window.btSave()->click();
            QVERIFY(!program.book.TariffsModified());
            window.btFindEnd()->click();
            // Ending the search brings back every row on both pages.
            QCOMPARE(column(program.grid(1), kCode), (QStringList{s("Q10"), s("Q11")}));
            QCOMPARE(column(program.grid(0), kCode), QStringList{s("PA10")});
            window.close();

            // Find texts are compared sorted, so only which texts were kept matters; the replace
            // list is compared in its stored order, TM41 before /month.
            QStringList found = settings::RecentTexts::load(recentKey("Find_list", "cbxFind")).texts;
            found.sort();
            QCOMPARE(found, (QStringList{s("/day"), s("TM40"), s("day"), s("meter")}));
            QCOMPARE(settings::RecentTexts::load(recentKey("Replace_list", "cbxReplace")).texts,
                     (QStringList{s("TM41"), s("/month")}));
        }
        // A new Program on the same folder reads the saved file: the replaced charge bases, the
        // renamed code and script, every Port Access row, and no message.
        Program restarted(m_data.path());
        QCOMPARE(column(restarted.grid(1), kChargeBase),
                 (QStringList{s("Euro/gtu/month"), s("Euro/meter/month, 15")}));
        QCOMPARE(column(restarted.grid(0), kCode), QStringList{s("PA10")});
        QCOMPARE(column(restarted.grid(4), kCode), QStringList{s("TM41")});
        QCOMPARE(restarted.book.xsgScripts().Cells(0, 1), s("TM41"));
        QVERIFY(restarted.prompt.log().empty());
    }

    // A column dragged to a new place: the columns are still found by title, find walks the row in the
    // order shown, and the order is kept with the widths.
    void aMovedColumnIsStillFoundByItsTitle()
    {
        {
            Program program(m_data.path());
            gui::TFmTariffs& window = *program.window;
            show(window);
            window.pcTariffs()->setCurrentIndex(1);
            QHeaderView* header = window.gridView(1)->horizontalHeader();
            // Moves the tariff column from visual place 5 to place 1; the grid's column order then
            // records logical column 5 at position 1, while the logical numbers in currentColumns
            // stay the same.
            header->moveSection(header->visualIndex(kTariff), 1);
            QCOMPARE(program.grid(1).ColumnOrder().at(1), kTariff);
            QCOMPARE(window.currentColumns().tariff, kTariff);
            QCOMPARE(window.currentColumns().code, kCode);

            // "0" in Quay only: the tariff, now left of the code, comes first.
            runDialog(window, window.btFind(), [](TFmFindReplace& d) {
                d.rbSrcAllCols()->setChecked(true);
                d.cbFindCase()->setChecked(false);
                d.cbFindFilter()->setChecked(false);
                d.cbxWhere()->setCurrentIndex(2);
                d.cbxFind()->setEditText(s("0"));
            });
            // Q10's tariff 0.032 holds a 0 and now stands left of the code Q10, so it is the first
            // hit and F3 then moves right to the code.
            QCOMPARE(program.current(1), program.grid(1).index(1, kTariff));
            QTest::keyClick(&window, Qt::Key_F3);
            QCOMPARE(program.current(1), program.grid(1).index(1, kCode));
            window.btFindEnd()->click();

            // The box "Tariff  ( formulae )" still means the tariff column.
            runDialog(window, window.btFind(), [](TFmFindReplace& d) {
                // With only the tariff box ticked, "42" is found in Q11's 0.42 in data row 2.
                d.cbxWhere()->setCurrentIndex(0);
                d.cbxFind()->setEditText(s("42"));
                onlyColumn(d, kTariff);
            });
            QCOMPARE(program.current(1), program.grid(1).index(2, kTariff));
            QCOMPARE(program.grid(1).Cells(kTariff, 2), s("0.42"));
            window.close();
        }
        {
            // After a restart the Quay page keeps the moved order, while Port Access, never moved,
            // shows the tariff at its own place.
            Program restarted(m_data.path());
            QCOMPARE(restarted.window->gridView(1)->horizontalHeader()->visualIndex(kTariff), 1);
            QCOMPARE(restarted.grid(1).ColumnOrder().at(1), kTariff);
            QCOMPARE(restarted.window->gridView(0)->horizontalHeader()->visualIndex(kTariff), kTariff);
        }
        // A kept order that does not name every column once leaves the order alone.
        QCOMPARE(QSettings().value(s("1.00/Columns/Tariffs/Values/xsgQuayColumnOrder")).toString(),
                 s("0,5,1,2,3,4,6,7,8,9"));
        // Listing 5 twice and leaving out 9 breaks that rule, so the next Program shows the tariff
        // at visual index 5 again.
        QSettings().setValue(s("1.00/Columns/Tariffs/Values/xsgQuayColumnOrder"), s("0,5,1,2,3,4,6,7,8,5"));
        Program damaged(m_data.path());
        QCOMPARE(damaged.window->gridView(1)->horizontalHeader()->visualIndex(kTariff), kTariff);
        QCOMPARE(damaged.window->currentColumns().tariff, kTariff);
    }

    // Each row pairs the mode, the column choice and the two texts with the expected OK state:
    // find with all columns needs no text, a column choice needs at least one box, and replace
    // needs texts that differ, compared with case.
    void okIsEnabledByTheRule_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::addColumn<bool>("allColumns");
        QTest::addColumn<bool>("oneBox");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("find, all columns") << false << true << false << QString() << QString() << true;
        QTest::newRow("find, no column box") << false << false << false << s("x") << QString() << false;
        QTest::newRow("find, one column box") << false << false << true << s("x") << QString() << true;
        QTest::newRow("replace, same texts") << true << true << false << s("day") << s("day") << false;
        QTest::newRow("replace, case differs") << true << true << false << s("day") << s("Day") << true;
        QTest::newRow("replace, both empty") << true << true << false << QString() << QString() << false;
        QTest::newRow("replace, no column box") << true << false << false << s("a") << s("b") << false;
        QTest::newRow("replace, one column box") << true << false << true << s("a") << s("b") << true;
    }

    void okIsEnabledByTheRule()
    {
        QFETCH(bool, replace);
        QFETCH(bool, allColumns);
        QFETCH(bool, oneBox);
        QFETCH(QString, find);
        QFETCH(QString, replacement);
        QFETCH(bool, enabled);
        // A dialog without a parent is enough, since no window or book is involved.
        TFmFindReplace dialog(nullptr);
        dialog.setMode(replace ? TFmFindReplace::Mode::Replace : TFmFindReplace::Mode::Find);
        // With every box unchecked and "selected columns" chosen, OK starts disabled before the
        // row's choices are applied.
        dialog.btUncheckAll()->click();
        QVERIFY(dialog.rbSrcSelCols()->isChecked());
        QVERIFY(!dialog.btOK()->isEnabled());
        // Box 9 is the single box a row may tick.
        dialog.columnBox(9)->setChecked(oneBox);
        (allColumns ? dialog.rbSrcAllCols() : dialog.rbSrcSelCols())->setChecked(true);
        dialog.cbxFind()->setEditText(find);
        dialog.cbxReplace()->setEditText(replacement);
        QCOMPARE(dialog.btOK()->isEnabled(), enabled);
    }

    void theModesLookAndActAsTheyShould()
    {
        TFmFindReplace dialog(nullptr);
        // Ten choices for where to search, of which index 5 names the Tugs & Mooring section.
        QCOMPARE(dialog.cbxWhere()->count(), 10);
        QCOMPARE(dialog.cbxWhere()->itemText(5), s("Tugs & Mooring only"));
        QCOMPARE(dialog.columnBox(1)->text(), s("Code  ( tariff code )"));
        QCOMPARE(dialog.btOK()->toolTip(), s("Start Find (or Replace) action"));

        dialog.setMode(TFmFindReplace::Mode::Find);
        QVERIFY(!dialog.fgbReplace()->isEnabled());
        QVERIFY(!dialog.sbtClearReplace()->isEnabled());
        QVERIFY(dialog.cbFindFilter()->isEnabled());
        QVERIFY(dialog.sbtClearFind()->isEnabled());
        // In find mode the disabled replace box is painted in the dialog's button colour.
        QCOMPARE(dialog.cbxReplace()->palette().color(QPalette::Disabled, QPalette::Base),
                 dialog.palette().color(QPalette::Active, QPalette::Button));

        dialog.setMode(TFmFindReplace::Mode::Replace);
        QVERIFY(dialog.fgbReplace()->isEnabled());
        QVERIFY(dialog.sbtClearReplace()->isEnabled());
        QVERIFY(!dialog.cbFindFilter()->isEnabled());
        QCOMPARE(dialog.cbxReplace()->palette().color(QPalette::Active, QPalette::Base),
                 QColor(255, 251, 240));
        // Ticking the filter box while in replace mode leaves the reported options without a
        // filter.
        dialog.cbFindFilter()->setChecked(true);
        QVERIFY2(!dialog.options().filter, "replace mode never filters");

        // Check all ticks every column box while keeping "selected columns" chosen.
        dialog.btCheckAll()->click();
        QVERIFY(dialog.rbSrcSelCols()->isChecked());
        for (int n = 1; n <= TFmFindReplace::ColumnBoxes; ++n)
            QVERIFY(dialog.columnBox(n)->isChecked());
        dialog.cbxWhere()->setCurrentIndex(2);
        QCOMPARE(dialog.options().where, 2);

        // The clear buttons empty the recent texts, here and in the store.
        dialog.sbtClearFind()->click();
        // The clear beforehand empties whatever earlier tests left in the find list, so the store
        // then holds only "kept".
        dialog.cbxFind()->setEditText(s("kept"));
        // These two calls put "kept" into the recent list and into the store, as the load below
        // shows.
        dialog.cbxFind()->RememberText();
        dialog.cbxFind()->SaveRecent();
        QCOMPARE(settings::RecentTexts::load(recentKey("Find_list", "cbxFind")).texts,
                 QStringList{s("kept")});
        dialog.sbtClearFind()->click();
        QCOMPARE(dialog.cbxFind()->count(), 0);
        QVERIFY(settings::RecentTexts::load(recentKey("Find_list", "cbxFind")).texts.isEmpty());
    }

    // Cancel closes the dialog and changes nothing; the window shown from the wizard offers no search.
    void cancelAndTheWizardsViewLeaveNoSearch()
    {
        // The window is not shown here; the dialog still opens modally from the Find button.
        Program program(m_data.path());
        gui::TFmTariffs& window = *program.window;
        runDialog(
            window, window.btFind(), [](TFmFindReplace& d) { d.cbxFind()->setEditText(s("Quay")); }, false);
        QVERIFY(!window.findAction()->dialog());
        QVERIFY(!window.findAction()->search().isActive());
        QVERIFY(searchButtonsAre(window, true, false, false));

        bool disabled = false;
        // ShowWithoutSearch returns only once the window closes, so the timer reads the buttons
        // while the window is up and then closes it.
        QTimer::singleShot(0, &window, [&] {
            disabled = !window.btFind()->isEnabled() && !window.btReplace()->isEnabled();
            window.close();
        });
        window.ShowWithoutSearch();
        QVERIFY(disabled);
        // Afterwards the buttons are enabled again for a normal showing.
        QVERIFY(window.btFind()->isEnabled());
    }

    // Closing the window ends a search, so the other windows read every row.
    void closingEndsAFilteredSearch()
    {
        Program program(m_data.path());
        gui::TFmTariffs& window = *program.window;
        show(window);
        // "Quay dues" matches only Q10's operation text, so the filter leaves that one row.
        runDialog(window, window.btFind(), [](TFmFindReplace& d) {
            d.rbSrcAllCols()->setChecked(true);
            d.cbxWhere()->setCurrentIndex(0);
            d.cbxFind()->setEditText(s("Quay dues"));
            d.cbFindFilter()->setChecked(true);
        });
        QCOMPARE(column(program.grid(1), kCode), QStringList{s("Q10")});
        window.close();
        // Closing removes the filter, ends the search and shows no message.
        QCOMPARE(column(program.grid(1), kCode), (QStringList{s("Q10"), s("Q11")}));
        QVERIFY(!window.findAction()->search().isActive());
        QVERIFY(program.prompt.log().empty());
    }

    // A save that fails while the window closes is reported, and the window stays open with the changes.
    void aFailedSaveOnClosingKeepsTheWindowOpen()
    {
        Program program(m_data.path());
        gui::TFmTariffs& window = *program.window;
        show(window);
        // The edit leaves unsaved changes, so closing tries to save.
        QVERIFY(program.grid(1).setData(program.grid(1).index(1, 3), s("Quay dues, edited")));
        // Every write step of the atomic file writer fails with EIO, so the save cannot complete.
        program.book.TariffsFile().setWriteFaultHook([](AtomicFileWriter::Step) { return EIO; });
        window.close();
        QVERIFY(window.isVisible());
        QVERIFY(program.book.TariffsModified());
        // Exactly one message is shown, and it starts with the save failure text.
        QCOMPARE(program.prompt.log().size(), size_t(1));
        QVERIFY(program.prompt.messageTexts().first().startsWith(s("Cannot save the tariffs file")));

        // An empty hook lets writes through again, so the second close saves and hides the window.
        program.book.TariffsFile().setWriteFaultHook({});
        window.close();
        QVERIFY(!window.isVisible());
        QVERIFY(!program.book.TariffsModified());
    }

    // Picking a validity period with the cell editor's "..." button hands the editor back cleanly.
    void editingAValidityCellLeavesNoWarnings()
    {
        QStringList warnings;
        // Static because the handler is a lambda with no captures, turned into a function pointer;
        // it collects warnings only while sink is set.
        static QStringList* sink = nullptr;
        sink = &warnings;
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
                if (type == QtWarningMsg && sink)
                    sink->append(text);
            });
        {
            Program program(m_data.path());
            gui::TFmTariffs& window = *program.window;
            show(window);
            window.pcTariffs()->setCurrentIndex(1);
            QTableView* view = window.gridView(1);
            const QModelIndex cell = program.grid(1).index(1, kValidity);
            // Pins the clock so the picker's today matches the period written into the cell.
            const ScopedClock clock(QDateTime(QDate(2025, 3, 14), QTime(10, 30)));
            const QDate today = Clock::today();
            // The cell starts as a one-day period on today; the picker then moves its end six days
            // later.
            program.grid(1).setCells(kValidity, 1, Period{today, today}.write());
            const QString picked = Period{today, today.addDays(6)}.write();
            view->setCurrentIndex(cell);
            view->edit(cell);
            // The validity editor carries a tool button named btEllipsis beside its line edit.
            auto* button = view->findChild<QToolButton*>(s("btEllipsis"));
            QVERIFY(button);
            QLineEdit* edit = button->parentWidget()->findChild<QLineEdit*>();
            QVERIFY(edit);
            bool pickerShown = false;
            // The picker is modal, so this timer, queued before the click, fills DateFin in the
            // machine's format and presses OK inside the picker's loop.
            QTimer::singleShot(0, &window, [&pickerShown, today] {
                auto* picker = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                QVERIFY(picker);
                picker->findChild<QLineEdit*>(s("DateFin"))
                    ->setText(DateFormat::machine().toString(today.addDays(6)));
                picker->findChild<QPushButton*>(s("btOK"))->click();
                pickerShown = true;
            });
            button->click();
            QVERIFY(pickerShown);
            // The picked period goes into the editor, which stays open until it is committed.
            QCOMPARE(edit->text(), picked);
            QVERIFY2(view->findChild<QToolButton*>(s("btEllipsis")), "the editor is still open");
            // Enter in the editor commits the cell through the delegate.
            QTest::keyClick(edit, Qt::Key_Return);
            // QTRY_VERIFY polls until the editor is gone; the grid must then hold the picked
            // period.
            QTRY_VERIFY(!view->findChild<QToolButton*>(s("btEllipsis")));
            QCOMPARE(program.grid(1).Cells(kValidity, 1), picked);
            program.book.setTariffsModified(false);
        }
        // The previous handler is restored and sink cleared before the check, so later warnings
        // are not collected.
        qInstallMessageHandler(previous);
        sink = nullptr;
        // Any collected warning that an editor does not belong to the view fails the test and
        // shows its text.
        for (const QString& warning : std::as_const(warnings))
            QVERIFY2(!warning.contains(s("does not belong to this view")), qPrintable(warning));
    }

    // A formula too long for its cell shows whole in a tooltip; a text that fits shows none.
    void aLongFormulaShowsWholeInATooltip()
    {
        Program program(m_data.path());
        gui::TFmTariffs& window = *program.window;
        show(window);
        window.pcTariffs()->setCurrentIndex(8);
        QTableView* view = window.gridView(8);
        // A formula far longer than the tariff column's width in the window as shown.
        const QString formula = s("65*days[6-999]+12.5*days[1-5]*(gt/1000)+max(0,loa-120)*0.75+appd*0.15");
        program.grid(8).setCells(kTariff, 1, formula);
        // Sends a tooltip help event at the centre of a cell to the viewport, as hovering there
        // would.
        const auto tooltipOver = [view](const QModelIndex& cell) {
            const QPoint at = view->visualRect(cell).center();
            QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
            QApplication::sendEvent(view->viewport(), &help);
        };
        tooltipOver(program.grid(8).index(1, kTariff));
        QTRY_COMPARE(QToolTip::text(), formula);
        tooltipOver(program.grid(8).index(1, kCode));
        // The short code cell fits, so no tooltip text remains.
        QTRY_VERIFY(QToolTip::text().isEmpty());
        program.book.setTariffsModified(false);
    }

    // With TARVEX_FIND_SHOTS naming a folder: pictures of the dialog in both modes and of the tariffs window
    // at its default size, to be looked at (run under Xvfb with "-platform xcb").
    void screenshots()
    {
        // Pictures are taken only when the variable names a folder; otherwise the test is skipped.
        const QString shots = qEnvironmentVariable("TARVEX_FIND_SHOTS");
        if (shots.isEmpty())
            QSKIP("TARVEX_FIND_SHOTS is not set");
        QTemporaryDir sample;
        {
            ScriptedPrompt prompt;
            tariffs::TariffsBook book(prompt);
            // A larger sample table from the source tree is imported and saved into its own
            // temporary folder, apart from m_data.
            QFile tsv(test::sourceDir() + s("/data/samples/constantza-tariffs.tsv"));
            QVERIFY(tsv.open(QIODevice::ReadOnly));
            QVERIFY(tariffs::TariffsInterchange::importTsv(book, tsv.readAll()).isEmpty());
            book.setCurrentTariffsPath(sample.filePath(s("Default.trf")));
            book.setForceSave(true);
            QVERIFY(book.SaveTariffsFile());
        }
        Program program(sample.path());
        gui::TFmTariffs& window = *program.window;
        show(window);
        // Each grab happens only after test::settled reports true for that widget.
        QVERIFY(tarvex::test::settled(window));
        QVERIFY(window.grab().save(shots + s("/tariffs-window.png")));
        for (const auto mode : {TFmFindReplace::Mode::Find, TFmFindReplace::Mode::Replace}) {
            // Both modes are opened, pictured and cancelled, so nothing has changed before the
            // replace picture.
            runDialog(
                window, mode == TFmFindReplace::Mode::Find ? window.btFind() : window.btReplace(),
                [&](TFmFindReplace& d) {
                    QVERIFY(tarvex::test::settled(d));
                    const char* name = mode == TFmFindReplace::Mode::Find ? "/find.png" : "/replace.png";
                    QVERIFY(d.grab().save(shots + s(name)));
                },
                false);
        }
        // Replaces /day with /month over all columns without confirmation, giving the picture of
        // the window with replaced cells.
        runDialog(window, window.btReplace(), [](TFmFindReplace& d) {
            d.rbSrcAllCols()->setChecked(true);
            d.cbxFind()->setEditText(s("/day"));
            d.cbxReplace()->setEditText(s("/month"));
            d.rbReplNoConf()->setChecked(true);
        });
        QVERIFY(tarvex::test::settled(window));
        QVERIFY(window.grab().save(shots + s("/replaced.png")));
        program.book.setTariffsModified(false);
    }
};

TARVEX_GUI_TEST_MAIN(FindReplaceTest)
#include "FindReplaceTest.moc"
