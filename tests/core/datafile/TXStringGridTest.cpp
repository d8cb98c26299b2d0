/*
 * Tests the string grid as a table model: row 0 holds column titles as a fixed row, with data rows
 * below it. Image serialises every row as tab-separated cells, each followed by a tab, with the
 * line ending in CR LF. makeGrid builds a grid from titles and data rows, and column lists one
 * column's data rows. The tests cover title lookup, clearing, copying, row insertion and deletion
 * with their signals and veto callbacks, row keys, user edits against program writes, sorting,
 * filter levels, column order in the image and defined cells. Several attach
 * QAbstractItemModelTester in fatal mode, so every model change must also keep the model's
 * signalling consistent.
 */
#include "datafile/TXStringGrid.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tarvex;

namespace {

// A grid of `cols` columns with row 0 as titles and the given data rows.
std::unique_ptr<TXStringGrid> makeGrid(const QStringList& titles, const QList<QStringList>& rows = {})
{
    auto grid = std::make_unique<TXStringGrid>(QStringLiteral("xsgTest"));
    grid->setColCount(int(titles.size()));
    grid->setFixedCols(0);
    // At least one data row, even when rows is empty; e.g. four rows give RowCount 5.
    grid->setRowCount(1 + std::max<int>(1, int(rows.size())));
    for (int c = 0; c < titles.size(); ++c)
        grid->setCells(c, 0, titles.at(c));
    for (int r = 0; r < rows.size(); ++r) {
        // Rows shorter than the titles leave the later cells empty, so {} gives a fully empty row.
        for (int c = 0; c < rows.at(r).size(); ++c)
            grid->setCells(c, r + 1, rows.at(r).at(c));
    }
    return grid;
}

QStringList column(const TXStringGrid& grid, int col)
{
    QStringList texts;
    // Starts at FixedRows so the title row is skipped.
    for (int r = grid.FixedRows(); r < grid.RowCount(); ++r)
        texts.append(grid.Cells(col, r));
    return texts;
}

const QStringList kTitles = {QStringLiteral("Code"), QStringLiteral("Tariff")};

} // namespace

TEST(TXStringGrid, FindColumnByTitleTrimsAndFallsBackToTheDefinedTitle)
{
    auto grid = makeGrid({QStringLiteral("A"), QStringLiteral(" Tariff"), QStringLiteral("Tariff")});
    grid->setDefinedCells(
        {{0, 0, QStringLiteral("A")}, {1, 0, QStringLiteral("Tariff ")}, {2, 0, QStringLiteral("Remark")}});
    // Titles and the sought text are compared after trimming, so " Tariff" in column 1 is found
    // before "Tariff" in column 2.
    EXPECT_EQ(grid->FindColumnByTitle(QStringLiteral(" Tariff ")), 1) << "first equal column wins";
    EXPECT_EQ(grid->FindColumnByTitle(QStringLiteral("tariff")), -1) << "letter case counts";
    // Column 2 shows "Tariff", but its defined title "Remark" is searched too.
    EXPECT_EQ(grid->FindColumnByTitle(QStringLiteral("Remark")), 2) << "through the defined title";
    for (int c = 0; c < 3; ++c)
        grid->setCells(c, 0, QString());
    // With every title cell blank, the trimmed defined title "Tariff " still finds column 1.
    EXPECT_EQ(grid->FindColumnByTitle(QStringLiteral("Tariff")), 1);
    grid->setFixedRows(0);
    EXPECT_EQ(grid->FindColumnByTitle(QStringLiteral("Tariff")), -1) << "no fixed row";
    grid->setColCount(0);
    EXPECT_EQ(grid->FindColumnByTitle(QString()), -1) << "no columns";
}

TEST(TXStringGrid, ClearDeleteEmptyRowsAndIsGridEmpty)
{
    auto grid =
        makeGrid(kTitles, {{QStringLiteral("PA1"), QString()}, {}, {QString(), QStringLiteral("2")}, {}});
    EXPECT_FALSE(grid->IsGridEmpty());
    EXPECT_TRUE(grid->DeleteEmptyRows());
    // Both empty rows go, leaving the title row and two data rows.
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(column(*grid, 1), QStringList({QString(), QStringLiteral("2")}));
    EXPECT_FALSE(grid->DeleteEmptyRows()) << "nothing left to remove";
    grid->ClearGrid();
    // ClearGrid keeps the fixed row and leaves one emptied data row.
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->Cells(0, 0), QStringLiteral("Code")) << "fixed rows stay";
    EXPECT_TRUE(grid->IsGridEmpty());
    EXPECT_FALSE(grid->DeleteEmptyRows()) << "the last data row is emptied, not removed";
    // The image holds the title row and one row of empty cells, each cell followed by a tab.
    EXPECT_EQ(grid->Image(), QByteArray("Code\tTariff\t\r\n\t\t\r\n"));
}

