/*
 * Recovers the small sprite behind an enlarged pixel-art picture, and sets pixel art on the fixed
 * canvas. pixelGrid counts the changes at each column and row border, and gridPeriod finds for
 * each axis the block size and offset that most of them agree on. BlockSampler then reads one
 * colour per block, and the result is cropped to its opaque box. placedPixelArt is a separate step
 * that reduces the colours and draws the figure at the bottom centre.
 */
#include "Kettlemoor/Sprite/Making/PixelArtGrid.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "Kettlemoor/Sprite/Making/ColourQuantizer.hpp"
#include "Kettlemoor/Sprite/Making/CustomSprite.hpp"
#include "Kettlemoor/Sprite/Making/SubjectCutout.hpp"

namespace kettlemoor::CustomSprite {

namespace {

// One block size tried by bestPhase: the size and the offset of the first border in pixels, and
// the share of the edge weight, 0 to 1, that lies near its borders.
struct Candidate {
    double size;
    double offset;
    double hit;
};

// Edge profiles and block sampling count a pixel at half coverage or more.
constexpr std::uint8_t solidAlpha = 128;
constexpr int colourStep = 48;
constexpr int windowReach = 4;  // quarter pixels either side: one pixel
// Sizes are tried in tenths of a pixel, from 6.0 to 96.0, because a rescaled picture can have
// blocks of fractional size.
constexpr int smallestSizeTenths = 60;
constexpr int largestSizeTenths = 960;
// Below this share of edges near the borders, an axis counts as having no grid.
constexpr double leastHit = 0.7;
constexpr double referenceShare = 0.9;
constexpr double sizeTolerance = 0.03;
constexpr int spriteMinHeight = 8;
constexpr int mostColours = 24;

// Checks no bounds; callers stay inside the picture and make sure it holds all its pixels.
const std::uint8_t* pixelAt(const Bitmap& bitmap, int x, int y) {
    return bitmap.px.data() + 4 * (static_cast<std::size_t>(y) * bitmap.width + x);
}

bool holdsPixels(const Bitmap& bitmap) {
    return bitmap.width > 0 && bitmap.height > 0 &&
           bitmap.px.size() == 4 * static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height);
}

bool isSolid(const std::uint8_t* p) { return p[3] >= solidAlpha; }

// One change between two neighbouring pixels: coverage flips, or both are solid and differ in colour.
bool changes(const std::uint8_t* a, const std::uint8_t* b) {
    const bool solidA = isSolid(a);
    const bool solidB = isSolid(b);
    if (solidA != solidB) return true;
    // Two pixels that are both under half coverage count as equal, whatever colour they carry.
    if (!solidA) return false;
    // A difference of 16 in each channel sums to 48 and is still no change; 49 is one.
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > colourStep;
}

Candidate bestPhase(const std::vector<int>& edges, const std::vector<int>& positions, int tenths,
                    std::int64_t total) {
    const double size = tenths / 10.0;
    // One bin more than the block has quarters: for whole sizes the last bin is never filled,
    // and the windows wrap over it.
    const int bins = 4 * tenths / 10 + 1;
    std::vector<std::int64_t> weight(static_cast<std::size_t>(bins), 0);
    for (const int i : positions) {
        // Folds each position into one block, in quarter pixels: for size 8.0, position 27 leaves
        // 3, which is bin 12 and stands for offset 3.0. The minimum keeps the index inside the
        // array.
        const int bin = std::min(static_cast<int>(std::fmod(static_cast<double>(i), size) * 4), bins - 1);
        weight[static_cast<std::size_t>(bin)] += edges[static_cast<std::size_t>(i)];
    }
    int bestBin = 0;
    std::int64_t bestWeight = -1;
    for (int j = 0; j < bins; ++j) {
        std::int64_t window = 0;
        // The phase is circular: an edge just before a border falls into the last bins, so the
        // window wraps round. Adding bins keeps the left side of the remainder from going
        // negative.
        for (int d = -windowReach; d <= windowReach; ++d) window += weight[static_cast<std::size_t>((j + d + bins) % bins)];
        // On a tie the smallest offset stays.
        if (window > bestWeight) {
            bestWeight = window;
            bestBin = j;
        }
    }
    // The total must be above zero; gridPeriod checks this before calling.
    return {size, bestBin * 0.25, static_cast<double>(bestWeight) / static_cast<double>(total)};
}

// The colour key groups colours by the top four bits of each channel.
int colourKey(const std::uint8_t* p) { return ((p[0] >> 4) << 8) | ((p[1] >> 4) << 4) | (p[2] >> 4); }

// Picks the colour of one block from the pixels of its middle half.
class BlockSampler {
public:
    // Keeps only a reference, so the picture must outlive the sampler.
    explicit BlockSampler(const Bitmap& picture) : picture_(picture) {}

