/*
 * Turns small blobs of marked pixels into drawn eyes. Each unvisited mark starts a flood that
 * measures its blob's box; a box of eye-like size is painted and then given a highlight, others
 * are left as they are. The painted pixels join the caller's set and the lookup table beside it,
 * so a blob walked later can take them in.
 */
#include "Kettlemoor/Sprite/Making/EyeRedraw.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "Kettlemoor/Sprite/Making/BitmapPixels.hpp"

namespace kettlemoor::CustomSprite {

namespace {

struct SpotBox {
    int minX, maxX, minY, maxY;
    int width() const { return maxX - minX + 1; }
    int height() const { return maxY - minY + 1; }
};

// The 8-connected component of marked pixels holding start, breadth first; every pixel found is
// added to seen.
SpotBox spotAround(int start, const Bitmap& bitmap, const std::vector<char>& marked, std::vector<char>& seen) {
    const int w = bitmap.width, h = bitmap.height;
    SpotBox box{start % w, start % w, start / w, start / w};
    std::vector<int> spot{start};
    seen[static_cast<std::size_t>(start)] = 1;
    // The list is its own queue: it grows while next walks it, and the loop ends once no new
    // neighbour turns up.
    for (std::size_t next = 0; next < spot.size(); ++next) {
        const int x = spot[next] % w, y = spot[next] / w;
        box = {std::min(box.minX, x), std::max(box.maxX, x), std::min(box.minY, y), std::max(box.maxY, y)};
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || nx >= w || ny < 0 || ny >= h) continue;
                const auto n = static_cast<std::size_t>(ny * w + nx);
                if (!marked[n] || seen[n]) continue;
                seen[n] = 1;
                spot.push_back(static_cast<int>(n));
            }
        }
    }
    return box;
}

// A 3 x 6 box passes, as 2 * 3 >= 6, but 3 x 7 does not.
bool isEyeSized(const SpotBox& box) {
    const int bw = box.width(), bh = box.height();
    return bw >= 3 && bw <= 9 && bh >= 3 && bh <= 9 && 2 * std::min(bw, bh) >= std::max(bw, bh);
}

}  // namespace

void eyes(Bitmap& bitmap, std::set<int>& marks, const std::array<std::uint8_t, 3>& dark) {
    if (marks.empty() || !bitmapPixels::whole(bitmap)) return;
    const int w = bitmap.width;
    const auto count = bitmap.px.size() / 4;

    // The marks as they grow, beside the set, for constant-time tests while walking spots.
    std::vector<char> marked(count, 0);
    std::vector<char> seen(count, 0);
    // A copy, because the loop below adds to marks and painted pixels must not start spots of
    // their own. The bounds drop indexes outside the bitmap, which would overrun the tables.
    const std::vector<int> starts(marks.lower_bound(0), marks.lower_bound(static_cast<int>(count)));
    for (const int index : starts) marked[static_cast<std::size_t>(index)] = 1;
    const auto mark = [&](int index) {
        marks.insert(index);
        marked[static_cast<std::size_t>(index)] = 1;
    };

    for (const int start : starts) {
        if (seen[static_cast<std::size_t>(start)]) continue;
        const SpotBox box = spotAround(start, bitmap, marked, seen);
        if (!isEyeSized(box)) continue;

        const int bw = box.width(), bh = box.height();
        const double rx = bw / 2.0, ry = bh / 2.0;
        const double innerRx = std::max(rx - 1, 0.5), innerRy = std::max(ry - 1, 0.5);
        const bool filled = std::min(bw, bh) < 4;
        for (int y = box.minY; y <= box.maxY; ++y) {
            for (int x = box.minX; x <= box.maxX; ++x) {
                const int index = y * w + x;
                if (bitmap.px[static_cast<std::size_t>(index) * 4 + 3] != 255) continue;
                const double nx = (x - box.minX + 0.5 - rx) / rx;
                const double ny = (y - box.minY + 0.5 - ry) / ry;
                // Measured from pixel centres in units of the half axes. In a 5 x 5 box a corner
                // gives 0.64 + 0.64 = 1.28 and stays out; in a 3 x 3 box it gives about 0.89 and
                // lies inside.
                if (nx * nx + ny * ny > 1.05) continue;
                const double ux = (std::abs(nx) * rx - 1) / innerRx;
                const double uy = (std::abs(ny) * ry - 1) / innerRy;
                if (!filled && ux * ux + uy * uy <= 0.7) continue;
                bitmapPixels::setRGB(bitmap, index, dark);
                mark(index);
            }
        }
        // A third of the way in from the left and top, so offset (1, 1) in a 3 x 3 box. Painted
        // last, or the oval could cover it.
        const int highlight = (box.minY + bh / 3) * w + box.minX + bw / 3;
        bitmapPixels::setRGB(bitmap, highlight, eyeHighlight);
        mark(highlight);
    }
}

}  // namespace kettlemoor::CustomSprite
