/*
 * Exercises the tariffs window against a tariffs file built once from the sample TSV and scripts.
 * initTestCase writes Default.trf into a temporary folder, and each test builds a fresh Program
 * whose settings point at that folder, so the window starts on that file. Tests drive the window
 * through its views, keys and buttons, then read the book's section grids and the scripted
 * prompt's log to check the result. Several tests save to Default.trf, and QtTest runs slots in
 * declaration order, so later tests see earlier changes: the edit test removes Q10 and adds Q99,
 * and the close test sets the subject to Mangalia. Answers for ScriptedPrompt are always queued
 * before the action that asks.
 */
#include "GuiTestMain.h"
#include "PdfProbe.h"
#include "TestText.h"
#include "app/AppWindows.h"
#include "app/TFmMain.h"
#include "common/ScriptedPrompt.h"
#include "datafile/TXStringGrid.h"
#include "print/TariffsPrintAction.h"
#include "print/TariffsSectionsPrinter.h"
#include "settings/SettingsModel.h"
#include "tariffs/TFmTariffs.h"
#include "tariffs/TariffsBook.h"
#include "tariffs/TariffsInterchange.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMap>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <memory>

using namespace tarvex;

namespace {

using tarvex::testtext::s;

// The program's pieces around the tariffs window, as start-up makes them.
struct Program
{
    // Holds queued answers and logs every question asked; an empty log() is how tests prove the
    // window asked nothing.
    ScriptedPrompt prompt;
    settings::SettingsModel settings;
    // Declared after prompt because the book is built from it, and members are constructed in
    // declaration order.
    tariffs::TariffsBook book{prompt};
    // Declared last, so the window is destroyed before the book and settings it was given.
    std::unique_ptr<gui::TFmTariffs> window;

    explicit Program(const QString& dataFolder)
    {
        // The book learns its file before the window exists. startsOnTheDefaultTariffs finds 125
        // rows without any explicit load, so the file is read while the window is being built.
        book.setCurrentTariffsPath(settings.create(dataFolder));
        window = std::make_unique<gui::TFmTariffs>(prompt, book, settings);
    }
};

// Lists the Code column of every data row, skipping the fixed rows. Tests add 1 to a position in
// this list to get the grid row, which holds while the grid has one fixed row.
QStringList codes(const TXStringGrid& grid)
{
    QStringList result;
    const int code = grid.FindColumnByTitle(s("Code"));
    for (int r = grid.FixedRows(); r < grid.RowCount(); ++r)
        result.append(grid.Cells(code, r));
    return result;
}

} // namespace

class TariffsWindowTest final : public QObject
{
    Q_OBJECT

private:
    // Temporary folder holding Default.trf for the whole run. Every Program uses it as its data
    // folder, so a save in one test persists into the next.
    QTemporaryDir m_data;

private Q_SLOTS:
    void initTestCase()
    {
        // The default tariffs, made from the samples as the build makes them.
        ScriptedPrompt prompt;
        tariffs::TariffsBook book(prompt);
        QFile tsv(test::sourceDir() + s("/data/samples/constantza-tariffs.tsv"));
        QVERIFY(tsv.open(QIODevice::ReadOnly));
        // An empty result from the import is what the test takes as success; the same holds for
        // the scripts import below.
        QVERIFY(tariffs::TariffsInterchange::importTsv(book, tsv.readAll()).isEmpty());
        QVERIFY(
            tariffs::TariffsInterchange::importScripts(book, test::sourceDir() + s("/data/samples/scripts"))
                .isEmpty());
        // The file goes into the shared folder under the name that settings.create later resolves
        // to, as the first test's window title confirms.
        book.setCurrentTariffsPath(m_data.filePath(s("Default.trf")));
        book.setForceSave(true);
        QVERIFY(book.SaveTariffsFile());
    }

