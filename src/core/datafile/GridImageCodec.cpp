/*
 * Converts a grid of text cells to and from its stored image: Windows-1252 bytes, each cell
 * followed by a TAB, each row by CR LF. A line break or TAB inside a cell is stored as the mark
 * bytes 0x1E and 0x1F and turned back on reading. Cells of numeric columns are stored with '.' as
 * decimal point and ',' as thousands separator, and are converted from and to the regional
 * separators. measure and checkLimits size an image from its control bytes without decoding it;
 * forEachRow decodes row by row, and decode collects those rows.
 */
#include "GridImageCodec.h"

#include "GridImageIndex.h"
#include "common/InputLimits.h"
#include "common/Windows1252.h"

#include <algorithm>

namespace tarvex {

namespace {

constexpr char16_t kLineMark = 0x1E; // a line break inside a cell
constexpr char16_t kTabMark = 0x1F;  // a TAB inside a cell

QString unescapeCell(QString text)
{
    text.replace(QChar(kLineMark), QStringLiteral("\r\n"));
    text.replace(QChar(kTabMark), QChar(u'\t'));
    return text;
}

} // namespace

// A line break becomes one line mark (a lone CR is dropped), a TAB a tab mark.
char* GridImageCodec::writeStoredCell(char* out, QStringView text)
{
    // Writes at most one byte per UTF-16 unit, so the caller must have room for text.size() bytes.
    // Other bytes below 0x80 and the Latin-1 upper half pass through as their own value. Any other
    // unit goes through Windows1252::encode and becomes its code-page byte or '?'.
    const qsizetype n = text.size();
    const QChar* in = text.data();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i].unicode();
        if (c >= 0x20 && c < 0x80) {
            *out++ = char(c);
        } else if (c == u'\r') {
            if (i + 1 < n && in[i + 1] == u'\n') {
                *out++ = char(kLineMark);
                ++i;
            }
        } else if (c == u'\n') {
            *out++ = char(kLineMark);
        } else if (c == u'\t') {
            *out++ = char(kTabMark);
        } else if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            *out++ = char(c);
        } else {
            *out++ = Windows1252::encode(QString(QChar(c))).at(0);
        }
    }
    return out;
}

QString GridImageCodec::decodeCell(const char* bytes, qsizetype size)
{
    // Decoding first and unescaping only when a mark byte occurs spares most cells two replace
    // passes.
    QString text = Windows1252::decode(bytes, size);
    const auto* begin = reinterpret_cast<const unsigned char*>(bytes);
    for (const auto* b = begin; b < begin + size; ++b) {
        if (*b == kLineMark || *b == kTabMark)
            return unescapeCell(std::move(text));
    }
    return text;
}

QString GridImageCodec::decodeNumericCell(const char* bytes, qsizetype size, const RegionalSettings& regional)
{
    // The marks are looked for after the number conversion, which only swaps separators and leaves
    // them in place.
    const QString cell = fromStoredNumber(Windows1252::decode(bytes, size), regional);
    return cell.contains(QChar(kLineMark)) || cell.contains(QChar(kTabMark)) ? unescapeCell(cell) : cell;
}

QString GridImageCodec::toStoredNumber(const QString& text, const RegionalSettings& regional)
{
    // The decimal separator is located before the thousands separators are replaced. For example,
    // "1.234,5" with '.' for thousands and ',' for decimals has the decimal at 5; replacing gives
    // "1,234,5", and setting position 5 gives "1,234.5".
    const qsizetype decimalAt =
        regional.decimalSeparator.isNull() ? -1 : text.indexOf(regional.decimalSeparator);
    QString out = text;
    if (!regional.thousandsSeparator.isNull())
        out.replace(regional.thousandsSeparator, QChar(u','));
    if (decimalAt >= 0)
        out[decimalAt] = u'.';
    return out;
}

QString GridImageCodec::fromStoredNumber(const QString& text, const RegionalSettings& regional)
{
    // With a thousands separator, each stored ',' becomes it and the point becomes the decimal
    // separator, keeping positions. For example, "1,234.5" with ' ' and ',' gives "1 234,5".
    const qsizetype pointAt = text.indexOf(u'.');
    QString out = text;
    // Without a thousands separator the stored "," has nothing to stand for and is left out.
    const QChar thousands = regional.thousandsSeparator;
    if (thousands.isNull()) {
        // Each comma removed before the point moves the point one place left. For example,
        // "1,234.5" has its point at 5 and one comma before it, so the point lands at 4 in
        // "1234.5".
        qsizetype removedBefore = 0;
        for (qsizetype i = 0; i < pointAt; ++i)
            removedBefore += text.at(i) == u',';
        out.remove(QChar(u','));
        if (pointAt >= 0 && !regional.decimalSeparator.isNull())
            out[pointAt - removedBefore] = regional.decimalSeparator;
        return out;
    }
    out.replace(QChar(u','), thousands);
    if (pointAt >= 0 && !regional.decimalSeparator.isNull())
        out[pointAt] = regional.decimalSeparator;
    return out;
}