    // The block's colour with alpha 255, or none when half or fewer of the pixels are solid.
    std::optional<std::array<std::uint8_t, 4>> sample(int x0, int x1, int y0, int y1) {
        // Clears just the groups the previous block used, which is far cheaper than resetting the
        // whole table for each block.
        for (const int key : touched_) groups_[static_cast<std::size_t>(key)] = {};
        touched_.clear();
        const long long count = static_cast<long long>(x1 - x0) * (y1 - y0);
        long long solid = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t* p = pixelAt(picture_, x, y);
                if (!isSolid(p)) continue;
                ++solid;
                const int key = colourKey(p);
                Group& group = groups_[static_cast<std::size_t>(key)];
                if (group.count == 0) touched_.push_back(key);
                ++group.count;
                group.r += p[0];
                group.g += p[1];
                group.b += p[2];
            }
        }
        // Of 16 pixels, 8 solid ones give none and 9 give a colour. Passing this test also means
        // at least one group is filled, so the mean below has something to divide by.
        if (2 * solid <= count) return std::nullopt;
        int bestKey = -1;
        for (const int key : touched_) {
            const Group& group = groups_[static_cast<std::size_t>(key)];
            if (bestKey < 0) {
                bestKey = key;
                continue;
            }
            const Group& best = groups_[static_cast<std::size_t>(bestKey)];
            // Equal counts go to the lower key, so the choice does not depend on the order of the
            // pixels.
            if (group.count > best.count || (group.count == best.count && key < bestKey)) bestKey = key;
        }
        const Group& g = groups_[static_cast<std::size_t>(bestKey)];
        // The mean covers the winning group alone: small noise evens out, while blurred border
        // pixels in other groups do not tint the block.
        return std::array<std::uint8_t, 4>{static_cast<std::uint8_t>(g.r / g.count), static_cast<std::uint8_t>(g.g / g.count),
                                           static_cast<std::uint8_t>(g.b / g.count), 255};
    }

private:
    struct Group {
        long long count = 0, r = 0, g = 0, b = 0;
    };
    const Bitmap& picture_;
    // One group for each 12-bit key that colourKey can give, 0 to 4095.
    std::vector<Group> groups_ = std::vector<Group>(4096);
    std::vector<int> touched_;
};

// The picture columns (or rows) of the middle half of block index c along one axis.
std::pair<int, int> middleHalf(int c, const GridAxis& grid, int extent) {
    // Block 1 starts at the offset and block 0 one size earlier. With size 8 and offset 3, block 1
    // starts at 3 and gives columns 5 to 8, the end 9 being exclusive. Block 0 starts at -5 and
    // gives column 0 alone. For a block outside the picture the range can be empty or reversed,
    // which the caller must skip.
    const double start = (c - 1) * grid.size + grid.offset;
    const int from = std::max(0, static_cast<int>(std::trunc(start + 0.25 * grid.size)));
    const int to = std::min(extent, static_cast<int>(std::ceil(start + 0.75 * grid.size)));
    return {from, to};
}

}  // namespace

