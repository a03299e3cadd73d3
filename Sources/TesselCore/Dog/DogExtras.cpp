/*
 * Builds the hungry and eat animations in two stages. First plan paints both motions as grids and
 * derives one shared layout from them; then colour cuts frames out of the grids and adds bowl,
 * sniff puffs and question mark as pixels. Grid columns become frame columns by subtracting the
 * layout's x0, while rows stay the same. The bowl overwrites what is there, but the effects fill
 * only transparent pixels, so they have to be drawn after it.
 */
#include "TesselCore/Dog/DogExtras.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "TesselCore/Dog/DogRenderer.hpp"
#include "TesselCore/Dog/DogRig.hpp"

namespace tessel {

namespace {

// One extra frame: head shift, the row the nose must reach, tail, lids, effect phase, question mark.
struct Step {
    int dx;
    // A target row rather than a shift, so dogs with different leg and head sizes reach the same
    // height.
    int noseY;
    TailPose tail;
    bool lids;
    int fx;
    bool ask;
};

constexpr std::array<Step, 4> hungrySteps{{
    {0, 10, TailPose::down, true, 0, true},
    {0, 14, TailPose::down, false, 2, false},
    {0, 11, TailPose::down, true, 0, true},
    {-3, 15, TailPose::down, false, 1, false},
}};

constexpr std::array<Step, 4> eatSteps{{
    {0, 14, TailPose::wag, false, 0, false},
    {0, 13, TailPose::rest, true, 1, false},
    {0, 14, TailPose::wag, false, 0, false},
    {0, 13, TailPose::rest, true, 2, false},
}};

// Scans from the top row down and from right to left, so the result is the rightmost nose cell of
// the highest row that has one.
std::optional<CellPoint> noseCell(const ArtGrid& grid) {
    for (int y = 0; y < grid.height(); ++y) {
        for (int x = grid.width() - 1; x >= 0; --x) {
            if (grid.at(x, y).ink == ArtInk::nose) return CellPoint{x, y};
        }
    }
    return std::nullopt;
}

ArtGrid paintRig(const DogPainter& painter, const FrameRig& rig) {
    ArtGrid grid(DogRenderer::gridWidth, DogRenderer::gridHeight);
    painter.paint(rig, grid, DogRenderer::originX);
    return grid;
}

// Paints the rig, then once more with the head moved so that the nose lands on noseY.
ArtGrid paintWithNoseOn(const DogPainter& painter, FrameRig rig, int noseY) {
    // The first pass only measures. With the nose on row 12 and a target of 14, headDY becomes 2
    // for the second pass. The shift is assigned, not added, so the rig must come in with headDY
    // at 0. A grid without a nose is returned as first painted.
    ArtGrid grid = paintRig(painter, rig);
    const std::optional<CellPoint> nose = noseCell(grid);
    if (nose && nose->y != noseY) {
        rig.headDY = noseY - nose->y;
        grid = paintRig(painter, rig);
    }
    return grid;
}

std::vector<ArtGrid> motionGrids(const DogPainter& painter, const std::array<Step, 4>& steps) {
    std::vector<ArtGrid> grids;
    grids.reserve(steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        FrameRig rig;
        rig.frame = static_cast<int>(i);
        rig.headDX = steps[i].dx;
        rig.tail = steps[i].tail;
        // The painter reads earDY only for the teddy's near ear, which sits one row lower here.
        rig.earDY = 1;
        rig.tired = steps[i].lids;
        grids.push_back(paintWithNoseOn(painter, rig, steps[i].noseY));
    }
    return grids;
}

struct Plan {
    DogExtras::Layout layout;
    std::vector<ArtGrid> hungry;
    std::vector<ArtGrid> eat;
};

Plan plan(const DogProfile& profile, const DogPainter& painter) {
    FrameRig neutral;
    neutral.earDY = 1;
    // Row 14 is where the eating dog's nose goes down to, so the bowl is placed for that pose.
    // Starting three columns left of the nose centres its seven columns: a nose at 42 gives a bowl
    // from 39 to 45.
    const std::optional<CellPoint> nose = noseCell(paintWithNoseOn(painter, neutral, 14));
    const int bowlX = nose ? nose->x - 3 : 37;

    Plan result{{}, motionGrids(painter, hungrySteps), motionGrids(painter, eatSteps)};
    int left = bowlX;
    int right = bowlX + Bowl::width - 1;
    // The extent spans the bowl and the frames of both motions, so hungry and eat share one window
    // and the dog does not jump between them.
    for (const auto* grids : {&result.hungry, &result.eat}) {
        for (const ArtGrid& grid : *grids) {
            if (const std::optional<Box> box = grid.bounds()) {
                left = std::min(left, box->minX);
                right = std::max(right, box->maxX);
            }
        }
    }
    const int width = right - left + 1;
    const int p = DogRenderer::firstColumn(DogRenderer::grids(profile));
    // The pose window is kept only if one free column remains at each side: with a width of 34,
    // the extent must lie within p + 1 to p + 32.
    const bool fitsPoseWindow = left >= p + 1 && right <= p + SpriteCanvas::width - 2;
    // Otherwise the extent is centred: 30 columns in 34 leave 2 on the left. An extent wider than
    // the frame makes the margin negative, and columns are cut off at the sides.
    result.layout = {fitsPoseWindow ? p : left - (SpriteCanvas::width - width) / 2, bowlX, width};
    return result;
}

void sniff(Frame& frame, CellPoint nose, int phase) {
    const std::array<CellPoint, 2> offsets =
        phase == 1 ? std::array<CellPoint, 2>{{{2, -1}, {3, -2}}} : std::array<CellPoint, 2>{{{2, -2}, {4, -3}}};
    for (const CellPoint& d : offsets) ExtraImages::putIfClear(frame, nose.x + d.x, nose.y + d.y, Bowl::puff);
}

// A white question mark with a dark rim, only on empty pixels.
void ask(Frame& frame, int x, int y) {
    static constexpr std::array<std::string_view, 5> rows{"qq.", "..q", ".q.", "...", ".q."};
    // The range check comes before the lookup because the rim pass asks for neighbours outside the
    // picture, such as column -1.
    const auto isMark = [](int col, int row) {
        return row >= 0 && row < static_cast<int>(rows.size()) && col >= 0 && col < static_cast<int>(rows[0].size()) &&
               rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] == 'q';
    };
    const PixelColor rim = PixelColor::fromHex("#3A3440");
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        for (int col = 0; col < static_cast<int>(rows[0].size()); ++col) {
            if (!isMark(col, row)) continue;
            // The rim skips cells of the mark itself. Writing it there would make them opaque, and
            // the white pass below would then leave them dark.
            for (const CellPoint& d : {CellPoint{-1, 0}, CellPoint{1, 0}, CellPoint{0, -1}, CellPoint{0, 1}}) {
                if (!isMark(col + d.x, row + d.y)) ExtraImages::putIfClear(frame, x + col + d.x, y + row + d.y, rim);
            }
        }
    }
    const PixelColor white = PixelColor::fromHex("#FFFFFF");
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        for (int col = 0; col < static_cast<int>(rows[0].size()); ++col) {
            if (isMark(col, row)) ExtraImages::putIfClear(frame, x + col, y + row, white);
        }
    }
}

