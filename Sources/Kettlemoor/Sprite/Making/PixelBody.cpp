/*
 * Turns a cut-out picture into a flat-coloured body of at most 52 x 38 pixels standing on the
 * sprite canvas. A picture that already fits the canvas is handed over as pixel art; a larger one
 * is sampled cell by cell, cleaned, quantised, despeckled and placed. These steps edit one Bitmap
 * in place and rely on their order: the silhouette settles which pixels carry a colour, and the
 * speck search compares colours for exact equality, which needs the reduced palette. Sampling
 * writes alpha 0 or 255 and nothing between, and the neighbour tests build on that.
 */
#include "Kettlemoor/Sprite/Making/PixelBody.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "Kettlemoor/Sprite/Making/ColourQuantizer.hpp"
#include "Kettlemoor/Sprite/Making/CustomSprite.hpp"
#include "Kettlemoor/Sprite/Making/PixelArtGrid.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"

namespace kettlemoor::CustomSprite {

namespace {

constexpr int widestBody = 52;
constexpr int lowestBodyHeight = 8;
// With the foot row at 37, a body of the full 38 rows covers rows 0 to 37. A larger limit on its
// own would make placedBody drop the top rows.
constexpr int highestBodyHeight = 38;
constexpr int bodyFootRow = 37;  // the canvas row the body's lowest pixels stand on
constexpr double bodyStretch = 1.15;
constexpr int coveragePercent = 42;
constexpr int sampleAlpha = 128;
constexpr int wantedColours = 14;
constexpr int largestFilledHole = 4;
constexpr int speckRepaintCount = 3;

using Rgb = std::array<std::uint8_t, 3>;

// Integer brightness from 0 to 255, weighted 3:6:1 for R, G and B: pure red gives 765 / 10 = 76,
// pure green 153.
int luma(const std::vector<std::uint8_t>& px, std::size_t at) { return (3 * px[at] + 6 * px[at + 1] + px[at + 2]) / 10; }

std::size_t byteOffset(const Bitmap& b, int x, int y) {
    return 4 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(b.width) + static_cast<std::size_t>(x));
}

bool inside(const Bitmap& b, int x, int y) { return x >= 0 && y >= 0 && x < b.width && y < b.height; }

// False outside the bitmap, so neighbour loops may step over an edge. Alpha 1 to 254 counts as not
// opaque here, while the hole search asks for alpha 0.
bool opaqueAt(const Bitmap& b, int x, int y) { return inside(b, x, y) && b.px[byteOffset(b, x, y) + 3] == 255; }

Rgb colourAt(const Bitmap& b, int x, int y) {
    const std::size_t at = byteOffset(b, x, y);
    return {b.px[at], b.px[at + 1], b.px[at + 2]};
}

// chosen must hold at least one offset, because its size is the divisor.
Rgb meanColour(const std::vector<std::uint8_t>& px, const std::vector<std::size_t>& chosen) {
    long sums[3] = {0, 0, 0};
    for (const std::size_t at : chosen) {
        for (std::size_t c = 0; c < 3; ++c) sums[c] += px[at + c];
    }
    const double n = static_cast<double>(chosen.size());
    Rgb out{};
    for (std::size_t c = 0; c < 3; ++c) {
        out[c] = static_cast<std::uint8_t>(pixels::roundHalfAway(static_cast<double>(sums[c]) / n));
    }
    return out;
}

constexpr int sideNeighbours[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
constexpr int ringNeighbours[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

// Works in place without a snapshot: a pixel that gets cleared has no opaque side neighbour, so
// clearing it cannot change the verdict on another pixel. Diagonal contact does not count, so two
// pixels touching only at a corner both go.
void clearLonePixels(Bitmap& body) {
    for (int y = 0; y < body.height; ++y) {
        for (int x = 0; x < body.width; ++x) {
            if (!opaqueAt(body, x, y)) continue;
            const bool touched = std::any_of(std::begin(sideNeighbours), std::end(sideNeighbours),
                                             [&](const int* d) { return opaqueAt(body, x + d[0], y + d[1]); });
            if (!touched) body.px[byteOffset(body, x, y) + 3] = 0;
        }
    }
}

// The clear region 4-connected to start, in the order a breadth-first fill reaches it.
std::vector<int> clearRegion(const Bitmap& body, int start, std::vector<bool>& visited, bool& onBorder) {
    std::vector<int> region{start};
    visited[static_cast<std::size_t>(start)] = true;
    onBorder = false;
    // region is both the result and the queue. The loop goes by index because push_back may move
    // the storage.
    for (std::size_t next = 0; next < region.size(); ++next) {
        const int x = region[next] % body.width, y = region[next] / body.width;
        // Reaching the border does not end the fill: the whole region has to be marked visited, or
        // a later start inside it would see only the remainder and could take that for a small
        // hole.
        if (x == 0 || y == 0 || x == body.width - 1 || y == body.height - 1) onBorder = true;
        for (const auto& d : sideNeighbours) {
            const int nx = x + d[0], ny = y + d[1];
            if (!inside(body, nx, ny)) continue;
            const int index = ny * body.width + nx;
            if (visited[static_cast<std::size_t>(index)] || body.px[byteOffset(body, nx, ny) + 3] != 0) continue;
            visited[static_cast<std::size_t>(index)] = true;
            region.push_back(index);
        }
    }
    return region;
}

// Each filled pixel turns opaque at once, so the next pixel of the same hole can take its colour
// from it. A pixel with no opaque side neighbour is left clear.
void fillFromSides(Bitmap& body, int index) {
    const int x = index % body.width, y = index / body.width;
    int sums[3] = {0, 0, 0};
    int count = 0;
    for (const auto& d : sideNeighbours) {
        if (!opaqueAt(body, x + d[0], y + d[1])) continue;
        const Rgb c = colourAt(body, x + d[0], y + d[1]);
        for (std::size_t k = 0; k < 3; ++k) sums[k] += c[k];
        ++count;
    }
    if (count == 0) return;
    const std::size_t at = byteOffset(body, x, y);
    for (std::size_t k = 0; k < 3; ++k) body.px[at + k] = static_cast<std::uint8_t>(sums[k] / count);
    body.px[at + 3] = 255;
}

void fillSmallHoles(Bitmap& body) {
    std::vector<bool> visited(static_cast<std::size_t>(body.width) * static_cast<std::size_t>(body.height), false);
    for (int index = 0; index < body.width * body.height; ++index) {
        if (visited[static_cast<std::size_t>(index)] || body.px[4 * static_cast<std::size_t>(index) + 3] != 0) continue;
        bool onBorder = false;
        const std::vector<int> region = clearRegion(body, index, visited, onBorder);
        // Regions join through sides only, so a hole whose sole opening is a diagonal gap still
        // counts as enclosed.
        if (onBorder || region.size() > largestFilledHole) continue;
        for (const int at : region) fillFromSides(body, at);
    }
}

// One flat colour per cell of a cols x rows grid over the picture; cells under 42 % coverage, or
// without a pixel of alpha 128 or more, stay clear.
Bitmap sampledBody(const Bitmap& picture, int cols, int rows) {
    Bitmap body(cols, rows);
    const long w = picture.width, h = picture.height;
    std::vector<std::size_t> samples;
    for (int i = 0; i < rows; ++i) {
        // Consecutive cells share their borders, so no source row is skipped: 100 rows over 23
        // cells give 0 to 3, then 4 to 7. When the picture has fewer rows than the grid, the max
        // keeps each cell at least one row high, and source rows repeat.
        const long y0 = i * h / rows, y1 = std::max(y0 + 1, (i + 1) * h / rows);
        for (int j = 0; j < cols; ++j) {
            const long x0 = j * w / cols, x1 = std::max(x0 + 1, (j + 1) * w / cols);
            long long alphaSum = 0;
            samples.clear();
            for (long y = y0; y < y1; ++y) {
                for (long x = x0; x < x1; ++x) {
                    const auto at = static_cast<std::size_t>(4 * (y * w + x));
                    alphaSum += picture.px[at + 3];
                    if (picture.px[at + 3] >= sampleAlpha) samples.push_back(at);
                }
            }
            // Coverage is the alpha sum against a fully opaque cell, kept in integers. In a 4 x 4
            // cell, 7 opaque pixels pass (178500 against 171360) and 6 do not (153000).
            const long long covered = static_cast<long long>(x1 - x0) * (y1 - y0) * 255 * coveragePercent;
            // A cell full of alpha 127 has nearly 50 % coverage but no sample, and blockColor
            // needs at least one.
            if (alphaSum * 100 < covered || samples.empty()) continue;
            const Rgb colour = blockColor(picture.px, samples);
            const std::size_t out = byteOffset(body, j, i);
            std::copy(colour.begin(), colour.end(), body.px.begin() + static_cast<std::ptrdiff_t>(out));
            body.px[out + 3] = 255;
        }
    }
    return body;
}

// The body centred on a clear canvas with its lowest pixels on the foot row.
Bitmap placedBody(const Bitmap& body) {
    Bitmap canvas(canvasWidth, canvasHeight);
    const auto bounds = opaqueBounds(body);
    if (!bounds) return canvas;
    // Centres the visible box, not the bitmap: columns 10 to 29 give dx = 24 - 10 = 14 and land on
    // 24 to 43. An odd spare column ends up on the right.
    const int dx = (canvasWidth - (bounds->maxX - bounds->minX + 1)) / 2 - bounds->minX;
    const int dy = bodyFootRow - bounds->maxY;
    for (int y = 0; y < body.height; ++y) {
        for (int x = 0; x < body.width; ++x) {
            if (!opaqueAt(body, x, y) || !inside(canvas, x + dx, y + dy)) continue;
            const std::size_t from = byteOffset(body, x, y);
            std::copy_n(body.px.begin() + static_cast<std::ptrdiff_t>(from), 4,
                        canvas.px.begin() + static_cast<std::ptrdiff_t>(byteOffset(canvas, x + dx, y + dy)));
        }
    }
    return canvas;
}

}  // namespace

Rgb blockColor(const std::vector<std::uint8_t>& px, const std::vector<std::size_t>& samples) {
    std::vector<int> lumas;
    lumas.reserve(samples.size());
    for (const std::size_t at : samples) lumas.push_back(luma(px, at));
    // Two-means clustering on brightness, started from the darkest and brightest sample so that
    // the result does not depend on sample order.
    double dark = *std::min_element(lumas.begin(), lumas.end());
    double bright = *std::max_element(lumas.begin(), lumas.end());

    std::vector<std::size_t> darkGroup, brightGroup;
    for (int iteration = 0; iteration < 4; ++iteration) {
        darkGroup.clear();
        brightGroup.clear();
        double darkSum = 0, brightSum = 0;
        for (std::size_t k = 0; k < samples.size(); ++k) {
            const double l = lumas[k];
            // Ties go to the dark group, so a block of one brightness leaves the bright group
            // empty. Its centre then keeps its old value, the difference is 0, and the plain mean
            // below is used.
            if (std::abs(l - bright) >= std::abs(l - dark)) {
                darkGroup.push_back(samples[k]);
                darkSum += l;
            } else {
                brightGroup.push_back(samples[k]);
                brightSum += l;
            }
        }
        if (!darkGroup.empty()) dark = darkSum / static_cast<double>(darkGroup.size());
        if (!brightGroup.empty()) bright = brightSum / static_cast<double>(brightGroup.size());
    }

    // Past this point both groups hold samples, since the centres lie apart and each keeps at
    // least its own extreme; meanColour therefore never divides by zero.
    if (bright - dark < 60) return meanColour(px, samples);
    const std::size_t n = samples.size();
    long chroma = 0;
    for (const std::size_t at : brightGroup) {
        chroma += std::max({px[at], px[at + 1], px[at + 2]}) - std::min({px[at], px[at + 1], px[at + 2]});
    }
    // With 20 samples, 4 dark ones (20 %) lose to the bright group, while 5 (25 %) win unless the
    // bright group's mean spread between largest and smallest channel exceeds 90.
    const bool brightColoured = brightGroup.size() * 100 >= n * 45 && chroma > static_cast<long>(brightGroup.size()) * 90;
    const bool darkSmall = darkGroup.size() * 100 < n * 22;
    return meanColour(px, brightColoured || darkSmall ? brightGroup : darkGroup);
}

void cleanSilhouette(Bitmap& body) {
    // Lone pixels go first. One in the middle of a plus-shaped gap would otherwise split it into
    // four holes of one pixel, all filled; once cleared, the gap is one hole of five and stays
    // open.
    clearLonePixels(body);
    fillSmallHoles(body);
}

void despeckle(Bitmap& body, const std::set<int>& keep) {
    // Neighbours are read from the copy, so a repainted pixel does not influence the ones after
    // it.
    const Bitmap before = body;
    for (int y = 0; y < before.height; ++y) {
        for (int x = 0; x < before.width; ++x) {
            if (!opaqueAt(before, x, y) || keep.contains(y * before.width + x)) continue;
            const Rgb own = colourAt(before, x, y);
            std::map<Rgb, int> counts;  // ordered by (R, G, B), so ties go to the smaller triple
            for (const auto& d : ringNeighbours) {
                if (opaqueAt(before, x + d[0], y + d[1])) ++counts[colourAt(before, x + d[0], y + d[1])];
            }
            if (counts.empty() || counts.contains(own)) continue;
            const auto commonest = std::max_element(counts.begin(), counts.end(),
                                                    [](const auto& a, const auto& b) { return a.second < b.second; });
            // A corner pixel of the bitmap has three neighbours at most, so there all three must
            // agree.
            if (commonest->second < speckRepaintCount) continue;
            std::copy(commonest->first.begin(), commonest->first.end(),
                      body.px.begin() + static_cast<std::ptrdiff_t>(byteOffset(body, x, y)));
        }
    }
}

Bitmap base(const tessel::RGBAImage& cutout, bool chibi, int height) {
    // Such a picture is not resampled, so chibi and height have no effect on it.
    if (cutout.width <= canvasWidth && cutout.height <= canvasHeight) return placedPixelArt(Bitmap(cutout));

    const Bitmap picture(chibi ? chibified(cutout, true) : cutout);
    // sampledBody reads at least one source pixel per cell, so an empty picture must stop here.
    if (picture.width == 0 || picture.height == 0) return Bitmap(canvasWidth, canvasHeight);

    const int bodyHeight = std::clamp(height, lowestBodyHeight, highestBodyHeight);
    const double w = picture.width, h = picture.height;
    // The tighter of the two limits wins. For 200 x 100 at height 38 the width allows 52 / 230 =
    // 0.226 and the height 0.38, giving 52 columns and 23 rows.
    const double scale = std::min(widestBody / (bodyStretch * w), bodyHeight / h);
    const int cols = std::clamp(pixels::roundHalfAway(bodyStretch * w * scale), 1, widestBody);
    // A very flat picture can round to 0 rows; the lower bound keeps one.
    const int rows = std::clamp(pixels::roundHalfAway(h * scale), 1, bodyHeight);

    Bitmap body = sampledBody(picture, cols, rows);
    cleanSilhouette(body);
    const auto marked = quantize(body, wantedColours);
    despeckle(body, marked);
    return placedBody(body);
}

}  // namespace kettlemoor::CustomSprite
