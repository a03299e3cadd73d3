// Sprite/Wardrobe holds outfits: hats, glasses, neckwear and shirts.
#include "Kettlemoor/Sprite/Wardrobe/Wardrobe.hpp"

#include <algorithm>
#include <cmath>

#include "Kettlemoor/Sprite/Looks/RenderStyleArt.hpp"

namespace kettlemoor {
namespace {

// Counted in steps of the drawing unit, not in pixels: at unit 2 a full nudge moves an item 16
// pixels.
constexpr int maxNudge = 8;
constexpr std::size_t doubleFrameBytes = 68 * 40 * 4;

// Byte index of a pixel's red channel in packed RGBA rows. A negative coordinate would wrap to a
// huge index, so callers keep x and y at zero or above.
std::size_t offset(int x, int y, int width) {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
}

// Reads past the end of a short buffer count as clear.
bool visible(const tessel::Frame& rgba, int x, int y, int width) {
    const auto i = offset(x, y, width);
    return i + 3 < rgba.size() && rgba[i + 3] != 0;
}

// Stamps one item's letter art into the overlay as opaque squares, one per letter. An unknown id,
// or one that belongs to another slot, draws nothing.
void drawItem(tessel::Frame& out, int width, int height, const Outfit& outfit, const Wardrobe::Anchor& anchor,
              Wardrobe::Slot slot, const std::optional<std::string>& id, int anchorRow, int unit) {
    const auto* item = Wardrobe::item(id);
    if (!item || item->slot != slot) return;
    std::size_t artWidth = 0;
    for (const auto& row : item->art) artWidth = std::max(artWidth, row.size());
    // Art without columns has nothing to draw and would make the ratio below divide by zero.
    if (artWidth == 0) return;
    const int ratio = pixels::roundHalfAway(static_cast<double>(anchor.width) / static_cast<double>(artWidth));
    // Art grows with the head but no further than the unit. A head 15 wide under art 7 wide has
    // ratio 2, so units 1, 2 and 4 give sizes 1, 2 and 2; a head 3 wide rounds to 0 and still gets
    // size 1.
    const int size = ratio < 1 || unit < 1 ? 1 : std::min(unit, ratio);
    const int step = std::max(1, unit);
    int dx = 0;
    int dy = 0;
    if (outfit.nudges) {
        if (const auto found = outfit.nudges->find(std::string(rawValue(slot))); found != outfit.nudges->end()) {
            // Clamped while still 64 bits wide, so a huge stored value cannot be cut to a
            // misleading int.
            dx = static_cast<int>(std::clamp<std::int64_t>(found->second.dx, -maxNudge, maxNudge));
            dy = static_cast<int>(std::clamp<std::int64_t>(found->second.dy, -maxNudge, maxNudge));
        }
    }
    // Centres the art on the anchor column: 7 columns at size 1 on column 17 start at 17 - 3 = 14
    // and end at 20.
    const int left = anchor.x - static_cast<int>(artWidth) * size / 2 + dx * step;
    // With pin 2, size 1 and anchor row 5, the art starts at row 3 and its third row lies on the
    // anchor row.
    const int firstRow = anchorRow - item->pin * size + dy * step;
    const auto& ink = Wardrobe::ink();
    for (std::size_t r = 0; r < item->art.size(); ++r) {
        const auto& row = item->art[r];
        for (std::size_t c = 0; c < row.size(); ++c) {
            const auto color = ink.find(row[c]);
            // Characters outside the palette, such as the dots in the art, leave the overlay as it
            // is.
            if (color == ink.end()) continue;
            for (int by = 0; by < size; ++by) {
                for (int bx = 0; bx < size; ++bx) {
                    const int x = left + static_cast<int>(c) * size + bx;
                    const int y = firstRow + static_cast<int>(r) * size + by;
                    // Hats and nudged items can reach past the frame, so each pixel is clipped
                    // before its index is computed.
                    if (x < 0 || y < 0 || x >= width || y >= height) continue;
                    const auto i = offset(x, y, width);
                    out[i] = color->second.r;
                    out[i + 1] = color->second.g;
                    out[i + 2] = color->second.b;
                    out[i + 3] = 255;
                }
            }
        }
    }
}

}  // namespace

// For top 4 and height 14 the band starts at 4 + 6 = 10 and ends before 10 + 4 = 14. It has at
// least one row, however small the figure.
Wardrobe::Anchor::Rows Wardrobe::Anchor::band() const {
    const int first = top + pixels::roundHalfAway(height * 0.45);
    return {first, first + std::max(1, pixels::roundHalfAway(height * 0.3))};
}

bool Wardrobe::setsItem(const Outfit& outfit) { return outfit.head || outfit.eyes || outfit.neck || outfit.shirt; }

// Finds the first and last visible rows, then takes the widest run of visible columns in the top
// 12 percent of the figure as the head. A frame with no visible pixel has no anchor.
std::optional<Wardrobe::Anchor> Wardrobe::anchor(const tessel::Frame& rgba, int width, int height) {
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!visible(rgba, x, y, width)) continue;
            if (top < 0) top = y;
            bottom = y;
            break;
        }
    }
    if (top < 0) return std::nullopt;
    const int figureHeight = bottom - top + 1;
    // A figure 14 rows high is searched in its top ceil(1.68) = 2 rows.
    const int bandEnd = std::min(height, top + std::max(1, static_cast<int>(std::ceil(figureHeight * 0.12))));
    int bestFirst = -1, bestLast = -1, runFirst = -1, runLast = -1;
    const auto closeRun = [&] {
        // Strictly longer, so the leftmost of two equal runs wins.
        if (runFirst >= 0 && (bestFirst < 0 || runLast - runFirst > bestLast - bestFirst)) {
            bestFirst = runFirst;
            bestLast = runLast;
        }
    };
    for (int x = 0; x < width; ++x) {
        bool any = false;
        for (int y = top; y < bandEnd && !any; ++y) any = visible(rgba, x, y, width);
        if (!any) continue;
        // Bridges a single clear column: 5 and 7 belong to one run, 5 and 8 to two.
        if (runFirst >= 0 && x - runLast <= 2) {
            runLast = x;
        } else {
            closeRun();
            runFirst = runLast = x;
        }
    }
    // The last run is still open after the loop. The top row has a visible pixel, so a best run
    // exists from here on.
    closeRun();
    // Columns 10 to 16 give centre 13 and width 7; columns 10 to 17 give 14 and 8.
    return Anchor{(bestFirst + bestLast + 1) / 2, top, bestLast - bestFirst + 1, figureHeight};
}

