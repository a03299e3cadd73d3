/*
 * Turns the stored choices of charm, rope and wind into what is shown: localised names, a charm's
 * pixel image and the strokes of a rope. charmImage takes its shape from charmRows and its paint
 * from colors, then blows each drawing cell up to a square of image pixels. A rope is described by
 * three functions that belong together: ropeEdge for the stroke beneath, ropeStyle for the rope on
 * top and ropeWave for its ripple. Nothing here keeps state beyond constant tables, so the
 * functions can be called in whatever order suits the caller.
 */
#include "Kettlemoor/App/Hanging/HangingLooks.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

// The switch has no default, so a compiler that warns about unhandled cases can point here when a
// level is added; the empty string after it is reached only by a value outside the enum.
std::string label(WindLevel level) {
    switch (level) {
        case WindLevel::calm: return tessel::L("고요");
        case WindLevel::light: return tessel::L("산들");
        case WindLevel::fresh: return tessel::L("선선");
        case WindLevel::strong: return tessel::L("쌩쌩");
        case WindLevel::local: return tessel::L("우리 동네 바람");
    }
    return {};
}

std::string label(Charm charm) {
    switch (charm) {
        case Charm::none: return tessel::L("없음");
        case Charm::cloud: return tessel::L("구름");
        case Charm::star: return tessel::L("별");
        case Charm::moon: return tessel::L("달");
        case Charm::heart: return tessel::L("하트");
        case Charm::drop: return tessel::L("물방울");
        case Charm::clover: return tessel::L("네잎클로버");
    }
    return {};
}

std::string label(Rope rope) {
    switch (rope) {
        case Rope::thread: return tessel::L("실");
        case Rope::ribbon: return tessel::L("리본");
        case Rope::beads: return tessel::L("구슬줄");
        case Rope::vine: return tessel::L("덩굴줄기");
        case Rope::scarf: return tessel::L("뜨개 목도리");
    }
    return {};
}

// Each pair is the fill first, then the darker line; the alpha is left out and so stays 1.
// Charm::none shares the cloud's pair, so a caller gets usable colours even where there is no
// charm to draw.
CharmColors colors(Charm charm) {
    switch (charm) {
        case Charm::none:
        case Charm::cloud: return {{0.97, 0.97, 0.97}, {0.45, 0.52, 0.62}};
        case Charm::star: return {{1, 0.84, 0.3}, {0.7, 0.5, 0.1}};
        case Charm::moon: return {{1, 0.93, 0.62}, {0.62, 0.55, 0.3}};
        case Charm::heart: return {{1, 0.55, 0.66}, {0.7, 0.25, 0.36}};
        case Charm::drop: return {{0.55, 0.8, 1}, {0.2, 0.45, 0.7}};
        case Charm::clover: return {{0.5, 0.82, 0.45}, {0.22, 0.5, 0.25}};
    }
    return {};
}

namespace {

using Rows = std::span<const std::string_view>;

// "o" line colour, "w" fill, "l" white highlight, "." clear; top row first.
Rows charmRows(Charm charm) {
    // The drawings are static because the function returns a span over them, which would dangle if
    // they were locals on the stack. Within one drawing the rows are equally long: the cloud is 11
    // cells wide and 6 high.
    static constexpr std::string_view cloud[] = {"....ooo....", "..oowwwo...", ".owwlwwwoo.",
                                                 "owwwwwwwwwo", "owwwwwwwwwo", ".ooooooooo."};
    static constexpr std::string_view star[] = {"....o....", "...owo...", "ooowlwooo", ".owwwwwo.",
                                                "..owwwo..", ".owwowwo.", ".oo...oo."};
    static constexpr std::string_view moon[] = {"..ooo..", ".owwo..", "owlo...", "owwo...",
                                                "owwo...", "owwwo..", ".owwwoo", "..ooo.."};
    static constexpr std::string_view heart[] = {".oo...oo.", "owwo.owwo", "owlwowwwo", "owwwwwwwo",
                                                 ".owwwwwo.", "..owwwo..", "...owo...", "....o...."};
    static constexpr std::string_view drop[] = {"...o...", "..owo..", "..owo..", ".owwwo.", "owlwwwo",
                                                "owlwwwo", "owwwwwo", ".owwwo.", "..ooo.."};
    static constexpr std::string_view clover[] = {".oo...oo.", "owwo.owwo", "owwwowwwo",
                                                  ".oowwwoo.", ".oowwwoo.", "owwwowwwo",
                                                  "owwo.owwo", ".oo.o.oo.", "....o...."};
    switch (charm) {
        // The empty span is what makes charmImage return nothing for this case.
        case Charm::none: return {};
        case Charm::cloud: return cloud;
        case Charm::star: return star;
        case Charm::moon: return moon;
        case Charm::heart: return heart;
        case Charm::drop: return drop;
        case Charm::clover: return clover;
    }
    return {};
}

// Clamping comes before the conversion, so a component above 1 ends at 255 instead of wrapping
// round. Halves round up: 0.5 gives 127.5 and becomes 128.
std::uint8_t byte(double component) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(component, 0.0, 1.0) * 255));
}

}  // namespace

