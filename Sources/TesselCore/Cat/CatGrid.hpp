#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "TesselCore/ArtGrid.hpp"

namespace tessel {

class CatPalette;

// Which part of the cat covers a cell. farLeg to prop are solid: the outline hugs them.
enum class CatPart : std::uint8_t { none, outline, farLeg, farEar, tail, body, nearLeg, head, ear, prop, fx };
// Which of the three coat colours a cell wears.
enum class CatTone : std::uint8_t { base, sec, acc };
// What is inked over the coat colour.
enum class CatInk : std::uint8_t {
    none, line, pupil, iris, glint, nose, pink, tongue, tongueDark, sweat, sweatDark,
    zz, mark, bowl, bowlDark, bowlLight, food, foodDark, ruff, silver,
};

template <>
inline constexpr CatPart lastCase<CatPart> = CatPart::fx;
template <>
inline constexpr CatTone lastCase<CatTone> = CatTone::acc;
template <>
inline constexpr CatInk lastCase<CatInk> = CatInk::silver;

constexpr bool isSolid(CatPart part) { return part >= CatPart::farLeg && part <= CatPart::prop; }
// The cat itself: solid, but not the bowl.
constexpr bool isFigure(CatPart part) { return isSolid(part) && part != CatPart::prop; }

struct CatCell {
    CatPart part = CatPart::none;
    CatTone tone = CatTone::base;
    CatInk ink = CatInk::none;
    friend bool operator==(const CatCell&, const CatCell&) = default;
};

// The cat's cells, laid out like the dog's grid: row-major, x to the right, row 0 at the top.
class CatGrid {
public:
    CatGrid(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Outside the grid: the default cell; writes outside are ignored.
    CatCell at(int x, int y) const { return contains(x, y) ? cells_[index(x, y)] : CatCell{}; }
    void set(int x, int y, CatCell cell) {
        if (!contains(x, y)) return;
        CatCell& old = cells_[index(x, y)];
        if (counts(old.part) && !counts(cell.part)) shownExact_ = false;
        old = cell;
        if (cell.part == CatPart::none) return;
        grow(used_, x, y);
        if (counts(cell.part)) grow(shown_, x, y);
    }
    void put(int x, int y, CatPart part, CatTone tone, CatInk ink) { set(x, y, {part, tone, ink}); }
    bool isSolid(int x, int y) const { return tessel::isSolid(at(x, y).part); }

    // Every empty or effect cell beside a solid one becomes outline; props get one too.
    void drawOutline();

    // The smallest box of every cell whose part is neither none nor fx.
    std::optional<Box> bounds() const;

    // Output column j shows grid column x0 + j; columns outside the grid stay transparent.
    Frame rgba(const CatPalette& palette, int x0, int outWidth) const;

    friend bool operator==(const CatGrid& a, const CatGrid& b) {
        return a.width_ == b.width_ && a.height_ == b.height_ && a.cells_ == b.cells_;
    }

private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(x + y * width_); }
    // The cells that bounds() reports.
    static bool counts(CatPart part) { return part != CatPart::none && part != CatPart::fx; }
    static void grow(Box& box, int x, int y) {
        if (box.maxX < box.minX) {
            box = {x, x, y, y};
            return;
        }
        box = {std::min(box.minX, x), std::max(box.maxX, x), std::min(box.minY, y), std::max(box.maxY, y)};
    }

    int width_;
    int height_;
    std::vector<CatCell> cells_;
    // Every cell outside this box is empty, so the passes need not look beyond it.
    Box used_{0, -1, 0, -1};
    // The box of the cells bounds() counts, exact until such a cell is cleared again.
    Box shown_{0, -1, 0, -1};
    bool shownExact_ = true;
};

}  // namespace tessel
