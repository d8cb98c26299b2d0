#include "GridImageIndex.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarvex {

const char* GridImageIndex::nextControl(const char* from, const char* end)
{
#if defined(__SSE2__)
    // Sixteen bytes a step: most bytes of an image are printable text.
    const __m128i limit = _mm_set1_epi8(0x1F);
    while (end - from >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, limit), v));
        if (mask != 0)
            return from + __builtin_ctz(static_cast<unsigned>(mask));
        from += 16;
    }
#endif
    while (from < end && static_cast<unsigned char>(*from) >= 0x20)
        ++from;
    return from;
}

std::shared_ptr<const GridImageIndex> GridImageIndex::build(const QByteArray& image)
{
    auto index = std::make_shared<GridImageIndex>();
    index->m_image = image;
    const char* const begin = image.constData();
    const char* const end = begin + image.size();
    // A typical line holds ten cells in some 160 bytes.
    index->m_lines.reserve(std::size_t(image.size() / 64 + 1));
    index->m_cellEnds.reserve(std::size_t(image.size() / 12 + 1));
    const char* p = begin;
    while (p < end) {
        Line line;
        line.start = qint32(p - begin);
        line.firstEnd = qint32(index->m_cellEnds.size());
        for (;;) {
            p = nextControl(p, end);
            if (p == end || *p == '\r' || *p == '\n')
                break;
            if (*p == '\t')
                index->m_cellEnds.push_back(qint32(p - begin));
            else
                line.marked = true;
            ++p;
        }
        // The last cell has no TAB after it when the line does not end with one.
        const qint32 lineEnd = qint32(p - begin);
        if (lineEnd > line.start && begin[lineEnd - 1] != '\t')
            index->m_cellEnds.push_back(lineEnd);
        line.cells = qint32(index->m_cellEnds.size()) - line.firstEnd;
        index->m_lines.push_back(line);
        if (p < end) {
            if (*p == '\r' && p + 1 < end && p[1] == '\n')
                ++p;
            ++p;
        }
    }
    return index;
}

} // namespace tarvex
