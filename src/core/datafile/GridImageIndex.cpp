/*
 * Builds the index in one pass over the image's control bytes. Each TAB closes a cell, each CR or
 * LF closes a line, and any other control byte marks its line. All cell ends share one vector, and
 * each Line notes where its run of entries starts.
 */
#include "GridImageIndex.h"

namespace tarvex {

std::shared_ptr<const GridImageIndex> GridImageIndex::build(const QByteArray& image)
{
    auto index = std::make_shared<GridImageIndex>();
    index->m_image = image;
    const char* const begin = image.constData();
    const char* const end = begin + image.size();
    std::vector<qint32>& ends = index->m_cellEnds;
    // A typical line holds ten cells in some 160 bytes.
    index->m_lines.reserve(std::size_t(image.size() / 64 + 1));
    ends.reserve(std::size_t(image.size() / 12 + 1));
    Line line;
    // Takes as an example the line a TAB b followed by CR at offset 3. Its TAB gave end 1 and this
    // call adds end 3, so the line has 2 cells. An empty line adds no end and gets 0 cells.
    const auto finish = [&](const char* lineEnd) {
        // The last cell has no TAB after it when the line does not end with one.
        if (lineEnd > begin + line.start && lineEnd[-1] != '\t')
            ends.push_back(qint32(lineEnd - begin));
        line.cells = qint32(ends.size()) - line.firstEnd;
        index->m_lines.push_back(line);
    };
    // Holds the LF of a CR LF just seen, so that LF is skipped instead of closing an empty line.
    const char* lineFeedOfCrLf = nullptr;
    forEachControl(begin, end, [&](const char* p) {
        if (*p == '\t') {
            ends.push_back(qint32(p - begin));
        } else if (*p == '\r' || *p == '\n') {
            if (p == lineFeedOfCrLf)
                return;
            finish(p);
            const bool crLf = *p == '\r' && p + 1 < end && p[1] == '\n';
            if (crLf)
                lineFeedOfCrLf = p + 1;
            line = Line();
            line.start = qint32(p - begin) + (crLf ? 2 : 1);
            line.firstEnd = qint32(ends.size());
        } else {
            line.marked = true;
        }
    });
    // Text after the last line end forms one more line. An empty image, or one that ends in a line
    // end, adds no empty last line.
    if (begin + line.start < end)
        finish(end);
    return index;
}

} // namespace tarvex