    void startsOnTheDefaultTariffs()
    {
        Program program(m_data.path());
        gui::TFmTariffs& window = *program.window;
        QCOMPARE(window.windowTitle(), s("Tariffs sections - Default.trf"));
        // Counts tariff rows across all nine sections of the sample data.
        QCOMPARE(program.book.CountTariffRows(), 125);
        QCOMPARE(window.pcTariffs()->count(), 9);
        QCOMPARE(window.pcTariffs()->tabText(8), s("Agency"));
        QCOMPARE(window.cbxSubjOpName()->currentText(), s("calling the port"));
        QCOMPARE(window.efSubjName()->text(), s("Constantza"));
        QVERIFY(!window.btSave()->isEnabled());
        QVERIFY(!window.btEdit()->isEnabled());
        QVERIFY(window.btPrintCrt()->isEnabled());
        // Row 0 of each section model is the grid's title row. The view hides it, and the titles
        // are served as header data instead, as the next check shows.
        QVERIFY(window.gridView(0)->isRowHidden(0));
        QCOMPARE(program.book.sectionGrid(0).headerData(1, Qt::Horizontal).toString(), s("Code"));
        // Index of the tariff column in the default column layout; other tests use it to locate
        // the highlighted cell.
        QCOMPARE(window.currentColumns().tariff, 5);
        // Opening the window on a good file must not raise any question.
        QVERIFY(program.prompt.log().empty());
    }

    // Every Alt key of the window reaches one command ("&Edit" and the search's end both had Alt+E).
    void eachMnemonicBelongsToOneCommand()
    {
        Program program(m_data.path());
        QMap<QChar, QStringList> byKey;
        for (const QAbstractButton* button : program.window->findChildren<QAbstractButton*>()) {
            QString text = button->text();
            // Escaped ampersands go first so they are not taken for a mnemonic: "Fish && Chips"
            // becomes "Fish  Chips" and has no key.
            text.remove(QLatin1String("&&"));
            const qsizetype at = text.indexOf(QLatin1Char('&'));
            // A trailing '&' has no following character and is skipped.
            if (at >= 0 && at + 1 < text.size())
                byKey[text.at(at + 1).toUpper()] << button->text();
        }
        // Requires at least eight distinct keys, so the uniqueness loop cannot pass just because
        // few buttons were found.
        QVERIFY(byKey.size() >= 8);
        for (auto it = byKey.cbegin(); it != byKey.cend(); ++it)
            QVERIFY2(it.value().size() == 1, qPrintable(it.value().join(QLatin1String(", "))));
        // The search's end button now uses D, which keeps E for Edit alone.
        QCOMPARE(program.window->findChild<QPushButton*>(s("btFindEnd"))->text(), s("En&d search"));
    }

    void editsInsertsDeletesSavesAndRestarts()
    {
        {
            Program program(m_data.path());
            gui::TFmTariffs& window = *program.window;
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            TXStringGrid& quay = program.book.sectionGrid(1);
            QTableView* view = window.gridView(1);
            window.pcTariffs()->setCurrentIndex(1);
            // currentGrid() must return the same object as the book's section, not a copy.
            QCOMPARE(&window.currentGrid(), &quay);

            // An edit through the view marks the tariffs and enables Save.
            QVERIFY(quay.setData(quay.index(1, 3), s("Quay dues, edited")));
            QVERIFY(window.btSave()->isEnabled());
            QVERIFY(window.autoSaveTimer()->isActive());

            // Ctrl+Insert adds a row below the current one; the user types a code into it.
            const int rowsBefore = quay.RowCount();
            view->setFocus();
            // With row 2 current, Ctrl+Insert puts the new row at 3, which is the row the next
            // lines fill.
            view->setCurrentIndex(quay.index(2, 1));
            QTest::keyClick(view, Qt::Key_Insert, Qt::ControlModifier);
            QCOMPARE(quay.RowCount(), rowsBefore + 1);
            QVERIFY(quay.setData(quay.index(3, 1), s("Q99")));
            QVERIFY(quay.setData(quay.index(3, 3), s("New quay tariff")));

            // Ctrl+Delete asks first: No keeps the row, Yes deletes it.
            view->setCurrentIndex(quay.index(1, 1));
            // Cells takes the column first and the row second, the reverse of index(row, column).
            // The code is read before the delete so its absence can be checked afterwards.
            const QString deleted = quay.Cells(1, 1);
            // The answer is queued before the key press, because the question is asked during the
            // key handling.
            program.prompt.addAnswer(s("No"));
            QTest::keyClick(view, Qt::Key_Delete, Qt::ControlModifier);
            QCOMPARE(quay.RowCount(), rowsBefore + 1);
            QCOMPARE(program.prompt.log().back().message.text, gui::TFmTariffs::deleteQuestion());
            // No is the default button, so pressing Enter at the question keeps the row.
            QCOMPARE(program.prompt.log().back().message.defaultButton, DialogButton::No);
            program.prompt.addAnswer(s("Yes"));
            QTest::keyClick(view, Qt::Key_Delete, Qt::ControlModifier);
            QCOMPARE(quay.RowCount(), rowsBefore);
            QVERIFY(!codes(quay).contains(deleted));

            // Saving clears the modified state, so Save is disabled afterwards and the save is
            // recorded as made by the user.
            QTest::mouseClick(window.btSave(), Qt::LeftButton);
            QVERIFY(!window.btSave()->isEnabled());
            QVERIFY(window.TariffsSavedByUser());
            window.close();
        }
        Program restarted(m_data.path());
        const TXStringGrid& quay = restarted.book.sectionGrid(1);
        QVERIFY(codes(quay).contains(s("Q99")));
        // The list position plus 1 gives the grid row, and column 3 holds the tariff's text.
        QCOMPARE(quay.Cells(3, codes(quay).indexOf(s("Q99")) + 1), s("New quay tariff"));
        // 12 data rows after the restart: the count excluding the single fixed row, back at its
        // starting value because one row was inserted and one deleted.
        QCOMPARE(quay.RowCount() - 1, 12);
        // Q10 is the code the Yes answer deleted, so the delete reached the file too.
        QVERIFY(!codes(quay).contains(s("Q10")));
        QVERIFY(restarted.prompt.log().empty());
    }

