/*
 * Runs the passes over the cat's painted cells: adding the outline, measuring the figure and
 * turning cells into RGBA pixels. set() keeps two boxes up to date during painting; drawOutline()
 * writes cells directly, so it updates both boxes itself. bounds() answers from shown_ while that
 * box is exact, and otherwise scans used_. rgba() looks only inside used_ and asks the palette for
 * a cell's colour, given the parts around it.
 */
#include "TesselCore/Cat/CatGrid.hpp"

#include <algorithm>

#include "TesselCore/Cat/CatPalette.hpp"

namespace tessel {

CatGrid::CatGrid(int width, int height)
    : width_(width), height_(height), cells_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

void CatGrid::drawOutline() {
    if (used_.maxX < used_.minX) return;
    // The outline can only reach one cell beyond the used box.
    const Box area{std::max(0, used_.minX - 1), std::min(width_ - 1, used_.maxX + 1), std::max(0, used_.minY - 1),
                   std::min(height_ - 1, used_.maxY + 1)};
    // Solid flags of the area with a clear border, so every cell has four neighbours to look at;
    // all cells are decided from the grid as it was before the pass.
    const auto stride = static_cast<std::size_t>(area.maxX - area.minX + 3);
    // The + 3 in both sizes is the area's own extent plus a border on each side: columns 4 to 9
    // are 6 cells, so the stride is 8. The border stays 0, which is right because no cell outside
    // the used box is solid.
    std::vector<std::uint8_t> solid(stride * static_cast<std::size_t>(area.maxY - area.minY + 3), 0);
    const auto flag = [&](int x, int y) {
        return static_cast<std::size_t>(y - area.minY + 1) * stride + static_cast<std::size_t>(x - area.minX + 1);
    };
    for (int y = area.minY; y <= area.maxY; ++y) {
        for (int x = area.minX; x <= area.maxX; ++x) solid[flag(x, y)] = tessel::isSolid(cells_[index(x, y)].part);
    }
    for (int y = area.minY; y <= area.maxY; ++y) {
        for (int x = area.minX; x <= area.maxX; ++x) {
            CatCell& cell = cells_[index(x, y)];
            // Effect cells are replaced as well as empty ones, so effects that must stay beside
            // the figure have to be painted after this pass.
            if (cell.part != CatPart::none && cell.part != CatPart::fx) continue;
            const std::size_t j = flag(x, y);
            if (solid[j - 1] | solid[j + 1] | solid[j - stride] | solid[j + stride]) {
                cell = {CatPart::outline, CatTone::base, CatInk::none};
                grow(shown_, x, y);
            }
        }
    }
    used_ = area;
}

std::optional<Box> CatGrid::bounds() const {
    // set() clears shownExact_ when a counted cell is replaced by an empty or effect cell, since
    // the box may then be too large. These methods do not set it back, so the grid is scanned from
    // then on.
    if (shownExact_) return shown_.maxX < shown_.minX ? std::nullopt : std::optional<Box>(shown_);
    int minX = width_, maxX = -1, minY = -1, maxY = -1;
    for (int y = std::max(0, used_.minY); y <= std::min(height_ - 1, used_.maxY); ++y) {
        for (int x = std::max(0, used_.minX); x <= std::min(width_ - 1, used_.maxX); ++x) {
            const CatPart part = cells_[index(x, y)].part;
            if (part == CatPart::none || part == CatPart::fx) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            if (minY < 0) minY = y;
            maxY = y;
        }
    }
    if (maxX < 0) return std::nullopt;
    return Box{minX, maxX, minY, maxY};
}

Frame CatGrid::rgba(const CatPalette& palette, int x0, int outWidth) const {
    const auto columns = static_cast<std::size_t>(std::max(outWidth, 0));
    Frame frame(columns * static_cast<std::size_t>(height_) * 4, 0);
    if (used_.maxX < used_.minX) return frame;
    // j counts output columns. With x0 = 2, outWidth = 10, width_ = 12 and used columns 3 to 8, j
    // runs from 1 to 6, which is grid columns 3 to 8.
    const int firstJ = std::max({0, -x0, used_.minX - x0});
    const int endJ = std::min({outWidth, width_ - x0, used_.maxX + 1 - x0});
    for (int y = std::max(0, used_.minY); y <= std::min(height_ - 1, used_.maxY); ++y) {
        const CatCell* row = &cells_[index(0, y)];
        const CatCell* above = y > 0 ? row - width_ : nullptr;
        const CatCell* below = y + 1 < height_ ? row + width_ : nullptr;
        std::uint8_t* out = &frame[static_cast<std::size_t>(y) * columns * 4];
        for (int j = firstJ; j < endJ; ++j) {
            const int x = x0 + j;
            const CatCell& cell = row[x];
            if (cell.part == CatPart::none) continue;
            const PixelColor color = palette.color(cell, above ? above[x].part : CatPart::none,
                                                   below ? below[x].part : CatPart::none,
                                                   x > 0 ? row[x - 1].part : CatPart::none,
                                                   x + 1 < width_ ? row[x + 1].part : CatPart::none);
            std::uint8_t* pixel = out + static_cast<std::size_t>(j) * 4;
            pixel[0] = color.r;
            pixel[1] = color.g;
            pixel[2] = color.b;
            pixel[3] = 255;
        }
    }
    return frame;
}

}  // namespace tessel