// The box is inclusive, hence the added ones, and must lie inside the bitmap.
Bitmap cropped(const Bitmap& bitmap, const OpaqueBox& box) {
    Bitmap out(box.maxX - box.minX + 1, box.maxY - box.minY + 1);
    for (int y = 0; y < out.height; ++y) {
        const std::uint8_t* row = pixelAt(bitmap, box.minX, box.minY + y);
        std::copy(row, row + 4 * out.width, out.px.begin() + 4 * static_cast<std::ptrdiff_t>(y) * out.width);
    }
    return out;
}

// Takes the number of changes at each border along one axis, entry i being the border before pixel
// i.
std::optional<GridAxis> gridPeriod(const std::vector<int>& edges) {
    const int n = static_cast<int>(edges.size());
    std::int64_t total = 0;
    std::vector<int> positions;
    for (int i = 0; i < n; ++i) {
        total += edges[static_cast<std::size_t>(i)];
        if (edges[static_cast<std::size_t>(i)] > 0) positions.push_back(i);
    }
    // With 48 entries the largest size below is 12.0, so there are candidates to choose from; a
    // positive total keeps the shares defined.
    if (n < 48 || total <= 0) return std::nullopt;

    // A block may be at most a quarter of the axis, in tenths: 201 entries allow sizes up to 50.2.
    const int largest = std::min(10 * n / 4, largestSizeTenths);
    std::vector<Candidate> candidates;
    for (int tenths = smallestSizeTenths; tenths <= largest; ++tenths)
        candidates.push_back(bestPhase(edges, positions, tenths, total));

    double maxHit = 0;
    for (const Candidate& c : candidates) maxHit = std::max(maxHit, c.hit);
    if (maxHit < leastHit) return std::nullopt;

    // Edges of blocks of size s also line up at 2s, 3s...; the largest size that still catches
    // nearly all of them is the block, and its close neighbours only refine it.
    const Candidate* reference = nullptr;
    // Sizes rise through the list, so the last match is the largest. With a best hit of 0.95 the
    // bar is 0.855. The best candidate passes its own bar, so reference is set when the loop ends.
    for (const Candidate& c : candidates)
        if (c.hit >= referenceShare * maxHit) reference = &c;
    const Candidate* best = nullptr;
    for (const Candidate& c : candidates) {
        // Around a reference of 8.0 the sizes 7.8 to 8.2 compete, and the one with the highest hit
        // wins.
        if (std::abs(c.size - reference->size) > sizeTolerance * reference->size) continue;
        if (!best || c.hit > best->hit) best = &c;
    }
    return GridAxis{best->size, best->offset};
}