    void scriptTariffsKeepTheirScriptsInStep()
    {
        Program program(m_data.path());
        gui::TFmTariffs& window = *program.window;
        const TXStringGrid& scripts = program.book.xsgScripts();
        // The script's name sits in column 0 of the scripts grid; the names are re-read on each
        // call so every check sees the current state.
        const auto scriptNames = [&scripts] {
            QStringList names;
            for (int r = scripts.FixedRows(); r < scripts.RowCount(); ++r)
                names.append(scripts.Cells(0, r));
            return names;
        };
        QCOMPARE(scriptNames(), (QStringList{s("PU30"), s("TM40")}));

        // Renaming a formula tariff leaves the scripts alone; renaming a script tariff renames its script.
        TXStringGrid& utilities = program.book.sectionGrid(7);
        const int pu30 = static_cast<int>(codes(utilities).indexOf(s("PU30"))) + 1;
        // Row 1 of the utilities section is a formula tariff, so renaming it leaves the script
        // list unchanged.
        QVERIFY(utilities.setData(utilities.index(1, 1), s("PU09")));
        QCOMPARE(scriptNames(), (QStringList{s("PU30"), s("TM40")}));
        QVERIFY(utilities.setData(utilities.index(pu30, 1), s("PU31")));
        QCOMPARE(scriptNames(), (QStringList{s("PU31"), s("TM40")}));
        // The rename also rewrote the script's text, whose first line carries the program name.
        QVERIFY(scripts.Cells(1, 1).startsWith(s("program PU31;")));

        // Deleting a script tariff deletes its script.
        TXStringGrid& tugs = program.book.sectionGrid(4);
        QTableView* view = window.gridView(4);
        window.pcTariffs()->setCurrentIndex(4);
        // Adding 1 to TM40's list position gives its grid row, and column 1 is the code column
        // where the cursor lands.
        view->setCurrentIndex(tugs.index(static_cast<int>(codes(tugs).indexOf(s("TM40"))) + 1, 1));
        program.prompt.addAnswer(s("Yes"));
        QTest::keyClick(view, Qt::Key_Delete, Qt::ControlModifier);
        QVERIFY(!codes(tugs).contains(s("TM40")));
        // Only PU31 is left. Marking the book unmodified keeps these changes out of Default.trf,
        // which the print test still needs with PU30 and TM40's section intact.
        QCOMPARE(scriptNames(), QStringList{s("PU31")});
        program.book.setTariffsModified(false); // leave the file as it is
    }

    void showsATariffByItsCode()
    {
        Program program(m_data.path());
        gui::TFmTariffs& window = *program.window;
        window.ShowTariffByCode(s("xTMR11"), false);
        // xTMR11 lives in section 4, so showing it switches the tab there.
        QCOMPARE(window.pcTariffs()->currentIndex(), 4);
        QCOMPARE(&window.currentGrid(), &program.book.sectionGrid(4));
        const QModelIndex current = window.gridView(4)->currentIndex();
        QCOMPARE(current.column(), window.currentColumns().tariff);
        // Column 1 of the highlighted row holds the code that was asked for.
        QCOMPARE(program.book.sectionGrid(4).Cells(1, current.row()), s("xTMR11"));
    }

