#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace tessel {

class DogPalette;

// An RGBA frame: width x height pixels, rows top to bottom without padding, each pixel red,
// green, blue, alpha; an uncovered pixel is four zero bytes. Images read it as 8-bit sRGB with
// premultiplied alpha last.
using Frame = std::vector<std::uint8_t>;

// Which body part covers a cell. The body parts (farLeg to ear) are solid.
enum class ArtPart : std::uint8_t { none, outline, farLeg, farEar, body, tail, nearLeg, head, ear, fx };
enum class ArtZone : std::uint8_t { coat, back, belly, chest, chin, muzzle, face, paw, ear, tail, spot };
enum class ArtInk : std::uint8_t { none, line, eye, glint, lid, nose, tongue, tongueDark, sweat, sweatDark, zz };

template <class E>
constexpr E lastCase;
template <>
inline constexpr ArtPart lastCase<ArtPart> = ArtPart::fx;
template <>
inline constexpr ArtZone lastCase<ArtZone> = ArtZone::spot;
template <>
inline constexpr ArtInk lastCase<ArtInk> = ArtInk::zz;

// A cell enumeration from its raw byte; nothing for a byte beyond the last case.
template <class E>
constexpr std::optional<E> fromRawByte(std::uint8_t raw) {
    if (raw > static_cast<std::uint8_t>(lastCase<E>)) return std::nullopt;
    return static_cast<E>(raw);
}

constexpr bool isSolid(ArtPart part) { return part >= ArtPart::farLeg && part <= ArtPart::ear; }

struct ArtCell {
    ArtPart part = ArtPart::none;
    ArtZone zone = ArtZone::coat;
    ArtInk ink = ArtInk::none;
    friend bool operator==(const ArtCell&, const ArtCell&) = default;
};

// Inclusive cell coordinates.
struct Box {
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    friend bool operator==(const Box&, const Box&) = default;
};

// A rectangle of cells (x to the right, y downwards) that the painters fill and the palette colours.
class ArtGrid {
public:
    ArtGrid(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // Outside the grid: the default cell; writes outside are ignored.
    ArtCell at(int x, int y) const { return contains(x, y) ? cells_[index(x, y)] : ArtCell{}; }
    void set(int x, int y, ArtCell cell) {
        if (!contains(x, y)) return;
        cells_[index(x, y)] = cell;
        touch(x, y);
    }
    void put(int x, int y, ArtPart part, ArtZone zone, ArtInk ink) { set(x, y, {part, zone, ink}); }
    bool isSolid(int x, int y) const;
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Line passes. Each decides from the grid as it was when the pass began.
    void drawOutline();
    void drawHaunchLine();
    void drawEarLine();

    // The smallest box holding every cell whose part is neither none nor fx.
    std::optional<Box> bounds() const;

    // Output column j shows grid column x0 + j; columns outside the grid stay transparent.
    Frame rgba(const DogPalette& palette, int x0, int outWidth) const;

    friend bool operator==(const ArtGrid& a, const ArtGrid& b) {
        return a.width_ == b.width_ && a.height_ == b.height_ && a.cells_ == b.cells_;
    }

private:
    enum class Side : std::uint8_t { above, below, left, right };
    // The box of written cells; minX > maxX when nothing was written.
    const Box& written() const { return written_; }
    void touch(int x, int y) {
        if (written_.maxX < written_.minX) {
            written_ = {x, x, y, y};
            return;
        }
        written_.minX = std::min(written_.minX, x);
        written_.maxX = std::max(written_.maxX, x);
        written_.minY = std::min(written_.minY, y);
        written_.maxY = std::max(written_.maxY, y);
    }
    // The part beside cell i at (x, y); none beyond the edge.
    ArtPart neighbourPart(std::size_t i, int x, int y, Side side) const;
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(x + y * width_); }

    int width_;
    int height_;
    std::vector<ArtCell> cells_;
    // Every cell outside this box is still the default cell, so the passes skip the rest.
    Box written_{0, -1, 0, -1};
};

}  // namespace tessel
