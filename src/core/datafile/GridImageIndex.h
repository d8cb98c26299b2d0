#pragma once

#include <QByteArray>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <memory>
#include <vector>

namespace tarvex {

// Where the lines and cells of a grid image lie in its bytes, found in one pass without decoding a cell.
// Grid rows read their cells from here until they are written, so a loaded grid holds its image once and a
// few integers a cell rather than a text of its own for every cell.
class GridImageIndex final
{
public:
    struct Line
    {
        qint32 start = 0;    // the line's first byte
        qint32 firstEnd = 0; // the line's first entry in `cellEnds`
        qint32 cells = 0;    // the cells of the line (a last cell without a TAB after it included)
        bool marked = false; // a byte below 0x20 other than TAB: a cell may hold a line or tab mark
    };

    // Lines end at CR LF, CR or LF; the cells of a line are the texts before each TAB, the last one also
    // without a TAB after it (as GridImageCodec reads them).
    static std::shared_ptr<const GridImageIndex> build(const QByteArray& image);

    const QByteArray& image() const { return m_image; }
    const std::vector<Line>& lines() const { return m_lines; }
    // The end (exclusive) of cell `c` of `line`; the cell starts after the previous cell's TAB.
    qint32 cellStart(const Line& line, int c) const
    {
        return c == 0 ? line.start : m_cellEnds[std::size_t(line.firstEnd + c - 1)] + 1;
    }
    qint32 cellEnd(const Line& line, int c) const { return m_cellEnds[std::size_t(line.firstEnd + c)]; }

    // Calls `at(p)` for every byte below 0x20 in [from, end), in order.
    template <typename At>
    static void forEachControl(const char* from, const char* end, At&& at);

private:
    QByteArray m_image;
    std::vector<Line> m_lines;
    std::vector<qint32> m_cellEnds;
};

template <typename At>
void GridImageIndex::forEachControl(const char* from, const char* end, At&& at)
{
#if defined(__SSE2__)
    // Sixteen bytes a step: most bytes of an image are printable text.
    const __m128i limit = _mm_set1_epi8(0x1F);
    for (; end - from >= 16; from += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, limit), v)));
        for (; mask != 0; mask &= mask - 1)
            at(from + __builtin_ctz(mask));
    }
#endif
    for (; from < end; ++from) {
        if (static_cast<unsigned char>(*from) < 0x20)
            at(from);
    }
}

} // namespace tarvex