    // Shown, the window gives the keyboard to the current section's grid (on the highlighted tariff when a
    // code was shown), so what the user types never goes into the subject.
    void theGridHasTheKeyboard()
    {
        Program program(m_data.path());
        gui::TFmTariffs& window = *program.window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(window.focusWidget(), window.gridView(0));
        // Hiding and showing again proves the focus is chosen on each show, not only the first
        // one.
        window.hide();
        window.ShowTariffByCode(s("xTMR11"), false);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(window.focusWidget(), window.gridView(4));
        QCOMPARE(window.gridView(4)->currentIndex().column(), window.currentColumns().tariff);
        window.hide();
        // Showing and moving focus must not mark the tariffs modified.
        QVERIFY(!program.book.TariffsModified());
    }

    void closingSavesWithoutAQuestion()
    {
        {
            Program program(m_data.path());
            program.window->show();
            // Editing the subject alone is enough to mark the tariffs modified.
            program.window->efSubjName()->setText(s("Mangalia"));
            QVERIFY(program.book.TariffsModified());
            program.window->close();
            // The close saved without putting any question to the user.
            QVERIFY(program.prompt.log().empty());
        }
        Program restarted(m_data.path());
        // From here on, Default.trf carries Mangalia as its subject for every later test.
        QCOMPARE(restarted.window->efSubjName()->text(), s("Mangalia"));
    }

    // "&Print" through the window's button: No prints the nine sections in Tag order, each from a new page
    // under its caption with its title row once; Yes prints the current section alone.
    void printsAllSectionsOrTheCurrentOne()
    {
        // The page texts are read back with pdftotext, so the test is skipped where that tool is
        // absent.
        if (!test::toolAvailable(s("pdftotext")))
            QSKIP("poppler-utils is not installed (scripts/install-deps.sh installs it)");
        QTemporaryDir out;
        Program program(m_data.path());
        gui::TFmTariffs& window = *program.window;
        // Holds the first line of every page, taken as the section caption printed at the page's
        // top.
        QStringList headers; // the first line of every page
        QString text;
        // Replaces the preview: it renders the chosen sections into a PDF in the temporary folder,
        // then reads each page's first line and the whole text back.
        window.printAction()->setPreviewer([&](gui::TariffsSectionsPrinter& printer) {
            const QString path = out.filePath(s("sections.pdf"));
            int pages = 0;
            {
                // Scoped so the printing device is destroyed before the file is read back.
                QPrinter device(QPrinter::HighResolution);
                device.setOutputFormat(QPrinter::PdfFormat);
                device.setOutputFileName(path);
                pages = printer.renderTo(device);
            }
            headers.clear();
            for (int page = 1; page <= pages; ++page)
                headers.append(
                    test::pdfText(path, page).trimmed().section(QLatin1Char('\n'), 0, 0).trimmed());
            text = test::pdfText(path);
            return 1;
        });
        // std::unique only merges neighbouring duplicates, so a section spanning pages counts
        // once: {Quay, Quay, Basin} becomes {Quay, Basin}. A section that came back after another
        // would still appear twice and fail the order check.
        const auto sectionsOf = [](QStringList pages) {
            pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
            return pages;
        };

        // No at the question means all sections.
        program.prompt.addAnswer(s("No"));
        window.btPrintCrt()->click();
        QCOMPARE(sectionsOf(headers),
                 (QStringList{s("Port Access"), s("Quay"), s("Basin"), s("Pilotage"), s("Tugs and Mooring"),
                              s("Naval Authority"), s("Special Cases"), s("Port Utilities"), s("Agency")}));
        // Nine "Remark" occurrences means one title row per section, not one per page.
        QCOMPARE(text.count(s("Remark")), 9);
        QVERIFY(text.contains(s("xTMR11")));
        QVERIFY(text.contains(s("PU30")));
        // The print run leaves the button caption unchanged.
        QCOMPARE(window.btPrintCrt()->text(), s("&Print"));

        window.pcTariffs()->setCurrentIndex(4);
        program.prompt.addAnswer(s("Yes"));
        window.btPrintCrt()->click();
        QCOMPARE(sectionsOf(headers), QStringList{s("Tugs and Mooring")});
        QCOMPARE(text.count(s("Remark")), 1);
        QVERIFY(text.contains(s("xTMR11")));
        // PU30 belongs to Port Utilities, so a run over Tugs and Mooring alone must not contain
        // it.
        QVERIFY(!text.contains(s("PU30")));
        // Two clicks, one question each.
        QCOMPARE(program.prompt.log().size(), size_t(2));
        QVERIFY(!program.book.TariffsModified());
    }