std::optional<Bitmap> pixelGrid(const Bitmap& bitmap) {
    const int w = bitmap.width;
    const int h = bitmap.height;
    if (!holdsPixels(bitmap)) return std::nullopt;
    // One entry more than there are columns: entry x is the border to the left of column x, and
    // the last is the picture's right side.
    std::vector<int> columns(static_cast<std::size_t>(w) + 1, 0);
    std::vector<int> rows(static_cast<std::size_t>(h) + 1, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = pixelAt(bitmap, x, y);
            if (x > 0 && changes(p, pixelAt(bitmap, x - 1, y))) ++columns[static_cast<std::size_t>(x)];
            if (y > 0 && changes(p, pixelAt(bitmap, x, y - 1))) ++rows[static_cast<std::size_t>(y)];
        }
    }
    // Solid pixels on the picture's sides have no neighbour to differ from, so the sides are
    // counted as borders where the figure touches them.
    for (int y = 0; y < h; ++y) {
        if (isSolid(pixelAt(bitmap, 0, y))) ++columns.front();
        if (isSolid(pixelAt(bitmap, w - 1, y))) ++columns.back();
    }
    for (int x = 0; x < w; ++x) {
        if (isSolid(pixelAt(bitmap, x, 0))) ++rows.front();
        if (isSolid(pixelAt(bitmap, x, h - 1))) ++rows.back();
    }

    const auto gx = gridPeriod(columns);
    const auto gy = gridPeriod(rows);
    // Both axes must show a grid; their sizes are found separately and may differ.
    if (!gx || !gy) return std::nullopt;

    // Block 0 is the partial block before the first border.
    const int spriteWidth = static_cast<int>(std::trunc((w - gx->offset) / gx->size)) + 2;
    // A height of 100 with offset 3 and size 8 gives 12 + 2 = 14 rows: the partial one at the top,
    // 12 full ones and the partial one at the bottom.
    const int spriteHeight = static_cast<int>(std::trunc((h - gy->offset) / gy->size)) + 2;
    Bitmap sprite(spriteWidth, spriteHeight);
    // Shared by all blocks so that its table is allocated once.
    BlockSampler sampler(bitmap);
    for (int r = 0; r < spriteHeight; ++r) {
        const auto [y0, y1] = middleHalf(r, *gy, h);
        if (y0 >= y1) continue;
        for (int c = 0; c < spriteWidth; ++c) {
            const auto [x0, x1] = middleHalf(c, *gx, w);
            if (x0 >= x1) continue;
            if (const auto colour = sampler.sample(x0, x1, y0, y1))
                std::copy(colour->begin(), colour->end(),
                          sprite.px.begin() + 4 * (static_cast<std::ptrdiff_t>(r) * spriteWidth + c));
        }
    }

    const auto box = opaqueBounds(sprite);
    if (!box) return std::nullopt;
    const int boxWidth = box->maxX - box->minX + 1;
    const int boxHeight = box->maxY - box->minY + 1;
    // Refuses a sprite too low to be one, or one that does not fit the canvas.
    if (boxHeight < spriteMinHeight || boxHeight > canvasHeight || boxWidth > canvasWidth) return std::nullopt;
    return cropped(sprite, *box);
}

Bitmap placedPixelArt(const Bitmap& bitmap) {
    Bitmap art = hardened(bitmap);

    Bitmap canvas(canvasWidth, canvasHeight);
    canvas.outlined = true;
    if (!holdsPixels(art)) return canvas;
    // Measured before the colours are merged and used afterwards to place the figure.
    const auto box = opaqueBounds(art);
    if (!box) return canvas;

    if (colorCount(art) > mostColours) {
        // Raises the merging distance in steps of 6 and stops at the first that brings the count
        // to 24 or fewer, so colours are merged no further than needed. After 48 the picture is
        // drawn with whatever count remains.
        for (std::int64_t within = 6; within <= 48; within += 6) {
            mergeNearColors(art, within);
            if (colorCount(art) <= mostColours) break;
        }
    }

    const int w = box->maxX - box->minX + 1;
    const int h = box->maxY - box->minY + 1;
    // Small figures are doubled when both sides still fit; a whole factor keeps the art's pixels
    // square and equal.
    const int scale = (h <= canvasHeight / 2 && w <= canvasWidth / 2) ? 2 : 1;
    // Halving before multiplying keeps left a multiple of the scale. On a canvas 64 wide, a figure
    // of 11 at scale 2 would start at 2 * ((32 - 11) / 2) = 20.
    const int left = scale * ((canvasWidth / scale - w) / 2);
    // The figure's lowest row lands on the canvas's last row.
    const int top = canvasHeight - h * scale;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = pixelAt(art, box->minX + x, box->minY + y);
            // Only fully opaque pixels are drawn; elsewhere the canvas stays as it was.
            if (p[3] != 255) continue;
            for (int dy = 0; dy < scale; ++dy) {
                for (int dx = 0; dx < scale; ++dx) {
                    const int cx = left + x * scale + dx;
                    const int cy = top + y * scale + dy;
                    // A picture larger than the canvas is the caller's error; it is clipped, not overrun.
                    if (cx < 0 || cx >= canvasWidth || cy < 0 || cy >= canvasHeight) continue;
                    std::copy(p, p + 4, canvas.px.begin() + 4 * (static_cast<std::ptrdiff_t>(cy) * canvasWidth + cx));
                }
            }
        }
    }
    return canvas;
}

}  // namespace kettlemoor::CustomSprite
