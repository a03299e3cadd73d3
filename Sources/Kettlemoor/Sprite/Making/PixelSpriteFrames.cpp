/*
 * Draws the animation frames of every pose from the prepared slot bodies. A table gives each pose
 * its list of motions; for each motion the body is redrawn moved and bent, then ringed with an
 * outline, optionally given a light rim, and last joined by speed lines, sweat or sleep letters.
 * That order matters, because the passes tell body from surroundings by alpha 255, and the effects
 * fill only clear pixels and must get no outline themselves. A separate step reduces a finished 68
 * x 40 frame to 34 x 20 and redraws the sweat drops, which it finds by their exact colours.
 */
#include "Kettlemoor/Sprite/Making/PixelSpriteFrames.hpp"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>
#include <span>
#include <string_view>

#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"
#include "TesselCore/Dog/DogStamps.hpp"
#include "TesselCore/RawEnum.hpp"

namespace kettlemoor::CustomSprite {

namespace {

using tessel::DogPose;

constexpr int W = canvasWidth;
constexpr int H = canvasHeight;
// The alpha below 255 keeps the rim from counting as body: the speed lines look past it for the
// body's edge, and the halved frame drops it.
constexpr RGBA rim{255, 255, 255, 150};
constexpr RGBA plainOutline{40, 34, 44, 255};
constexpr std::array<std::string_view, 4> sweatDrop{".L.", "LLL", "LLD", ".D."};

struct Offset {
    int dx, dy;
};
constexpr std::array<Offset, 8> around{{{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}};
constexpr std::array<Offset, 4> sides{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
// A 2 x 2 block in reading order: a z cell on the canvas, or the source pixels of a halved one.
constexpr std::array<Offset, 4> block{{{0, 0}, {1, 0}, {0, 1}, {1, 1}}};

using Alphas = std::array<std::uint8_t, std::size_t(W) * H>;

// The four bytes of pixel (x, y), or none outside the picture's own pixels.
const std::uint8_t* pixel(const Bitmap& bitmap, int x, int y) {
    if (x < 0 || y < 0 || x >= bitmap.width || y >= bitmap.height) return nullptr;
    const std::size_t at = (std::size_t(y) * std::size_t(bitmap.width) + std::size_t(x)) * 4;
    // Also covers a bitmap whose byte vector is shorter than its width and height promise.
    return at + 4 <= bitmap.px.size() ? bitmap.px.data() + at : nullptr;
}

std::uint8_t alphaAt(const Bitmap& bitmap, int x, int y) {
    const std::uint8_t* p = pixel(bitmap, x, y);
    return p ? p[3] : 0;
}

// Does no range check and uses W as the row length, so the canvas must be W wide and the caller
// must keep x and y inside it.
void paint(Bitmap& canvas, int x, int y, const RGBA& colour) {
    std::copy(colour.begin(), colour.end(), canvas.px.begin() + (std::ptrdiff_t(y) * W + x) * 4);
}

// Effects never cover what is drawn already.
void paintIfClear(Bitmap& canvas, int x, int y, const RGBA& colour) {
    if (x < 0 || y < 0 || x >= W || y >= H || alphaAt(canvas, x, y) != 0) return;
    paint(canvas, x, y, colour);
}

Alphas alphas(const Bitmap& canvas) {
    Alphas result{};
    for (std::size_t i = 0; i < result.size(); ++i) result[i] = canvas.px[i * 4 + 3];
    return result;
}

// Canvas row oy shows a source row of the moved body; columns follow from that row's height in the
// body (lean) and its side (step).
void drawBody(Bitmap& canvas, const Bitmap& body, const OpaqueBox& box, const Motion& motion) {
    const int span = std::max(1, box.maxY - box.minY);
    const int midY = (box.minY + box.maxY) / 2;
    const int midX = (box.minX + box.maxX) / 2;
    const int lift = std::min(std::abs(motion.step), 2);
    for (int oy = 0; oy < H; ++oy) {
        // Works backwards from the canvas row to the source row, so scaling leaves no gaps.
        // Heights are measured from the feet, which therefore stay put: at squash 70 the row 7
        // above the feet shows source row 10 above them. A dy of -2 moves the feet two rows up.
        const int sy0 = box.maxY - pixels::roundHalfAway((box.maxY - oy + motion.dy) * 100.0 / motion.squash);
        // Breathing raises the upper half and leaves the lower half alone. With breath 2, the rows
        // for midY - 2, midY - 1 and midY all show midY, and the top appears two rows higher.
        const int sy = motion.breath > 0 && sy0 <= midY ? std::min(sy0 + motion.breath, midY) : sy0;
        if (sy < 0 || sy >= H) continue;
        const int h = box.maxY - sy;
        // The shift grows from 0 at mid-height to the full lean at the top, so the feet do not
        // slide. With span 30 and lean 4, height 30 moves 4 columns to the right, height 20 moves
        // 4 * 10 / 30 = 1, and height 15 moves none.
        const int leanShift = 2 * h > span ? motion.lean * (2 * h - span) / span : 0;
        // The feet are the lowest quarter: with span 30, heights up to 7.
        const bool feet = motion.step != 0 && 4 * h < span;
        for (int ox = 0; ox < W; ++ox) {
            const int sx0 = ox - motion.dx - leanShift;
            int sx = pixels::roundHalfAway((sx0 - midX) * 100.0 / motion.stretch) + midX;
            int row = sy;
            // A positive step lifts the left half, a negative one the right half. Reading a source
            // row further down makes the foot appear higher, and rows that would come from below
            // the body stay clear.
            if (feet && (motion.step > 0 ? sx < midX : sx >= midX)) {
                row += lift;
                if (row > box.maxY) continue;
                sx = std::clamp(sx, 0, W - 1);
            } else if (sx < 0 || sx >= W) {
                continue;
            }
            const std::uint8_t* from = pixel(body, sx, row);
            // Partly transparent source pixels are dropped, so the body on the canvas is fully
            // opaque, as the outline passes expect.
            if (from && from[3] == 255) paint(canvas, ox, oy, {from[0], from[1], from[2], 255});
        }
    }
}

// Every clear pixel next to a fully opaque one, judged before the pass, takes the colour.
void surround(Bitmap& canvas, std::span<const Offset> neighbours, const RGBA& colour) {
    // Without this snapshot, an opaque colour painted early in the scan would count as body for
    // the next pixel and run across the canvas.
    const Alphas before = alphas(canvas);
    const auto at = [](int x, int y) { return std::size_t(y) * W + std::size_t(x); };
    const auto opaque = [&](int x, int y) { return x >= 0 && y >= 0 && x < W && y < H && before[at(x, y)] == 255; };
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            if (before[at(x, y)] != 0) continue;
            const auto touches = [&](Offset o) { return opaque(x + o.dx, y + o.dy); };
            if (std::any_of(neighbours.begin(), neighbours.end(), touches)) paint(canvas, x, y, colour);
        }
    }
}

void drawSpeedLines(Bitmap& canvas, const OpaqueBox& box, int phase) {
    const int h2 = box.maxY - box.minY;
    // For a box from row 4 to 36 the lines lie on rows 12, 20 and 28. The lowest shows only in
    // even phases.
    const std::array<int, 3> rows{box.minY + h2 / 4, box.minY + h2 / 2, box.minY + 3 * h2 / 4};
    for (int k = 0; k < 3; ++k) {
        if (k == 2 && phase % 2 != 0) continue;
        const int y = rows[std::size_t(k)];
        int x0 = 0;
        while (x0 < W && alphaAt(canvas, x0, y) != 255) ++x0;
        // A row without an opaque pixel, such as a gap between body parts, has nothing to trail
        // behind.
        if (x0 == W) continue;
        // Neighbouring lines alternate between a near and a far position, and each phase swaps
        // them. With the body's edge at column 20, the top line covers columns 13 to 18 in phase 0
        // and 11 to 16 in phase 1.
        const int end = x0 - 2 * ((phase + k) % 2) - 2;
        const int length = k == 1 ? 8 : 6;
        for (int x = std::max(0, end - length + 1); x <= std::max(0, end); ++x) paintIfClear(canvas, x, y, speedLine);
    }
}

void drawSweat(Bitmap& canvas, const OpaqueBox& box, int phase) {
    const int rightmost = W - int(sweatDrop[0].size());  // the whole drop stays on the canvas
    // Both drops fall two rows per phase and start over after three, one phase apart: the near one
    // at 3, 5 and 7 rows below the box top, the far one at 2, 4 and 0.
    const std::array<Offset, 2> drops{{
        {std::min(box.maxX + 1, rightmost), std::max(0, box.minY + 3 + 2 * (phase % 3))},
        {std::min(box.maxX + 4, rightmost), std::max(0, box.minY + 2 * ((phase + 1) % 3))},
    }};
    for (const Offset& drop : drops) {
        for (std::size_t row = 0; row < sweatDrop.size(); ++row) {
            for (std::size_t column = 0; column < sweatDrop[row].size(); ++column) {
                const char cell = sweatDrop[row][column];
                if (cell == '.') continue;
                paintIfClear(canvas, drop.dx + int(column), drop.dy + int(row), cell == 'L' ? sweatLight : sweatDark);
            }
        }
    }
}

void drawSleepZ(Bitmap& canvas, const OpaqueBox& box, int phase) {
    // The letter moves one column right and two rows up per phase and changes to the big stamp
    // from phase 2 on.
    const tessel::Stamp& z = phase < 2 ? tessel::DogStamps::zSmall() : tessel::DogStamps::zBig();
    const int cells = z.rows.empty() ? 0 : int(z.rows[0].size());
    // Each stamp cell is drawn two pixels wide, hence 2 * cells; the cap keeps the right end of
    // the letter on the canvas.
    const int left = std::min(W - 2 * cells, box.maxX + 2 + phase);
    const int top = std::max(0, box.minY - 4 - 2 * phase);
    for (std::size_t row = 0; row < z.rows.size(); ++row) {
        for (std::size_t column = 0; column < z.rows[row].size(); ++column) {
            if (z.rows[row][column] == '.') continue;
            const int x = left + 2 * int(column);
            const int y = top + 2 * int(row);
            for (const Offset& o : block) {
                paintIfClear(canvas, x + o.dx, y + o.dy, zColor);
            }
        }
    }
}

}  // namespace

// The number of entries is the pose's number of frames: three for lying, six for sprint and
// exhausted, four for the others. The values are positional, so a change to the order of Motion's
// fields has to be repeated in every row.
std::vector<Motion> motions(DogPose pose) {
    constexpr bool yes = true;
    constexpr bool no = false;
    switch (pose) {
        case DogPose::lying:
            return {{0, 0, 0, 0, 0, 100, 100, no, no, yes, 0},
                    {0, 0, 0, 2, 0, 100, 100, no, no, yes, 1},
                    {0, 0, 0, 0, 0, 100, 100, no, no, yes, 2}};
        case DogPose::slowWalk:
            return {{0, 0, 0, 0, 0, 100, 100, no, no, no, 0},
                    {0, 0, 0, 0, 2, 100, 100, no, no, no, 0},
                    {0, 0, 0, 0, 0, 100, 100, no, no, no, 0},
                    {0, 0, 0, 0, -2, 100, 100, no, no, no, 0}};
        case DogPose::walk:
            return {{0, 0, 2, 0, 2, 100, 100, no, no, no, 0},
                    {0, -2, 2, 0, 0, 100, 100, no, no, no, 0},
                    {0, 0, 2, 0, -2, 100, 100, no, no, no, 0},
                    {0, -2, 2, 0, 0, 100, 100, no, no, no, 0}};
        case DogPose::fastWalk:
            return {{0, -2, 2, 0, 2, 100, 100, no, no, no, 0},
                    {0, 0, 2, 0, -2, 100, 100, no, no, no, 0},
                    {0, -2, 2, 0, 2, 100, 100, no, no, no, 0},
                    {0, 0, 2, 0, -2, 100, 100, no, no, no, 0}};
        case DogPose::run:
            return {{0, 0, 4, 0, 2, 88, 110, yes, no, no, 0},
                    {0, -2, 4, 0, -2, 100, 100, yes, no, no, 1},
                    {0, -3, 4, 0, 2, 104, 100, yes, no, no, 2},
                    {0, -1, 4, 0, -2, 100, 100, yes, no, no, 3}};
        case DogPose::sprint:
            return {{0, 0, 4, 0, 0, 86, 112, yes, no, no, 0},
                    {0, -2, 4, 0, 0, 100, 100, yes, no, no, 1},
                    {0, -3, 5, 0, 0, 100, 100, yes, no, no, 2},
                    {0, -3, 5, 0, 0, 100, 100, yes, no, no, 3},
                    {0, -1, 4, 0, 0, 100, 100, yes, no, no, 4},
                    {0, 0, 4, 0, 0, 94, 105, yes, no, no, 5}};
        case DogPose::exhausted:
            return {{0, 0, 0, 0, 0, 100, 100, no, yes, no, 0},
                    {2, 0, 0, 0, 0, 100, 100, no, yes, no, 1},
                    {0, 0, 0, 0, 0, 94, 104, no, yes, no, 2},
                    {-2, 0, 0, 0, 0, 100, 100, no, yes, no, 3},
                    {2, 0, 0, 0, 0, 100, 100, no, yes, no, 4},
                    {0, 0, 0, 0, 0, 94, 104, no, yes, no, 5}};
    }
    // The switch has no default, so a compiler can warn about a pose without a case. A value
    // outside the enumeration gets no motions and therefore no frames.
    return {};
}

Bitmap render(const Bitmap& body, const Motion& motion, const RGBA& outline, bool lightRim, int ring) {
    Bitmap canvas(W, H);
    const auto box = opaqueBounds(body);
    if (!box) return canvas;
    drawBody(canvas, body, *box, motion);
    // A body marked outlined brings its own outline and gets no second one.
    if (!body.outlined) {
        // Each pass adds one pixel of thickness, because the opaque outline of one pass counts as
        // body in the next.
        for (int pass = 0; pass < ring; ++pass) surround(canvas, around, outline);
    }
    if (lightRim) surround(canvas, sides, rim);

    // Measured afresh, since the motion has shifted and scaled the body and the outline may have
    // widened it; the effects are placed against what is really visible.
    const auto drawn = opaqueBounds(canvas);
    if (!drawn) return canvas;
    if (motion.speedLines) drawSpeedLines(canvas, *drawn, motion.phase);
    if (motion.sweat) drawSweat(canvas, *drawn, motion.phase);
    if (motion.zz) drawSleepZ(canvas, *drawn, motion.phase);
    return canvas;
}

// A dark tint of the body's mean colour: a mean of 200 in every channel gives 44 plus the bases,
// so 64, 60, 68. The largest possible value is 56 + 24 = 80, which fits the byte. Without an
// opaque pixel there is no mean, and the fixed colour is used.
RGBA outlineColor(const Bitmap& body) {
    std::array<std::uint64_t, 3> sum{};
    std::uint64_t count = 0;
    for (std::size_t i = 0; i + 3 < body.px.size(); i += 4) {
        if (body.px[i + 3] != 255) continue;
        for (std::size_t c = 0; c < 3; ++c) sum[c] += body.px[i + c];
        ++count;
    }
    if (count == 0) return plainOutline;
    const auto tinted = [&](std::size_t c, std::uint64_t base) { return std::uint8_t(sum[c] / count * 22 / 100 + base); };
    return {tinted(0, 20), tinted(1, 16), tinted(2, 24), 255};
}

// Mirrors within the visible box rather than the whole canvas, so the body keeps its place: in a
// box from column 10 to 30, column 12 goes to 28.
Bitmap mirrored(const Bitmap& body) {
    Bitmap result(body.width, body.height);
    result.outlined = body.outlined;
    const auto box = opaqueBounds(body);
    if (!box) return result;
    for (int y = 0; y < body.height; ++y) {
        for (int x = box->minX; x <= box->maxX; ++x) {
            const std::uint8_t* from = pixel(body, x, y);
            const std::ptrdiff_t to = (std::ptrdiff_t(y) * body.width + box->minX + box->maxX - x) * 4;
            if (from) std::copy_n(from, 4, result.px.begin() + to);
        }
    }
    return result;
}

// Judged by where the mass of the upper third lies. The left side must outweigh the right by more
// than a quarter: 50 against 40 is not enough, 51 against 40 is. Balanced and empty bodies count
// as not facing left.
bool facesLeft(const Bitmap& body) {
    const auto box = opaqueBounds(body);
    if (!box) return false;
    const double mid = (box->minX + box->maxX) / 2.0;
    int left = 0;
    int right = 0;
    for (int y = box->minY; y <= box->minY + (box->maxY - box->minY) / 3; ++y) {
        for (int x = box->minX; x <= box->maxX; ++x) {
            if (alphaAt(body, x, y) != 255) continue;
            // When the box is an odd number of columns wide, its middle column lies exactly on mid
            // and counts for neither side.
            if (x < mid) ++left;
            if (x > mid) ++right;
        }
    }
    return 100 * left > 125 * right;
}

std::vector<std::vector<tessel::Frame>> frames(const std::map<CustomSlot, Bitmap>& bodies, bool lightRim, bool flip,
                                               int ring) {
    std::set<CustomSlot> filled;
    for (const auto& entry : bodies) filled.insert(entry.first);

    struct Prepared {
        Bitmap body;
        RGBA outline;
    };
    // Each slot's body is mirrored and measured once, however many poses use it.
    std::map<std::optional<CustomSlot>, Prepared> prepared;
    // The returned reference stays valid while further slots are added, because std::map does not
    // move its elements. A pose without a source slot gets an empty body and so clear frames.
    const auto bodyFor = [&](std::optional<CustomSlot> slot) -> const Prepared& {
        if (const auto found = prepared.find(slot); found != prepared.end()) return found->second;
        Bitmap body = slot ? bodies.at(*slot) : Bitmap(W, H);
        if (flip) body = mirrored(body);
        // Has to be computed before the body is moved into the map.
        const RGBA outline = outlineColor(body);
        return prepared.emplace(slot, Prepared{std::move(body), outline}).first->second;
    };

    std::vector<std::vector<tessel::Frame>> result;
    result.reserve(tessel::allCases<DogPose>().size());
    // The outer list follows the order of allCases, so a pose's position there is its index in the
    // result.
    for (const DogPose pose : tessel::allCases<DogPose>()) {
        const Prepared& use = bodyFor(sourceSlot(slotShown(pose), filled));
        // A lying pose borrowing another slot's upright body presses it to 70 per cent.
        const bool pressed = pose == DogPose::lying && !filled.contains(CustomSlot::rest);
        const std::vector<Motion> poseMotions = motions(pose);
        std::vector<tessel::Frame>& list = result.emplace_back();
        list.reserve(poseMotions.size());
        for (Motion motion : poseMotions) {
            if (pressed) motion.squash = 70;
            list.push_back(render(use.body, motion, use.outline, lightRim, ring).cgReady());
        }
    }
    return result;
}

// Reduces each 2 x 2 block to one pixel, with sweat left out at first and drawn last.
tessel::Frame halved(const tessel::Frame& frame) {
    constexpr int halfWidth = W / 2;
    constexpr int halfHeight = H / 2;
    // A frame shorter than 68 x 40 reads as clear where it has no bytes.
    const auto at = [&](int x, int y) -> std::optional<RGBA> {
        const std::size_t i = (std::size_t(y) * W + std::size_t(x)) * 4;
        if (i + 4 > frame.size()) return std::nullopt;
        return RGBA{frame[i], frame[i + 1], frame[i + 2], frame[i + 3]};
    };
    // Goes by the exact R, G and B that drawSweat paints, at full alpha.
    const auto isSweat = [](const RGBA& p) {
        return p[3] == 255 && (std::equal(p.begin(), p.begin() + 3, sweatLight.begin()) ||
                               std::equal(p.begin(), p.begin() + 3, sweatDark.begin()));
    };
    tessel::Frame out(std::size_t(halfWidth) * halfHeight * 4, 0);
    const auto put = [&](int x, int y, const RGBA& colour) {
        std::copy(colour.begin(), colour.end(), out.begin() + (std::ptrdiff_t(y) * halfWidth + x) * 4);
    };

    for (int y = 0; y < halfHeight; ++y) {
        for (int x = 0; x < halfWidth; ++x) {
            std::array<RGBA, 4> kept;
            std::size_t count = 0;
            for (const Offset& o : block) {
                const auto p = at(2 * x + o.dx, 2 * y + o.dy);
                if (p && (*p)[3] == 255 && !isSweat(*p)) kept[count++] = *p;
            }
            // A single opaque pixel in a block is dropped, which keeps the small silhouette from
            // growing by stray corners.
            if (count < 2) continue;
            if (count == 4) {
                RGBA mean{0, 0, 0, 255};
                for (std::size_t c = 0; c < 3; ++c) {
                    mean[c] = std::uint8_t((kept[0][c] + kept[1][c] + kept[2][c] + kept[3][c]) / 4);
                }
                put(x, y, mean);
                continue;
            }
            const auto darker = [](const RGBA& a, const RGBA& b) {
                return 3 * a[0] + 6 * a[1] + a[2] < 3 * b[0] + 6 * b[1] + b[2];
            };
            // Blocks of two or three opaque pixels lie on the silhouette's edge; taking the
            // darkest keeps the outline, which a mean would wash out. The search ends at count
            // because the rest of kept is unset.
            const auto darkest = std::min_element(kept.begin(), kept.begin() + std::ptrdiff_t(count), darker);
            put(x, y, {(*darkest)[0], (*darkest)[1], (*darkest)[2], 255});
        }
    }

    // Sweat drops would blur into their neighbours, so each is drawn again as a 1 x 2 drop.
    std::array<bool, std::size_t(W) * H> seen{};
    std::vector<int> pending;
    for (int start = 0; start < W * H; ++start) {
        const auto first = at(start % W, start / W);
        if (seen[std::size_t(start)] || !first || !isSweat(*first)) continue;
        int cx0 = start % W;
        int cx1 = cx0;
        // The scan runs in reading order, so the first pixel met lies in the drop's top row and
        // cy0 needs no update.
        const int cy0 = start / W;
        seen[std::size_t(start)] = true;
        pending.assign(1, start);
        while (!pending.empty()) {
            const int index = pending.back();
            pending.pop_back();
            const int px = index % W;
            const int py = index / W;
            cx0 = std::min(cx0, px);
            cx1 = std::max(cx1, px);
            for (const Offset& o : sides) {
                const int nx = px + o.dx;
                const int ny = py + o.dy;
                if (nx < 0 || ny < 0 || nx >= W || ny >= H) continue;
                const int next = ny * W + nx;
                const auto p = at(nx, ny);
                if (seen[std::size_t(next)] || !p || !isSweat(*p)) continue;
                // Marked when queued rather than when taken out, so no pixel is queued twice.
                seen[std::size_t(next)] = true;
                pending.push_back(next);
            }
        }
        // The middle column (cx0 + cx1) / 2, halved again for the small frame. A drop on columns
        // 50 to 52 with its top on row 11 becomes x = 102 / 4 = 25 and y = 5, light on row 5 and
        // dark on row 6.
        const int x = (cx0 + cx1) / 4;
        const int y = cy0 / 2;
        if (x >= halfWidth) continue;
        for (const auto& [row, colour] : {std::pair{y, sweatLight}, std::pair{y + 1, sweatDark}}) {
            // Body pixels already in the small frame win over the drop, as in the full-size
            // drawing.
            const bool clear = row < halfHeight && out[(std::size_t(row) * halfWidth + std::size_t(x)) * 4 + 3] == 0;
            if (clear) put(x, row, colour);
        }
    }
    return out;
}

}  // namespace kettlemoor::CustomSprite