// Holds later anchors within slack of the first one found: with slack 2 and a first x of 17, an x
// of 21 becomes 19. Width and height come from the first anchor, so clothes keep their size
// through the pose. Empty entries take the first anchor, so the result is either all set or all
// empty.
std::vector<std::optional<Wardrobe::Anchor>> Wardrobe::steady(const std::vector<std::optional<Anchor>>& anchors,
                                                              int slack) {
    const auto first = std::find_if(anchors.begin(), anchors.end(), [](const auto& one) { return one.has_value(); });
    if (first == anchors.end()) return anchors;
    const Anchor& f = **first;
    std::vector<std::optional<Anchor>> steadied;
    steadied.reserve(anchors.size());
    for (const auto& one : anchors) {
        if (!one) {
            steadied.push_back(f);
        } else {
            steadied.push_back(Anchor{std::clamp(one->x, f.x - slack, f.x + slack),
                                      std::clamp(one->top, f.top - slack, f.top + slack), f.width, f.height});
        }
    }
    return steadied;
}

tessel::Frame Wardrobe::overlay(const tessel::Frame& rgba, int width, int height, const Outfit& outfit,
                                const Anchor& anchor, int unit) {
    tessel::Frame out(static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)) * 4, 0);
    if (outfit.shirt) {
        const auto color = tessel::RGBColor::fromHex(*outfit.shirt);
        const auto band = anchor.band();
        for (int y = std::max(band.first, 0); y < std::min(band.end, height); ++y) {
            for (int x = 0; x < width; ++x) {
                const auto i = offset(x, y, width);
                // Soft edges and pixels missing from a short buffer get no tint.
                if (i + 3 >= rgba.size() || rgba[i + 3] <= 249) continue;
                const double brightness = (0.299 * rgba[i] + 0.587 * rgba[i + 1] + 0.114 * rgba[i + 2]) / 255;
                // Dark pixels keep showing through the shirt: a grey of 50 has brightness 0.196
                // and is skipped, a grey of 60 has 0.235 and is tinted.
                if (brightness < 0.2) continue;
                // Colours are premultiplied: a full channel of 255 becomes 216, the same as the
                // alpha below, so none exceeds it.
                out[i] = static_cast<std::uint8_t>(color.r * 0.85);
                out[i + 1] = static_cast<std::uint8_t>(color.g * 0.85);
                out[i + 2] = static_cast<std::uint8_t>(color.b * 0.85);
                out[i + 3] = 216;
            }
        }
    }
    // Later items overwrite earlier ones where they overlap, so the hat ends on top of the
    // glasses, and those on top of the neckwear and shirt.
    drawItem(out, width, height, outfit, anchor, Slot::neck, outfit.neck,
             anchor.top + pixels::roundHalfAway(anchor.height * 0.45), unit);
    drawItem(out, width, height, outfit, anchor, Slot::eyes, outfit.eyes,
             anchor.top + pixels::roundHalfAway(anchor.height * 0.126), unit);
    drawItem(out, width, height, outfit, anchor, Slot::head, outfit.head, anchor.top, unit);
    return out;
}

