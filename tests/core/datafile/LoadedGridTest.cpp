/*
 * Checks that a grid rebuilt from a tab-separated image agrees, cell by cell, with the codec's
 * text decoding of the same bytes. It also checks that every image retaken afterwards equals the
 * codec's encoding of that text. Each case builds a two-by-two grid, loads the image and compares
 * reads through Cells, RowCells and the item-model data against a Model. It then changes grid and
 * Model in step through writes, narrowing, row insertion, deletion and sorting, and compares again
 * after each.
 */
#include "common/RegionalSettings.h"
#include "datafile/GridImageCodec.h"
#include "datafile/TXStringGrid.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tarvex;

namespace {

// A grid rebuilt from an image keeps the image's bytes and reads cells from them; the same rows held as
// texts (the codec's decoding, padded to the grid's width) tell what every read and every retaken image
// must give.
struct Model
{
    // Cell texts per row; after pad every row has exactly the grid's column count, so expectSame
    // can index any column without running off a short row.
    QList<QStringList> rows;
    // Per-column numeric flags, passed to both decode and encode so a numeric column is read and
    // written with the same rules.
    QList<bool> numeric;

    void pad(int cols)
    {
        for (QStringList& row : rows)
            row.resize(cols);
    }
    // Encodes with the same machine regional settings that decode used, so numeric cells go
    // through one number format both ways.
    QByteArray image() const { return GridImageCodec::encode(rows, numeric, RegionalSettings::machine()); }
};

void expectSame(const TXStringGrid& grid, const Model& model, const char* step)
{
    ASSERT_EQ(grid.RowCount(), model.rows.size()) << step;
    for (int r = 0; r < grid.RowCount(); ++r) {
        EXPECT_EQ(grid.RowCells(r), model.rows.at(r)) << step << ", row " << r;
        for (int c = 0; c < grid.ColCount(); ++c) {
            // Cells takes column then row while index takes row then column; both paths must give
            // the same model text.
            EXPECT_EQ(grid.Cells(c, r), model.rows.at(r).at(c)) << step << ", cell " << c << "/" << r;
            EXPECT_EQ(grid.data(grid.index(r, c)).toString(), model.rows.at(r).at(c)) << step;
        }
    }
}

} // namespace

TEST(LoadedGrid, CellsAndRetakenImagesMatchTheTextForm)
{
    struct Case
    {
        const char* name;
        QByteArray image;
        bool numericSecond; // column 1 numeric
    };
    const Case cases[] = {
        {"plain rows", QByteArray("Code\tTariff\tRemark\t\r\nQ1\t0.5\tx\t\r\nQ2\t\t\t\r\n"), false},
        {"marks, Windows-1252 and unassigned bytes",
         QByteArray("T\tU\t\r\na\x1E"
                    "b\x1F"
                    "c\t\x80\xE9\x81\x9D\t\r\n\x01z\t\x1E\t\r\n"),
         false},
        {"short, wide and unterminated lines, CR and LF ends", QByteArray("A\tB\r\nx\ry\tz\tw\nlast"), false},
        {"empty lines", QByteArray("A\t\r\n\r\n\r\nb\t\r\n"), false},
        {"numeric column", QByteArray("A\tN\t\r\nq\t1,234.5\t\r\nr\t\t\r\ns\t-7\t\r\n"), true},
        {"titles only", QByteArray("A\tB\t\r\n"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TXStringGrid grid(QStringLiteral("xsgTest"));
        grid.setColCount(2);
        grid.setRowCount(2);
        if (c.numericSecond) {
            TXStringColumn column = grid.Column(1);
            column.NumericOnly = true;
            grid.setColumn(1, column);
        }
        Model model;
        model.numeric = {false, c.numericSecond};
        model.rows = GridImageCodec::decode(c.image, model.numeric, RegionalSettings::machine());
        // The grid was given two rows before loading and keeps at least that many, so a one-line
        // image such as "titles only" is matched by padding the model with an empty row.
        if (model.rows.size() < 2)
            model.rows.resize(2);

        // measure must count the same lines, and the same widest line, as a decode without numeric
        // columns, including short, wide and unterminated lines.
        const GridImageCodec::Extent extent = GridImageCodec::measure(c.image);
        const QList<QStringList> lines = GridImageCodec::decode(c.image, {}, RegionalSettings::machine());
        EXPECT_EQ(extent.rows, lines.size()) << "measured lines";
        qsizetype widest = 0;
        for (const QStringList& line : lines)
            widest = std::max(widest, line.size());
        EXPECT_EQ(extent.widest, widest) << "measured widest line";

        grid.RebuildFromImage(c.image);
        // Padding uses the column count after loading, which can exceed 2 when some line is wider.
        model.pad(grid.ColCount());
        // Right after loading, the image is the input bytes unchanged; only RetakeImage
        // re-encodes.
        EXPECT_EQ(grid.Image(), c.image) << "the image as loaded";
        expectSame(grid, model, "loaded");
        grid.RetakeImage();
        EXPECT_EQ(grid.Image(), model.image()) << "retaken unchanged";

        // Writes: the same text again, a new text, a text with a line break, an empty cell, a cell past
        // the row's stored cells.
        const std::function<void(int, int, QString)> write = [&](int col, int row, QString text) {
            grid.setCells(col, row, text);
            model.rows[row][col] = std::move(text);
        };
        const int last = grid.RowCount() - 1;
        // Writing back the text already in a cell must change nothing.
        write(0, last, grid.Cells(0, last));
        write(0, last, QStringLiteral("new \u20AC"));
        write(1, 0, QStringLiteral("two\r\nlines"));
        // The last column may lie past the cells a short line stored; the write must still land in
        // that cell.
        write(grid.ColCount() - 1, 1, QString());
        write(grid.ColCount() - 1, last, QStringLiteral("end"));
        expectSame(grid, model, "written");
        grid.RetakeImage();
        EXPECT_EQ(grid.Image(), model.image()) << "retaken after writes";

        // A narrower grid drops the cells beyond it for good.
        const int cols = grid.ColCount();
        // Narrowing to one column and widening back clears columns 1 onward in every row, which
        // the model mirrors.
        grid.setColCount(1);
        grid.setColCount(cols);
        for (QStringList& row : model.rows) {
            for (int col = 1; col < cols; ++col)
                row[col].clear();
        }
        expectSame(grid, model, "narrowed and widened");
        grid.RetakeImage();
        EXPECT_EQ(grid.Image(), model.image()) << "retaken after narrowing";

        // Rows moved about keep their cells.
        grid.InsertRow(1);
        model.rows.insert(1, QStringList(cols, QString()));
        grid.DeleteRow(grid.RowCount() - 1);
        model.rows.removeLast();
        grid.SortColumn(0);
        // Data rows only, row 0 staying first: a stable sort ignoring case, with the
        // case-sensitive order as tie-break, e.g. "A" before "a". This is the order SortColumn(0)
        // must give.
        std::stable_sort(model.rows.begin() + 1, model.rows.end(),
                         [](const QStringList& a, const QStringList& b) {
                             const int byText = a.at(0).compare(b.at(0), Qt::CaseInsensitive);
                             return byText != 0 ? byText < 0 : a.at(0) < b.at(0);
                         });
        expectSame(grid, model, "rows inserted, deleted and sorted");
        grid.RetakeImage();
        EXPECT_EQ(grid.Image(), model.image()) << "retaken after moving rows";
    }
}
