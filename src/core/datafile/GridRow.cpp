/*
 * A row reads each cell either from its own written text or from the shared image bytes that the
 * index points at. It decodes without conversion where the bytes allow it. Writing a row back
 * copies untouched text cells byte for byte and encodes written and numeric cells again. `image`
 * sizes one buffer from every row's bound and then writes the rows into it in turn.
 */
#include "GridRow.h"

#include "GridImageCodec.h"
#include "common/RegionalSettings.h"

#include <cstring>

namespace tarvex {

namespace {

// Bytes 0x80 to 0x9F are the Windows-1252 characters that differ from Latin-1.
bool isLatin1(QByteArrayView bytes)
{
    for (const char b : bytes) {
        // Bytes 0x80 to 0x9F have top bits 100. Every other byte means the same in Latin-1 and
        // Windows-1252, so fromLatin1 then gives the decoded text.
        if ((static_cast<unsigned char>(b) & 0xE0) == 0x80)
            return false;
    }
    return true;
}

} // namespace

const QString* GridRow::ownCell(int col) const
{
    for (const auto& own : m_own) {
        if (own.first == col)
            return &own.second;
    }
    return nullptr;
}

QByteArrayView GridRow::viewBytes(int col) const
{
    const qint32 start = m_index->cellStart(m_line, col);
    return QByteArrayView(m_index->image().constData() + start, m_index->cellEnd(m_line, col) - start);
}

QString GridRow::cell(int col) const
{
    if (const QString* own = ownCell(col))
        return *own;
    if (col < 0 || col >= viewCells())
        return {};
    const QByteArrayView bytes = viewBytes(col);
    if (bytes.isEmpty())
        return {};
    // A marked line may hold 0x1E or 0x1F marks, and only decodeCell turns those back into text.
    if (!m_line.marked && isLatin1(bytes))
        return QString::fromLatin1(bytes);
    return GridImageCodec::decodeCell(bytes.data(), bytes.size());
}

bool GridRow::cellIsEmpty(int col) const
{
    if (const QString* own = ownCell(col))
        return own->isEmpty();
    // Every stored byte stands for one character at least.
    return col < 0 || col >= viewCells() || viewBytes(col).isEmpty();
}

bool GridRow::cellEquals(int col, const QString& text) const
{
    if (const QString* own = ownCell(col))
        return *own == text;
    if (col < 0 || col >= viewCells())
        return text.isEmpty();
    const QByteArrayView bytes = viewBytes(col);
    if (!m_line.marked) {
        // Without marks a cell has a character a byte.
        if (bytes.size() != text.size())
            return false;
        // Unmarked Latin-1 bytes compare against the text without building a QString.
        if (isLatin1(bytes))
            return QLatin1StringView(bytes) == text;
    }
    return cell(col) == text;
}

void GridRow::setCell(int col, const QString& text)
{
    for (auto& own : m_own) {
        if (own.first == col) {
            own.second = text;
            return;
        }
    }
    // An empty text past the stored cells already reads as empty, so it is not kept. Within the
    // stored cells it must be kept, because it hides the stored bytes.
    if (text.isEmpty() && col >= viewCells())
        return;
    m_own.append({col, text});
}

void GridRow::truncate(int cols)
{
    // Only this row's copy of the line shrinks, and the shared index is untouched. A negative
    // count keeps no cells.
    if (m_index && m_line.cells > cols)
        m_line.cells = std::max(cols, 0);
    m_own.removeIf([cols](const auto& own) { return own.first >= cols; });
}

QStringList GridRow::cells(int cols) const
{
    QStringList out;
    out.reserve(cols);
    for (int c = 0; c < cols; ++c)
        out.append(cell(c));
    return out;
}

qsizetype GridRow::storedSizeBound(int cols, const QList<bool>& numeric) const
{
    // The bound counts one TAB a cell plus CR LF, then the line's stored bytes, then one byte a
    // character of written text. Take stored bytes 12 TAB ab (5 bytes), two columns, none numeric:
    // the bound is 2 + 2 + 5 = 9, while the written 12 TAB ab TAB CR LF takes 8.
    qsizetype size = cols + 2;
    if (m_index && m_line.cells > 0)
        size += m_index->cellEnd(m_line, m_line.cells - 1) - m_line.start;
    for (const auto& own : m_own)
        size += own.second.size();
    // A numeric cell is stored again from its text.
    for (int c = 0; c < cols && c < numeric.size() && c < viewCells(); ++c) {
        if (numeric.at(c))
            size += cell(c).size();
    }
    return size;
}

char* GridRow::writeStored(char* out, int cols, const QList<bool>& numeric,
                           const RegionalSettings& regional) const
{
    for (int c = 0; c < cols; ++c) {
        const QString* own = ownCell(c);
        const bool isNumeric = c < numeric.size() && numeric.at(c);
        if (!own && !isNumeric && c < viewCells()) {
            // A cell read from an image and not written since is stored as it was read: decoding a
            // stored text and storing it again gives the same bytes.
            const QByteArrayView bytes = viewBytes(c);
            std::memcpy(out, bytes.data(), std::size_t(bytes.size()));
            out += bytes.size();
        } else if (own || c < viewCells()) {
            const QString text = own ? *own : cell(c);
            // The stored form of a number is as long as its text.
            out = GridImageCodec::writeStoredCell(
                out, isNumeric ? GridImageCodec::toStoredNumber(text, regional) : text);
        }
        *out++ = '\t';
    }
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

QByteArray GridRow::image(const QList<GridRow>& rows, int cols, const QList<bool>& numeric,
                          const RegionalSettings& regional)
{
    qsizetype size = 0;
    for (const GridRow& row : rows)
        size += row.storedSizeBound(cols, numeric);
    // The buffer is sized by the bounds and later cut to the bytes actually written.
    QByteArray out(size, Qt::Uninitialized);
    char* end = out.data();
    for (const GridRow& row : rows)
        end = row.writeStored(end, cols, numeric, regional);
    out.truncate(end - out.data());
    return out;
}

} // namespace tarvex
