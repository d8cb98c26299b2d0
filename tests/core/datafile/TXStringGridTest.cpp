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
    grid->setRowCount(1 + std::max<int>(1, int(rows.size())));
    for (int c = 0; c < titles.size(); ++c)
        grid->setCells(c, 0, titles.at(c));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c)
            grid->setCells(c, r + 1, rows.at(r).at(c));
    }
    return grid;
}

QStringList column(const TXStringGrid& grid, int col)
{
    QStringList texts;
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
    EXPECT_EQ(grid->FindColumnByTitle(QStringLiteral(" Tariff ")), 1) << "first equal column wins";
    EXPECT_EQ(grid->FindColumnByTitle(QStringLiteral("tariff")), -1) << "letter case counts";
    EXPECT_EQ(grid->FindColumnByTitle(QStringLiteral("Remark")), 2) << "through the defined title";
    for (int c = 0; c < 3; ++c)
        grid->setCells(c, 0, QString());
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
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(column(*grid, 1), QStringList({QString(), QStringLiteral("2")}));
    EXPECT_FALSE(grid->DeleteEmptyRows()) << "nothing left to remove";
    grid->ClearGrid();
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->Cells(0, 0), QStringLiteral("Code")) << "fixed rows stay";
    EXPECT_TRUE(grid->IsGridEmpty());
    EXPECT_FALSE(grid->DeleteEmptyRows()) << "the last data row is emptied, not removed";
    EXPECT_EQ(grid->Image(), QByteArray("Code\tTariff\t\r\n\t\t\r\n"));
}

TEST(TXStringGrid, CopyGridToCopiesCountsAndCells)
{
    auto source = makeGrid(kTitles, {{QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("c")}});
    source->setFixedCols(1);
    TXStringGrid target(QStringLiteral("xsgOther"));
    target.setCells(4, 4, QStringLiteral("old"));
    source->CopyGridTo(target);
    EXPECT_EQ(target.ColCount(), 2);
    EXPECT_EQ(target.RowCount(), 3);
    EXPECT_EQ(target.FixedCols(), 1);
    EXPECT_EQ(target.FixedRows(), 1);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(target.RowCells(r), source->RowCells(r));
}
