/*
 * Two pictures are compared band by band, each band being one row of tiles, and the differing
 * tiles are gathered into a region. Whole pixel rows are compared first, so tiles are examined
 * only in rows that differ. A band's flags are complete before its rectangles are added.
 */
#include "ViewKit/ChangedPixels.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

namespace viewkit {

QRegion changedPixels(const QImage& before, const QImage& after, int tile) {
    if (before.size() != after.size() || before.format() != after.format() || before.isNull()) {
        // A null before picture also lands here, so a first paint covers the whole of after.
        return QRegion(QRect(QPoint(), after.size()));
    }
    const int width = after.width();
    const int height = after.height();
    // Rounded up so that a partial last tile counts: width 50 with tile 16 gives 4 columns, the
    // last 2 pixels wide.
    const int columns = (width + tile - 1) / tile;
    const auto depth = static_cast<std::size_t>(after.depth() / 8);
    const auto tileBytes = static_cast<std::size_t>(tile) * depth;
    QRegion changed;
    std::vector<bool> band(static_cast<std::size_t>(columns));
    for (int top = 0; top < height; top += tile) {
        std::fill(band.begin(), band.end(), false);
        const int bottom = std::min(height, top + tile);
        for (int y = top; y < bottom; ++y) {
            const uchar* a = before.constScanLine(y);
            const uchar* b = after.constScanLine(y);
            // Leaves out the padding at the end of a scan line, which holds no pixels.
            const auto rowBytes = static_cast<std::size_t>(width) * depth;
            if (std::memcmp(a, b, rowBytes) == 0) continue;
            for (int column = 0; column < columns; ++column) {
                if (band[static_cast<std::size_t>(column)]) continue;
                const std::size_t from = static_cast<std::size_t>(column) * tileBytes;
                const std::size_t bytes = std::min(tileBytes, rowBytes - from);
                if (std::memcmp(a + from, b + from, bytes) != 0) band[static_cast<std::size_t>(column)] = true;
            }
        }
        // Neighbouring changed tiles of a band go in as one rectangle.
        for (int column = 0; column < columns;) {
            if (!band[static_cast<std::size_t>(column)]) {
                ++column;
                continue;
            }
            int end = column;
            while (end < columns && band[static_cast<std::size_t>(end)]) ++end;
            // Columns 2 and 3 at width 50 give x 32 and width min(50, 64) - 32 = 18.
            changed += QRect(column * tile, top, std::min(width, end * tile) - column * tile, bottom - top);
            column = end;
        }
    }
    return changed;
}

}  // namespace viewkit
