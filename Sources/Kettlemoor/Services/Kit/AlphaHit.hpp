#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "TesselCore/RGBAImage.hpp"

class QImage;

namespace kettlemoor {

// The hit mask of one sprite image: a pixel whose alpha is above 76 is part of the character.
struct AlphaHit {
    static constexpr std::uint8_t threshold = 76;

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;  // width x height, row by row, the top row first

    friend bool operator==(const AlphaHit&, const AlphaHit&) = default;

    // None for an image without pixels.
    static std::optional<AlphaHit> from(const tessel::RGBAImage& image);
    static std::optional<AlphaHit> from(const QImage& image);

    bool opaque(int column, int row) const { return alpha[std::size_t(row) * std::size_t(width) + std::size_t(column)] > threshold; }
    // Whether a point of a box of that size, which the image fills (origin bottom left), falls on
    // an opaque pixel. Points outside the box, and boxes of no size, never hit.
    bool hits(desktop::Point point, desktop::Size box) const;
};

}  // namespace kettlemoor
