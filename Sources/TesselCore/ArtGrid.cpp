// TesselCore holds the drawing module: characters as plain values and pure functions (no Qt).
#include "TesselCore/ArtGrid.hpp"

#include <algorithm>

#include "TesselCore/Dog/DogPalette.hpp"

namespace tessel {

ArtGrid::ArtGrid(int width, int height)
    : width_(width), height_(height), cells_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

bool ArtGrid::isSolid(int x, int y) const { return contains(x, y) && tessel::isSolid(cells_[index(x, y)].part); }

// The passes below write while they scan. That equals deciding from the grid as it was: the
// outline pass only turns empty cells into outline, which is not solid; the other two only change
// inks, and every decision reads parts and zones. Cells outside the box of written cells are all
// empty, so the passes look only inside it.

ArtPart ArtGrid::neighbourPart(std::size_t i, int x, int y, Side side) const {
    // Each edge test must pass before the cell is read. With width 10, cell (0, 2) has index 20,
    // and index 19 is cell (9, 1), the far end of the row above rather than a left neighbour.
    switch (side) {
        case Side::above: return y > 0 ? cells_[i - static_cast<std::size_t>(width_)].part : ArtPart::none;
        case Side::below: return y + 1 < height_ ? cells_[i + static_cast<std::size_t>(width_)].part : ArtPart::none;
        case Side::left: return x > 0 ? cells_[i - 1].part : ArtPart::none;
        case Side::right: return x + 1 < width_ ? cells_[i + 1].part : ArtPart::none;
    }
    return ArtPart::none;
}

void ArtGrid::drawOutline() {
    // Every empty cell beside a solid one becomes outline: walk the solid cells and mark their
    // empty neighbours. Outline lies at most one cell beyond the written box.
    const Box box = written();
    // An empty box must not reach the widening at the end: {0, -1, 0, -1} would become {0, 0, 0,
    // 0} and claim a cell that was never written.
    if (box.maxX < box.minX) return;
    const auto mark = [this](std::size_t i) {
        if (cells_[i].part == ArtPart::none) cells_[i] = {ArtPart::outline, ArtZone::coat, ArtInk::none};
    };
    const auto w = static_cast<std::size_t>(width_);
    for (int y = box.minY; y <= box.maxY; ++y) {
        for (int x = box.minX; x <= box.maxX; ++x) {
            const std::size_t i = index(x, y);
            if (!tessel::isSolid(cells_[i].part)) continue;
            if (y > 0) mark(i - w);
            if (y + 1 < height_) mark(i + w);
            if (x > 0) mark(i - 1);
            if (x + 1 < width_) mark(i + 1);
        }
    }
    // The marks went into cells_ directly and not through set(), so touch() never saw them and the
    // box is widened here. Clamping keeps later loops inside the grid: in a 10 x 6 grid, columns 3
    // to 7 and rows 0 to 5 become columns 2 to 8 and rows 0 to 5.
    written_ = {std::max(box.minX - 1, 0), std::min(box.maxX + 1, width_ - 1), std::max(box.minY - 1, 0),
                std::min(box.maxY + 1, height_ - 1)};
}

// Inks the body's cells along the near leg, so the leg itself keeps its colours. Body cells that
// already carry an ink keep it, and an empty box gives no iterations.
void ArtGrid::drawHaunchLine() {
    const Box box = written();
    for (int y = box.minY; y <= box.maxY; ++y) {
        for (int x = box.minX; x <= box.maxX; ++x) {
            const std::size_t i = index(x, y);
            ArtCell& cell = cells_[i];
            if (cell.part != ArtPart::body || cell.ink != ArtInk::none) continue;
            for (const Side side : {Side::above, Side::below, Side::left, Side::right}) {
                if (neighbourPart(i, x, y, side) == ArtPart::nearLeg) {
                    cell.ink = ArtInk::line;
                    break;
                }
            }
        }
    }
}

void ArtGrid::drawEarLine() {
    const auto countsForEarLine = [](ArtPart part) {
        return part == ArtPart::farLeg || part == ArtPart::body || part == ArtPart::tail || part == ArtPart::nearLeg;
    };
    const Box box = written();
    for (int y = box.minY; y <= box.maxY; ++y) {
        for (int x = box.minX; x <= box.maxX; ++x) {
            const std::size_t i = index(x, y);
            if (cells_[i].part != ArtPart::ear) continue;
            const bool hasLeft = x > 0;
            const bool hasBelow = y + 1 < height_;
            // A neighbour beyond the edge is replaced by i itself, which the first test in the
            // loop skips.
            for (const std::size_t n : {hasLeft ? i - 1 : i, hasBelow ? i + static_cast<std::size_t>(width_) : i}) {
                if (n == i || !countsForEarLine(cells_[n].part)) continue;
                // The line goes on the cell beside or below the ear, except against the chest,
                // where the ear cell takes it. With chest on one side and coat on the other, both
                // the ear cell and the coat cell are inked.
                if (cells_[n].zone == ArtZone::chest) {
                    cells_[i].ink = ArtInk::line;
                } else {
                    cells_[n].ink = ArtInk::line;
                }
            }
        }
    }
}

std::optional<Box> ArtGrid::bounds() const {
    const auto counts = [](ArtPart part) { return part != ArtPart::none && part != ArtPart::fx; };
    const Box scan = written();
    std::optional<Box> box;
    for (int y = scan.minY; y <= scan.maxY; ++y) {
        const ArtCell* row = &cells_[index(0, y)];
        int first = scan.minX;
        while (first <= scan.maxX && !counts(row[first].part)) ++first;
        if (first > scan.maxX) continue;
        // The scan from the right needs no bound: the row holds a counted cell at first, so it
        // stops there at the latest.
        int last = scan.maxX;
        while (!counts(row[last].part)) --last;
        // Rows run from top to bottom, so minY is fixed by the first hit and maxY is simply
        // overwritten. Columns 4 to 6 in row 3 and 2 to 5 in row 5 give {2, 6, 3, 5}.
        if (!box) {
            box = Box{first, last, y, y};
        } else {
            box->minX = std::min(box->minX, first);
            box->maxX = std::max(box->maxX, last);
            box->maxY = y;
        }
    }
    return box;
}

Frame ArtGrid::rgba(const DogPalette& palette, int x0, int outWidth) const {
    if (outWidth <= 0) return {};
    Frame frame(static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(height_) * 4, 0);
    const Box box = written();
    // The loop covers the overlap of the written columns and the output window. With written
    // columns 2 to 9, x0 = 4 and outWidth = 4, x runs from 4 to 7 and fills output columns 0 to 3.
    const int first = std::max(box.minX, x0);
    const int end = std::min(box.maxX + 1, x0 + outWidth);
    for (int y = box.minY; y <= box.maxY; ++y) {
        const ArtCell* row = &cells_[index(0, y)];
        const ArtCell* above = y > 0 ? row - width_ : nullptr;
        const ArtCell* below = y + 1 < height_ ? row + width_ : nullptr;
        std::uint8_t* out = frame.data() + static_cast<std::ptrdiff_t>(y) * outWidth * 4;
        for (int x = first; x < end; ++x) {
            const ArtCell& cell = row[x];
            if (cell.part == ArtPart::none) continue;
            const PixelColor& color = palette.color(cell, above ? above[x].part : ArtPart::none,
                                                    below ? below[x].part : ArtPart::none,
                                                    x > 0 ? row[x - 1].part : ArtPart::none,
                                                    x + 1 < width_ ? row[x + 1].part : ArtPart::none);
            std::uint8_t* pixel = out + static_cast<std::ptrdiff_t>(x - x0) * 4;
            pixel[0] = color.r;
            pixel[1] = color.g;
            pixel[2] = color.b;
            pixel[3] = 255;
        }
    }
    return frame;
}

}  // namespace tessel