QByteArray GridImageCodec::encode(const QList<QStringList>& rows, const QList<bool>& numeric,
                                  const RegionalSettings& regional)
{
    // An upper bound: one byte per unit, plus a TAB per cell and CR LF per row. The buffer is
    // truncated afterwards because a CR LF pair in a cell shrinks to one mark and a lone CR is
    // dropped.
    qsizetype size = 0;
    for (const QStringList& row : rows) {
        for (const QString& cell : row)
            size += cell.size() + 1;
        size += 2;
    }
    QByteArray out(size, Qt::Uninitialized);
    char* end = out.data();
    for (const QStringList& row : rows) {
        for (qsizetype c = 0; c < row.size(); ++c) {
            // Columns beyond the end of `numeric` are treated as text.
            const bool isNumeric = c < numeric.size() && numeric.at(c);
            // Every unit takes one byte at most; the stored form of a number is as long as its text.
            end = writeStoredCell(end, isNumeric ? toStoredNumber(row.at(c), regional) : row.at(c));
            *end++ = '\t';
        }
        *end++ = '\r';
        *end++ = '\n';
    }
    out.truncate(end - out.data());
    return out;
}

GridImageCodec::Extent GridImageCodec::measure(const QByteArray& image)
{
    // Lines end at CR LF, CR or LF; a line's cells are its TABs plus a last cell without a TAB after it.
    // Most bytes are printable: only the control bytes are looked at.
    const char* const begin = image.constData();
    const char* const end = begin + image.size();
    Extent extent;
    const char* start = begin;
    // `cells` counts the TABs of the current line. A line not ending in a TAB adds one for its
    // last cell, so "a\tb" has 2 cells, "a\t" has 1, and an empty line has 0 but still counts as a
    // row.
    qint64 cells = 0;
    const auto finish = [&](const char* lineEnd) {
        if (lineEnd > start && lineEnd[-1] != '\t')
            ++cells;
        extent.widest = std::max(extent.widest, cells);
        ++extent.rows;
    };
    // Marks the LF of a CR LF pair so that it does not end a second, empty line.
    const char* lineFeedOfCrLf = nullptr;
    GridImageIndex::forEachControl(begin, end, [&](const char* p) {
        if (*p == '\t') {
            ++cells;
        } else if ((*p == '\r' || *p == '\n') && p != lineFeedOfCrLf) {
            finish(p);
            const bool crLf = *p == '\r' && p + 1 < end && p[1] == '\n';
            if (crLf)
                lineFeedOfCrLf = p + 1;
            start = crLf ? p + 2 : p + 1;
            cells = 0;
        }
    });
    // A last line without a line end is still a row; an image that ends with a line end adds no
    // empty row after it.
    if (start < end)
        finish(end);
    return extent;
}

QString GridImageCodec::checkLimits(const QByteArray& image)
{
    const Extent extent = measure(image);
    if (extent.rows > InputLimits::GridRows)
        return QStringLiteral("%1 rows, more than the limit of %2")
            .arg(extent.rows)
            .arg(InputLimits::GridRows);
    // The cell count uses the widest row for every row, so one wide row counts against all of
    // them.
    if (extent.rows * extent.widest > InputLimits::GridCells)
        return QStringLiteral("%1 rows of up to %2 cells, more than the limit of %3 cells")
            .arg(extent.rows)
            .arg(extent.widest)
            .arg(InputLimits::GridCells);
    return {};
}

void GridImageCodec::forEachRow(const QByteArray& image, const QList<bool>& numeric,
                                const RegionalSettings& regional,
                                const std::function<void(const QStringList&)>& row)
{
    // Windows-1252 is one byte a character, so lines and cells are found in the bytes and each cell is
    // decoded once, straight from them.
    const char* bytes = image.constData();
    const qsizetype size = image.size();
    qsizetype start = 0;
    qsizetype width = 0;
    while (start < size) {
        qsizetype end = start;
        // Only CR and LF end a line, and bytes above '\r' are passed over with one comparison.
        while (end < size &&
               (static_cast<unsigned char>(bytes[end]) > '\r' || (bytes[end] != '\r' && bytes[end] != '\n')))
            ++end;
        QStringList cells;
        // Reserves room for the widest row seen so far.
        cells.reserve(width);
        // Each TAB-ended piece and a last piece without a TAB becomes a cell. So "a\tb\t" gives
        // two cells, "a\t\tb" gives three with an empty middle one, and an empty line gives none.
        for (qsizetype from = start; from < end;) {
            qsizetype tab = from;
            bool marked = false;
            for (; tab < end; ++tab) {
                const auto b = static_cast<unsigned char>(bytes[tab]);
                if (b >= 0x20)
                    continue;
                if (b == '\t')
                    break;
                // Mark bytes are noted during the scan so that unescaping runs only for cells that
                // need it.
                marked |= b == kLineMark || b == kTabMark;
            }
            QString cell = Windows1252::decode(bytes + from, tab - from);
            if (cells.size() < numeric.size() && numeric.at(cells.size())) {
                cell = fromStoredNumber(cell, regional);
                marked = cell.contains(QChar(kLineMark)) || cell.contains(QChar(kTabMark));
            }
            if (marked)
                cell = unescapeCell(std::move(cell));
            cells.append(std::move(cell));
            from = tab + 1;
        }
        width = std::max(width, cells.size());
        row(cells);
        // A CR LF pair is skipped as one line end, while a lone CR or LF ends a line on its own;
        // "a\r\rb" therefore has an empty middle row, as in measure.
        if (end + 1 < size && bytes[end] == '\r' && bytes[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
}

QList<QStringList> GridImageCodec::decode(const QByteArray& image, const QList<bool>& numeric,
                                          const RegionalSettings& regional)
{
    QList<QStringList> rows;
    forEachRow(image, numeric, regional, [&rows](const QStringList& cells) { rows.append(cells); });
    // Drops the spare capacity left by the appends.
    rows.squeeze();
    return rows;
}

} // namespace tarvex