std::vector<Frame> colour(ExtraMotion motion, const std::vector<ArtGrid>& grids, const std::array<Step, 4>& steps,
                          const DogPalette& palette, const DogExtras::Layout& layout) {
    const bool eating = motion == ExtraMotion::eat;
    std::vector<Frame> frames;
    frames.reserve(grids.size());
    for (std::size_t i = 0; i < grids.size(); ++i) {
        const Step& step = steps[i];
        Frame& frame = frames.emplace_back(grids[i].rgba(palette, layout.x0, SpriteCanvas::width));
        // The bowl goes in before the effects because it ignores existing pixels, while the puffs
        // and the mark yield to it.
        Bowl::draw(eating, frame, layout.bowlX - layout.x0, eating ? step.fx : 0);
        const std::optional<CellPoint> nose = noseCell(grids[i]);
        if (!nose) continue;
        if (!eating && step.fx > 0) sniff(frame, {nose->x - layout.x0, nose->y}, step.fx);
        // Starting no higher than row 1 leaves row 0 for the rim. A nose on row 10 puts the mark
        // on rows 2 to 6.
        if (step.ask) ask(frame, nose->x - layout.x0 + 1, std::max(nose->y - 8, 1));
    }
    return frames;
}

}  // namespace

// A supplied painter should belong to the same profile: the bowl and extent come from the painter,
// the pose window from the profile.
DogExtras::Layout DogExtras::layout(const DogProfile& profile, const std::optional<DogPainter>& painter) {
    return plan(profile, painter ? *painter : DogPainter(profile)).layout;
}

std::map<ExtraMotion, std::vector<Frame>> DogExtras::byMotion(const DogProfile& profile) {
    const Plan p = plan(profile, DogPainter(profile));
    const DogPalette palette(profile);
    return {
        {ExtraMotion::hungry, colour(ExtraMotion::hungry, p.hungry, hungrySteps, palette, p.layout)},
        {ExtraMotion::eat, colour(ExtraMotion::eat, p.eat, eatSteps, palette, p.layout)},
    };
}

