#include "GridImageCodec.h"

#include "common/Windows1252.h"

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

QList<QStringList> GridImageCodec::decode(const QByteArray& image, const QList<bool>& numeric,
                                          const RegionalSettings& regional)
{
    const QString text = Windows1252::decode(image);
    QList<QStringList> rows;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text.at(end) != u'\r' && text.at(end) != u'\n')
            ++end;
        QStringList cells = splitCells(QStringView(text).mid(start, end - start));
        for (qsizetype c = 0; c < cells.size(); ++c) {
            QString& cell = cells[c];
            if (c < numeric.size() && numeric.at(c))
                cell = fromStoredNumber(cell, regional);
            cell = unescapeCell(cell);
        }
        rows.append(cells);
        if (end < text.size() && text.at(end) == u'\r' && end + 1 < text.size() && text.at(end + 1) == u'\n')
            ++end;
        start = end + 1;
    }
    return rows;
}

} // namespace tarvex