TEST(TXStringGrid, CopyGridToCopiesCountsAndCells)
{
    auto source = makeGrid(kTitles, {{QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("c")}});
    source->setFixedCols(1);
    TXStringGrid target(QStringLiteral("xsgOther"));
    // The target starts with a different shape; CopyGridTo must set its column, row and fixed
    // counts from the source.
    target.setCells(4, 4, QStringLiteral("old"));
    source->CopyGridTo(target);
    EXPECT_EQ(target.ColCount(), 2);
    EXPECT_EQ(target.RowCount(), 3);
    EXPECT_EQ(target.FixedCols(), 1);
    EXPECT_EQ(target.FixedRows(), 1);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(target.RowCells(r), source->RowCells(r));
}

TEST(TXStringGrid, RowInsertionAndDeletionFireEventsAndHonourAccept)
{
    auto grid = makeGrid(kTitles, {{QStringLiteral("a")}, {QStringLiteral("b")}});
    QAbstractItemModelTester tester(grid.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QStringList log;
    QObject::connect(grid.get(), &TXStringGrid::OnAfterRowInsert, grid.get(),
                     [&](int row) { log << QStringLiteral("inserted %1").arg(row); });
    QObject::connect(grid.get(), &TXStringGrid::OnAfterRowDelete, grid.get(),
                     [&](int row) { log << QStringLiteral("deleted %1").arg(row); });
    bool acceptDelete = false;
    // The before-delete callback gets the row and sets accept. With accept false, DeleteRow
    // returns false and emits no OnAfterRowDelete, as the log shows.
    grid->setOnBeforeRowDelete([&](TXStringGrid&, int row, bool& accept) {
        log << QStringLiteral("delete? %1").arg(row);
        accept = acceptDelete;
    });

    EXPECT_TRUE(grid->InsertRow(2));
    EXPECT_EQ(grid->Row(), 2) << "the new row is the current row";
    EXPECT_EQ(column(*grid, 0), QStringList({QStringLiteral("a"), QString(), QStringLiteral("b")}));
    EXPECT_FALSE(grid->DeleteRow(1)) << "refused";
    EXPECT_EQ(grid->RowCount(), 4);
    acceptDelete = true;
    EXPECT_TRUE(grid->DeleteRow(1));
    EXPECT_FALSE(grid->DeleteRow(0)) << "fixed rows are never deleted";
    EXPECT_FALSE(grid->InsertRow(0)) << "no row above the fixed rows";
    EXPECT_EQ(log, QStringList({QStringLiteral("inserted 2"), QStringLiteral("delete? 1"),
                                QStringLiteral("delete? 1"), QStringLiteral("deleted 1")}));
    // Row 1 ("a") was deleted, leaving the inserted empty row and then b.
    EXPECT_EQ(grid->Image(), QByteArray("Code\tTariff\t\r\n\t\t\r\nb\t\t\r\n")) << "image retaken";

    grid->setOnBeforeRowInsert([](TXStringGrid&, int, bool& accept) { accept = false; });
    EXPECT_FALSE(grid->InsertRow(1));
    EXPECT_TRUE(grid->DeleteRow(1));
    // The last data row is emptied rather than removed, and DeleteRow still returns true.
    EXPECT_TRUE(grid->DeleteRow(1)) << "the only data row is emptied instead";
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_TRUE(grid->IsGridEmpty());
}

TEST(TXStringGrid, RowKeysAndRowInsertUseEmpty)
{
    auto grid = makeGrid(kTitles, {{QStringLiteral("a")}, {QStringLiteral("b")}});
    grid->setRow(1);
    EXPECT_FALSE(grid->HandleRowKey(TXStringGrid::RowKey::InsertBelow)) << "ExtendedKeys is off";
    grid->setExtendedKeys(true);
    grid->setRowInsertUseEmpty(true);

    // InsertBelow adds an empty row below current row 1 and makes it current.
    EXPECT_TRUE(grid->HandleRowKey(TXStringGrid::RowKey::InsertBelow));
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_FALSE(grid->HandleRowKey(TXStringGrid::RowKey::InsertAt)) << "at the empty inserted row: nothing";
    EXPECT_TRUE(grid->HandleRowKey(TXStringGrid::RowKey::InsertBelow));
    // With RowInsertUseEmpty, the unused empty row is removed before the new one is inserted, so
    // the count stays 4: titles, a, the new empty row and b.
    EXPECT_EQ(grid->RowCount(), 4) << "the unused empty row went before the new one came";
    grid->setCells(0, grid->Row(), QStringLiteral("typed"));
    // InsertAt puts an empty row at the current row, pushing "typed" down to row 3.
    EXPECT_TRUE(grid->HandleRowKey(TXStringGrid::RowKey::InsertAt));
    EXPECT_EQ(column(*grid, 0),
              QStringList({QStringLiteral("a"), QString(), QStringLiteral("typed"), QStringLiteral("b")}));
    // Delete removes the current row, the empty one just inserted.
    EXPECT_TRUE(grid->HandleRowKey(TXStringGrid::RowKey::Delete));
    EXPECT_EQ(column(*grid, 0),
              QStringList({QStringLiteral("a"), QStringLiteral("typed"), QStringLiteral("b")}));

    grid->setRowInsertUseEmpty(false);
    grid->setRow(1);
    // Without RowInsertUseEmpty, each InsertAt adds a row even beside an empty one: 4 becomes 6.
    EXPECT_TRUE(grid->HandleRowKey(TXStringGrid::RowKey::InsertAt));
    EXPECT_TRUE(grid->HandleRowKey(TXStringGrid::RowKey::InsertAt));
    EXPECT_EQ(grid->RowCount(), 6) << "without RowInsertUseEmpty empty rows pile up";
}

TEST(TXStringGrid, UserEditsFireSyncAndUpdateButProgramWritesDoNot)
{
    auto grid = makeGrid(kTitles, {{QStringLiteral("a"), QStringLiteral("1")}});
    QStringList log;
    QObject::connect(grid.get(), &TXStringGrid::OnSync, grid.get(),
                     [&](int col, const QString& before, const QString& after) {
                         log << QStringLiteral("sync %1 %2>%3").arg(col).arg(before, after);
                     });
    QObject::connect(grid.get(), &TXStringGrid::OnAfterGridUpdate, grid.get(),
                     [&](int col, int row) { log << QStringLiteral("update %1,%2").arg(col).arg(row); });
    // setCells is a program write, so it emits neither OnSync nor OnAfterGridUpdate.
    grid->setCells(1, 1, QStringLiteral("2"));
    // setData is a user edit: OnSync gets the column with the old and new text, then
    // OnAfterGridUpdate follows. Setting the same text again emits nothing.
    EXPECT_TRUE(grid->setData(grid->index(1, 1), QStringLiteral("3")));
    grid->setData(grid->index(1, 1), QStringLiteral("3"));
    EXPECT_EQ(log, QStringList({QStringLiteral("sync 1 2>3"), QStringLiteral("update 1,1")}));
    EXPECT_EQ(grid->Image(), QByteArray()) << "cell edits alone do not retake the image";
    // index takes row then column, so index(0, 1) is column 1's title cell.
    EXPECT_FALSE(grid->flags(grid->index(0, 1)).testFlag(Qt::ItemIsEditable)) << "title row";
    EXPECT_TRUE(grid->flags(grid->index(1, 1)).testFlag(Qt::ItemIsEditable));
}

TEST(TXStringGrid, SortsDataRowsByTextOrNumber)
{
    auto grid = makeGrid(kTitles, {{QStringLiteral("b"), QStringLiteral("10")},
                                   {QStringLiteral("A"), QStringLiteral("9")},
                                   {QStringLiteral("a"), QStringLiteral("x")},
                                   {QStringLiteral("c"), QStringLiteral("-1.5")}});
    QAbstractItemModelTester tester(grid.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Text sort with case only as a tie-break, so "A" comes before "a" and both before "b".
    grid->SortColumn(0);
    EXPECT_EQ(column(*grid, 0), QStringList({QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("b"),
                                             QStringLiteral("c")}));
    EXPECT_EQ(grid->Cells(0, 0), QStringLiteral("Code")) << "fixed rows stay";
    TXStringColumn numeric;
    numeric.NumericOnly = true;
    grid->setColumn(1, numeric);
    // With NumericOnly, "x" sorts as 0, so in descending order it falls between 9 and -1.5.
    grid->sort(1, Qt::DescendingOrder);
    EXPECT_EQ(column(*grid, 1), QStringList({QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("x"),
                                             QStringLiteral("-1.5")}))
        << "a text that is not a number sorts as 0";
}

TEST(TXStringGrid, FiltersHideRowsUpToFourLevelsAndTheImageSeesThrough)
{
    auto grid = makeGrid(kTitles, {{QStringLiteral("PA1"), QStringLiteral("F")},
                                   {QStringLiteral("PA2"), QString()},
                                   {QStringLiteral("PA3"), QStringLiteral("F")},
                                   {QStringLiteral("PA0"), QString()}});
    QAbstractItemModelTester tester(grid.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The default sort column sets the row order in the image and the order rows take when filters
    // are removed.
    grid->setColSortDefault(0);
    grid->SortColumn(0);
    grid->RetakeImage();
    const QByteArray sortedImage = grid->Image();

    // First level: column 1 equal to "F" keeps PA1 and PA3.
    ASSERT_TRUE(grid->AddFilter(1, QStringLiteral("F")));
    EXPECT_EQ(column(*grid, 0), QStringList({QStringLiteral("PA1"), QStringLiteral("PA3")}));
    grid->RetakeImage();
    EXPECT_EQ(grid->FilterLevels(), 1) << "taking the image leaves the filter on";
    EXPECT_EQ(grid->Image().size(), sortedImage.size());
    // Second level: a predicate on the row's cells keeps only PA3.
    ASSERT_TRUE(
        grid->AddFilter([](const QStringList& cells) { return cells.at(0) == QLatin1String("PA3"); }));
    // Third level: no row has "none" in column 0, so every row is hidden.
    ASSERT_TRUE(grid->AddFilter(0, QStringLiteral("none")));
    EXPECT_EQ(grid->RowCount(), 2) << "every row hidden: one empty row shows";
    // The fourth level is accepted; a fifth is refused.
    ASSERT_TRUE(grid->AddFilter(0, QString()));
    EXPECT_FALSE(grid->AddFilter(0, QString())) << "four levels at most";
    grid->RetakeImage();
    EXPECT_EQ(grid->Image(), sortedImage) << "the image holds every row, sorted by the default column";

    // RemoveFilter drops one level; RemoveAllFilters drops the rest.
    EXPECT_TRUE(grid->RemoveFilter());
    grid->RemoveAllFilters();
    EXPECT_EQ(grid->FilterLevels(), 0);
    EXPECT_EQ(column(*grid, 0), QStringList({QStringLiteral("PA0"), QStringLiteral("PA1"),
                                             QStringLiteral("PA2"), QStringLiteral("PA3")}))
        << "the placeholder row went; rows came back sorted";

    grid->setColSortDefault(-1);
    grid->AddFilter(1, QStringLiteral("F"));
    grid->RemoveFilter();
    // PA0 and PA2 were hidden by the "F" filter, so they return after PA1 and PA3, in their
    // earlier order.
    EXPECT_EQ(column(*grid, 0), QStringList({QStringLiteral("PA1"), QStringLiteral("PA3"),
                                             QStringLiteral("PA0"), QStringLiteral("PA2")}))
        << "hidden rows come back after the visible ones";
}

TEST(TXStringGrid, ImageKeepsTheDefinedColumnOrder)
{
    auto grid = makeGrid({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
                         {{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}});
    // Moving column 2 to position 0 changes only the display order; ColumnOrder lists logical
    // columns by position.
    grid->MoveColumn(2, 0);
    EXPECT_EQ(grid->ColumnOrder(), QList<int>({2, 0, 1}));
    grid->RetakeImage();
    // The image writes the columns in logical order A, B, C, whatever their display order.
    EXPECT_EQ(grid->Image(), QByteArray("A\tB\tC\t\r\n1\t2\t3\t\r\n"));
    EXPECT_EQ(grid->ColumnOrder(), QList<int>({2, 0, 1})) << "the user's order stays";
}

TEST(TXStringGrid, DefinedCellsParseAndPreContent)
{
    TXDefinedCell cell;
    // A defined cell is a six-digit column, a six-digit row, then the text: "000001000000Code"
    // gives column 1, row 0 and "Code".
    ASSERT_TRUE(TXDefinedCell::parse(QStringLiteral("000001000000Code"), &cell));
    EXPECT_EQ(cell.Col, 1);
    EXPECT_EQ(cell.Row, 0);
    EXPECT_EQ(cell.Text, QStringLiteral("Code"));
    // A string whose number fields are not six digits each, or contain a non-digit, is refused.
    EXPECT_FALSE(TXDefinedCell::parse(QStringLiteral("00001000000Code"), &cell));
    EXPECT_FALSE(TXDefinedCell::parse(QStringLiteral("0000x1000000"), &cell));

    TXStringGrid grid(QStringLiteral("xsgTugs"));
    // The cell at 9,9 lies outside the grid's initial size.
    grid.setDefinedCells({{1, 0, QStringLiteral("Tug")}, {9, 9, QStringLiteral("outside")}});
    EXPECT_EQ(grid.Cells(1, 0), QString()) << "without PreContent the grid starts blank";
    // The defined text becomes the column's design-time caption even while the cell itself stays
    // blank.
    EXPECT_EQ(grid.Column(1).DsgnTimeCaption, QStringLiteral("Tug"));
    grid.setPreContent(true);
    EXPECT_EQ(grid.Cells(1, 0), QStringLiteral("Tug"));
    EXPECT_EQ(grid.ColCount(), 5) << "cells outside the initial size are left out";
}