std::vector<Frame> DogExtras::rgba(const DogProfile& profile, ExtraMotion motion) {
    if (motion == ExtraMotion::special) return {};
    // Both motions are painted even though one is returned, since the layout depends on both. Use
    // byMotion when both are needed, as it plans once.
    const Plan p = plan(profile, DogPainter(profile));
    const DogPalette palette(profile);
    if (motion == ExtraMotion::eat) return colour(motion, p.eat, eatSteps, palette, p.layout);
    return colour(motion, p.hungry, hungrySteps, palette, p.layout);
}

double DogExtras::frameDuration(ExtraMotion motion) { return motion == ExtraMotion::eat ? 0.2 : 0.38; }

void Bowl::draw(bool full, Frame& frame, int x, int crumbs) {
    static constexpr std::array<std::string_view, 7> fullBowl{"..ooo..", ".oKKko.", "oKkKKKo", "oKKKkKo",
                                                              "oLPPPpo", ".oPPpo.", "..ooo.."};
    static constexpr std::array<std::string_view, 5> emptyBowl{"ooooooo", "oIIIIIo", "oLPPPpo", ".oPPpo.", "..ooo.."};
    const auto colorOf = [](char letter) -> std::optional<PixelColor> {
        switch (letter) {
            case 'o': return PixelColor(0x1E, 0x4C, 0x86);
            case 'I': return PixelColor(0x2A, 0x5D, 0x9C);
            case 'P': return PixelColor(0x4E, 0x9B, 0xE6);
            case 'p': return PixelColor(0x32, 0x79, 0xC6);
            case 'L': return PixelColor(0x9C, 0xCD, 0xF7);
            case 'K': return PixelColor(0xC9, 0x8A, 0x47);
            case 'k': return PixelColor(0x8E, 0x5A, 0x2B);
            default: return std::nullopt;
        }
    };
    const auto paint = [&](const auto& rows) {
        // Aligns the last picture row with the bottom of the frame: in 20 rows the full bowl
        // starts at 13 and the empty one at 15.
        const int top = SpriteCanvas::height - static_cast<int>(rows.size());
        for (std::size_t row = 0; row < rows.size(); ++row) {
            for (std::size_t col = 0; col < rows[row].size(); ++col) {
                if (const auto color = colorOf(rows[row][col])) {
                    ExtraImages::put(frame, x + static_cast<int>(col), top + static_cast<int>(row), *color);
                }
            }
        }
        return top;
    };
    const int top = full ? paint(fullBowl) : paint(emptyBowl);
    // Crumbs are placed from the top of the bowl just drawn, so beside a full bowl phase 1 lands
    // on row 12 and phase 2 on row 11.
    if (crumbs == 1) {
        ExtraImages::putIfClear(frame, x + 6, top - 1, *colorOf('K'));
    } else if (crumbs >= 2) {
        ExtraImages::putIfClear(frame, x, top - 2, *colorOf('K'));
    }
}

namespace {

std::uint8_t* pixelAt(Frame& frame, int x, int y) {
    // Columns must be checked on their own: x = 34 would otherwise address the first pixel of the
    // next row.
    if (x < 0 || y < 0 || x >= SpriteCanvas::width || y >= SpriteCanvas::height) return nullptr;
    const std::size_t offset = (static_cast<std::size_t>(y) * SpriteCanvas::width + static_cast<std::size_t>(x)) * 4;
    // Also gives null if the buffer is too short for the pixel's four bytes. Pixel (3, 2) starts
    // at (2 * 34 + 3) * 4 = 284.
    return offset + 4 <= frame.size() ? &frame[offset] : nullptr;
}

void write(std::uint8_t* pixel, PixelColor color) {
    pixel[0] = color.r;
    pixel[1] = color.g;
    pixel[2] = color.b;
    // Full alpha also marks the pixel as taken for later putIfClear calls.
    pixel[3] = 255;
}

}  // namespace

void ExtraImages::put(Frame& frame, int x, int y, PixelColor color) {
    if (std::uint8_t* pixel = pixelAt(frame, x, y)) write(pixel, color);
}

void ExtraImages::putIfClear(Frame& frame, int x, int y, PixelColor color) {
    if (std::uint8_t* pixel = pixelAt(frame, x, y); pixel && pixel[3] == 0) write(pixel, color);
}

}  // namespace tessel
