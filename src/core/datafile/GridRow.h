#pragma once

#include "GridImageIndex.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

namespace tarvex {

class RegionalSettings;

// One row of a grid's cells. A row read from an image keeps its cells as runs of the image's bytes
// (Windows-1252 text with line and tab marks) and decodes a cell when it is read; a cell written since
// holds its own text. A cell the row does not have reads as empty text.
class GridRow final
{
public:
    GridRow() = default;
    GridRow(std::shared_ptr<const GridImageIndex> index, const GridImageIndex::Line& line)
        : m_index(std::move(index)), m_line(line)
    {}

    QString cell(int col) const;
    bool cellIsEmpty(int col) const;
    bool cellEquals(int col, const QString& text) const;
    void setCell(int col, const QString& text);
    // Drops the cells from `cols` on.
    void truncate(int cols);
    // Cells 0 .. cols-1.
    QStringList cells(int cols) const;

    // The stored form of cells 0 .. cols-1, each followed by a TAB, then CR LF, written at `out` (which
    // has room for `storedSizeBound(cols, numeric)` bytes); returns the end. `numeric` marks the numeric
    // columns.
    char* writeStored(char* out, int cols, const QList<bool>& numeric,
                      const RegionalSettings& regional) const;
    qsizetype storedSizeBound(int cols, const QList<bool>& numeric) const;
    // The image of whole rows of `cols` cells.
    static QByteArray image(const QList<GridRow>& rows, int cols, const QList<bool>& numeric,
                            const RegionalSettings& regional);

private:
    const QString* ownCell(int col) const;
    int viewCells() const { return m_index ? m_line.cells : 0; }
    QByteArrayView viewBytes(int col) const;

    std::shared_ptr<const GridImageIndex> m_index;
    GridImageIndex::Line m_line;
    // The cells written since the row was read, by column.
    QList<std::pair<int, QString>> m_own;
};

} // namespace tarvex
