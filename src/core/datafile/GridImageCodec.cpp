#include "GridImageCodec.h"

#include "common/InputLimits.h"
#include "common/Windows1252.h"

#include <algorithm>

namespace tarvex {

namespace {

constexpr char16_t kLineMark = 0x1E; // a line break inside a cell
constexpr char16_t kTabMark = 0x1F;  // a TAB inside a cell

QString escapeCell(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            if (i + 1 < text.size() && text.at(i + 1) == u'\n') {
                out.append(QChar(kLineMark));
                ++i;
            }
            // A lone CR is dropped.
        } else if (c == u'\n') {
            out.append(QChar(kLineMark));
        } else if (c == u'\t') {
            out.append(QChar(kTabMark));
        } else {
            out.append(c);
        }
    }
    return out;
}

QString unescapeCell(QString text)
{
    text.replace(QChar(kLineMark), QStringLiteral("\r\n"));
    text.replace(QChar(kTabMark), QChar(u'\t'));
    return text;
}

// The cells of one line: the text before each TAB; a last cell without a TAB after it counts too.
QStringList splitCells(QStringView line)
{
    QStringList cells;
    qsizetype start = 0;
    while (start < line.size()) {
        qsizetype tab = line.indexOf(u'\t', start);
        if (tab < 0)
            tab = line.size();
        cells.append(line.mid(start, tab - start).toString());
        start = tab + 1;
    }
    return cells;
}

} // namespace

QString GridImageCodec::toStoredNumber(const QString& text, const RegionalSettings& regional)
{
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
    const qsizetype pointAt = text.indexOf(u'.');
    QString out = text;
    // Without a thousands separator the stored "," has nothing to stand for and is left out.
    const QChar thousands = regional.thousandsSeparator;
    if (thousands.isNull()) {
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
    QString text;
    for (const QStringList& row : rows) {
        for (qsizetype c = 0; c < row.size(); ++c) {
            const bool isNumeric = c < numeric.size() && numeric.at(c);
            text.append(escapeCell(isNumeric ? toStoredNumber(row.at(c), regional) : row.at(c)));
            text.append(u'\t');
        }
        text.append(QStringLiteral("\r\n"));
    }
    return Windows1252::encode(text);
}

GridImageCodec::Extent GridImageCodec::measure(const QByteArray& image)
{
    // Lines end at CR LF, CR or LF; a line's cells are its TABs plus a last cell without a TAB after it.
    const char* bytes = image.constData();
    const qsizetype size = image.size();
    Extent extent;
    for (qsizetype i = 0; i < size;) {
        const qsizetype start = i;
        qint64 cells = 0;
        while (i < size && bytes[i] != '\r' && bytes[i] != '\n')
            cells += bytes[i++] == '\t';
        if (i > start && bytes[i - 1] != '\t')
            ++cells;
        extent.widest = std::max(extent.widest, cells);
        ++extent.rows;
        if (i + 1 < size && bytes[i] == '\r' && bytes[i + 1] == '\n')
            ++i;
        ++i;
    }
    return extent;
}

QString GridImageCodec::checkLimits(const QByteArray& image)
{
    const Extent extent = measure(image);
    if (extent.rows > InputLimits::GridRows)
        return QStringLiteral("%1 rows, more than the limit of %2")
            .arg(extent.rows)
            .arg(InputLimits::GridRows);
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
    // Windows-1252 is one byte a character, so lines are found in the bytes and decoded one at a time.
    const char* bytes = image.constData();
    const qsizetype size = image.size();
    qsizetype start = 0;
    while (start < size) {
        qsizetype end = start;
        while (end < size && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        QStringList cells = splitCells(Windows1252::decode(bytes + start, end - start));
        for (qsizetype c = 0; c < cells.size(); ++c) {
            QString& cell = cells[c];
            if (c < numeric.size() && numeric.at(c))
                cell = fromStoredNumber(cell, regional);
            cell = unescapeCell(cell);
        }
        row(cells);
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
    return rows;
}

} // namespace tarvex