std::optional<tessel::RGBAImage> charmImage(Charm charm, int pixel) {
    const Rows rows = charmRows(charm);
    // The test for no rows has to come first, since front() on an empty span is undefined.
    if (rows.empty() || rows.front().empty() || pixel < 1) return std::nullopt;
    const int columns = static_cast<int>(rows.front().size());
    // The first row sets the width for the whole image. The cloud at pixel 2 becomes 22 by 12.
    auto image = tessel::RGBAImage::blank(columns * pixel, static_cast<int>(rows.size()) * pixel);
    if (!image) return std::nullopt;
    image->smooth = false;
    const CharmColors paint = colors(charm);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t k = 0; k < rows[r].size() && static_cast<int>(k) < columns; ++k) {
            HangColor color;
            switch (rows[r][k]) {
                case 'o': color = paint.line; break;
                case 'w': color = paint.fill; break;
                case 'l': color = {1, 1, 1, 1}; break;
                // This continues the loop over the cells, not the switch, so a clear cell is never
                // written and keeps what blank() put there.
                default: continue;
            }
            for (int dy = 0; dy < pixel; ++dy) {
                for (int dx = 0; dx < pixel; ++dx) {
                    const std::size_t x = k * std::size_t(pixel) + std::size_t(dx);
                    const std::size_t y = r * std::size_t(pixel) + std::size_t(dy);
                    // Rows lie one after another at four bytes a pixel. In the cloud at pixel 2,
                    // the cell in row 1, column 2 with dx 1 and dy 0 gives x 5 and y 2, so its
                    // bytes start at (2 * 22 + 5) * 4 = 196.
                    std::uint8_t* p = &image->bytes[(y * std::size_t(image->width) + x) * 4];
                    p[0] = byte(color.r);
                    p[1] = byte(color.g);
                    p[2] = byte(color.b);
                    // Painted cells are fully opaque; the colour's own alpha is not read.
                    p[3] = 255;
                }
            }
        }
    }
    return image;
}

RopeStroke ropeStyle(Rope rope) {
    using Cap = RopeStroke::Cap;
    using Join = RopeStroke::Join;
    switch (rope) {
        case Rope::thread: return {1, {}, Cap::round, Join::miter, HangColor{0.25, 0.25, 0.25, 0.8}};
        case Rope::ribbon: return {3, {}, Cap::round, Join::miter, HangColor{0.95, 0.55, 0.62, 0.95}};
        // round caps on dashes next to no length: a string of dots
        case Rope::beads: return {4, {0.01, 7}, Cap::round, Join::miter, HangColor{0.62, 0.5, 0.85, 0.95}};
        case Rope::vine: return {5, {}, Cap::round, Join::round, HangColor{0.45, 0.7, 0.32, 1}};
        case Rope::scarf: return {7, {3, 1.5}, Cap::butt, Join::round, HangColor{0.95, 0.6, 0.36, 1}};
    }
    return {};
}

// The vine's edge is 7.5 wide under a rope of 5, so 1.25 points of dark green show on either side.
// Keep it wider than the vine's width in ropeStyle, or the edge disappears beneath it.
RopeStroke ropeEdge(Rope rope) {
    if (rope == Rope::vine) {
        return {7.5, {}, RopeStroke::Cap::round, RopeStroke::Join::round, HangColor{0.2, 0.36, 0.16, 0.95}};
    }
    return {0, {}, RopeStroke::Cap::round, RopeStroke::Join::round, std::nullopt};
}

// Unlike the other switches this one has a default, so a new kind of rope hangs straight until it
// is given a case here.
double ropeWave(Rope rope) {
    switch (rope) {
        case Rope::vine: return 2.5;
        case Rope::scarf: return 1.8;
        default: return 0;
    }
}

}  // namespace kettlemoor