tessel::Frame Wardrobe::composite(tessel::Frame base, const tessel::Frame& overlay) {
    pixels::drawOver(base, overlay);
    return base;
}

std::vector<std::vector<tessel::Frame>> Wardrobe::dress(std::vector<std::vector<tessel::Frame>> poses,
                                                        const std::optional<Outfit>& outfit) {
    if (!outfit || !setsItem(*outfit)) return poses;
    for (auto& frames : poses) {
        std::vector<std::optional<Anchor>> anchors;
        for (const auto& frame : frames) {
            const bool twice = frame.size() == doubleFrameBytes;
            anchors.push_back(anchor(frame, twice ? 68 : 34, twice ? 40 : 20));
        }
        // Steadied pose by pose, since a head may sit elsewhere in another pose.
        anchors = steady(anchors, 2);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            if (!anchors[i]) continue;
            const bool twice = frames[i].size() == doubleFrameBytes;
            const int width = twice ? 68 : 34;
            const int height = twice ? 40 : 20;
            // The overlay must be made before the next line moves the frame away. The unit is 1 or
            // 2 here.
            auto clothes = overlay(frames[i], width, height, *outfit, *anchors[i], width / 34);
            frames[i] = composite(std::move(frames[i]), clothes);
        }
    }
    return poses;
}

SpriteFrames Wardrobe::dress(const SpriteFrames& frames, const std::optional<Outfit>& outfit, Grid grid, bool smooth) {
    if (!outfit || !setsItem(*outfit) || grid.width <= 0 || grid.height <= 0) return frames;
    std::vector<tessel::Frame> buffers;
    std::vector<std::optional<Anchor>> anchors;
    for (const auto& frame : frames) {
        buffers.push_back(RenderStyleArt::raster(*frame, grid.width, grid.height, smooth, false));
        anchors.push_back(anchor(buffers.back(), grid.width, grid.height));
    }
    anchors = steady(anchors, 2);
    // A grid narrower than 34 gives 0, which drawItem treats as 1.
    const int unit = grid.width / 34;
    SpriteFrames dressed;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (!anchors[i]) {
            dressed.push_back(frames[i]);
            continue;
        }
        // The clothes stay a separate picture, so the frame itself is later rendered at the
        // requested size and not from the measuring grid.
        RenderStyleArt::Enlarged clothes{overlay(buffers[i], grid.width, grid.height, *outfit, *anchors[i], unit),
                                         grid.width, grid.height};
        if (smooth) clothes = RenderStyleArt::enlargeForSmoothing(std::move(clothes));
        const tessel::RGBAImage picture{clothes.width, clothes.height, std::move(clothes.rgba), smooth};
        const auto quality = smooth ? Interpolation::high : Interpolation::none;
        dressed.push_back(SpriteImage::drawn(
            frames[i]->width(), frames[i]->height(),
            [undressed = frames[i], picture, quality](int width, int height, Appearance appearance, Interpolation current) {
                auto out = undressed->render(width, height, appearance, current);
                pixels::drawOver(out.bytes, pixels::resample(picture, width, height, quality).bytes);
                return out;
            }));
    }
    return dressed;
}

}  // namespace kettlemoor
