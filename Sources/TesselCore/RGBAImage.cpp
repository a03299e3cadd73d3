/*
 * Builds RGBA images with a buffer of exactly width x height x 4 bytes, and gives nothing when a
 * side is not positive or that byte count does not fit a size_t.
 */
#include "TesselCore/RGBAImage.hpp"

#include <limits>

namespace tessel {

namespace {

std::optional<std::size_t> byteCount(int width, int height) {
    if (width <= 0 || height <= 0) return std::nullopt;
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    // Dividing the limit keeps the test itself from wrapping, which multiplying first would not; h
    // is at least 1 here.
    if (w > std::numeric_limits<std::size_t>::max() / 4 / h) return std::nullopt;
    return w * h * 4;
}

}  // namespace

std::optional<RGBAImage> RGBAImage::fromFrame(const Frame& rgba, int width, int height, bool interpolate) {
    const std::optional<std::size_t> size = byteCount(width, height);
    if (!size) return std::nullopt;
    return RGBAImage{width, height, rgba.size() == *size ? rgba : Frame(*size, 0), interpolate};
}

std::optional<RGBAImage> RGBAImage::blank(int width, int height) {
    const std::optional<std::size_t> size = byteCount(width, height);
    if (!size) return std::nullopt;
    return RGBAImage{width, height, Frame(*size, 0), true};
}

}  // namespace tessel
