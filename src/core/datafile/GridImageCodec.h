#pragma once

#include "common/RegionalSettings.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <functional>

namespace tarvex {

// The text image in which a grid is stored: one line per row ended by CR LF, every cell followed by a TAB,
// 8-bit Windows-1252 text. Inside a cell CR LF and a lone LF become 0x1E, a lone CR is dropped and a TAB
// becomes 0x1F. Cells of numeric columns are stored with "." as decimal and "," as thousands separator,
// whatever the machine's settings.
class GridImageCodec final
{
public:
    // `numeric[c]` marks numeric column c (missing entries: not numeric).
    static QByteArray encode(const QList<QStringList>& rows, const QList<bool>& numeric,
                             const RegionalSettings& regional);
    // The rows of an image: lines end at CR LF, CR or LF; the cells of a line are the texts before each
    // TAB, the last one also without a TAB after it. Cells are decoded back (numeric ones into the machine's
    // form). A line may hold any number of cells.
    static QList<QStringList> decode(const QByteArray& image, const QList<bool>& numeric,
                                     const RegionalSettings& regional);
    // The same rows one at a time, for readers that need not hold them all.
    static void forEachRow(const QByteArray& image, const QList<bool>& numeric,
                           const RegionalSettings& regional,
                           const std::function<void(const QStringList&)>& row);

    // The lines of an image and the cells of its widest line, as `decode` would find them.
    struct Extent
    {
        qint64 rows = 0;
        qint64 widest = 0;
    };
    static Extent measure(const QByteArray& image);

    // Why an image is too large to be decoded (more than InputLimits::GridRows lines, or lines times the
    // widest line's cells beyond InputLimits::GridCells), or empty. Counts without allocating; callers run
    // it before `decode`.
    static QString checkLimits(const QByteArray& image);

    // One cell's stored bytes (no TAB after them) written at `out`, one byte a character at most; returns
    // the end. And a stored cell back into its text (not a numeric one).
    static char* writeStoredCell(char* out, QStringView text);
    static QString decodeCell(const char* bytes, qsizetype size);
    static QString decodeNumericCell(const char* bytes, qsizetype size, const RegionalSettings& regional);

    // A numeric cell into its stored form and back.
    static QString toStoredNumber(const QString& text, const RegionalSettings& regional);
    static QString fromStoredNumber(const QString& text, const RegionalSettings& regional);
};

} // namespace tarvex