    // The logo and colour options come from the settings at the time of printing.
    void printSettingsFollowTheSettings()
    {
        QTemporaryDir pictures;
        const QString logoFile = pictures.filePath(s("logo.png"));
        // An odd 5x7 size makes the loaded logo easy to tell from any other picture.
        QImage picture(5, 7, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(logoFile));

        Program program(m_data.path());
        // Defaults with no settings written: black and white, no logo, and a logo position on the
        // header.
        gui::TariffsPrintSettings printed = program.window->printSettings();
        QVERIFY(printed.blackAndWhite);
        QVERIFY(!printed.printLogo);
        QVERIFY(printed.logoOnHeader);

        // printSettings() reads these keys every time it is called, so the change shows without
        // rebuilding the window.
        program.settings.setValue(s("cbfTSPrintBW"), false);
        program.settings.setValue(s("cbfTSPrintLogo"), true);
        program.settings.setValue(s("rbfTSLogoFtr"), true);
        program.settings.setValue(s("efTSLogoPath"), logoFile);
        printed = program.window->printSettings();
        QVERIFY(!printed.blackAndWhite);
        QVERIFY(printed.printLogo);
        QVERIFY(!printed.logoOnHeader);
        QCOMPARE(printed.logo.size(), QSize(5, 7));

        // A missing file leaves the built-in logo.
        program.settings.setValue(s("efTSLogoPath"), pictures.filePath(s("gone.png")));
        // A null image is how printSettings reports that no picture was loaded.
        QVERIFY(program.window->printSettings().logo.isNull());
    }

    void aFirstStartCopiesTheDefaultsAndTheTariffsButtonShowsThem()
    {
        QTemporaryDir empty;
        ScriptedPrompt prompt;
        // Starts the whole application on an empty folder, as a first start would.
        gui::AppWindows windows(prompt, empty.path(), {});
        windows.create();
        // create() copied the default tariffs into the empty folder and pointed the main window
        // and the book at the copy.
        QVERIFY(QFile::exists(empty.filePath(s("Default.trf"))));
        QCOMPARE(windows.FmMain()->tariffsPath(), empty.filePath(s("Default.trf")));
        QCOMPARE(windows.tariffsBook()->CountTariffRows(), 125);
        QVERIFY(prompt.log().empty());

        bool shown = false;
        // The check right after click() needs this to have already run, so the click must spin an
        // event loop while the tariffs window is up. Closing it here lets that loop end and the
        // click return.
        QTimer::singleShot(0, windows.FmTariffs(), [&] {
            shown = windows.FmTariffs()->isVisible();
            windows.FmTariffs()->close();
        });
        auto* button = windows.FmMain()->findChild<QToolButton*>(s("sbtUpdateTariffs"));
        QVERIFY(button->isEnabled());
        button->click();
        QVERIFY(shown);
        QVERIFY(!windows.FmTariffs()->isVisible());
    }

    void theAutoSaveWarningAsksAndSaves()
    {
        Program program(m_data.path());
        gui::TFmTariffs& window = *program.window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.efSubjName()->setText(window.efSubjName()->text() + s(" (Agigea)"));
        QVERIFY(window.autoSaveTimer()->isActive());
        // The autosave interval is 5 minutes, which is 300000 ms.
        QCOMPARE(window.autoSaveTimer()->interval(), 5 * 60 * 1000);
        program.prompt.addAnswer(s("Yes"));
        // Restarting with 1 ms makes the warning fire almost at once instead of after five
        // minutes.
        window.autoSaveTimer()->start(1);
        // QTRY_VERIFY keeps processing events until the timer has fired, the question has been
        // answered Yes and the save is done.
        QTRY_VERIFY(!program.book.TariffsModified());
        // The autosave question is the only one asked.
        QCOMPARE(program.prompt.messageTexts(), QStringList{gui::TFmTariffs::autoSaveQuestion()});
        QVERIFY(!program.book.TariffsModified());
        QVERIFY(!window.btSave()->isEnabled());
    }
};

TARVEX_GUI_TEST_MAIN(TariffsWindowTest)
#include "TariffsWindowTest.moc"
