/*
 * Converts Qt and view colours to stored sRGB bytes. A view colour is first resolved for an
 * appearance and then takes the same path as a Qt colour.
 */
#include "Kettlemoor/UI/Components/RGBColorOf.hpp"

#include <algorithm>
#include <cmath>

namespace kettlemoor {
namespace {

std::uint8_t byteOf(double component) {
    // Clamped before the cast, since converting an out-of-range double to a byte is undefined: 1.2
    // gives 306, then 255; 0.5 gives 127.5, then 128.
    return static_cast<std::uint8_t>(std::clamp(std::round(component * 255), 0.0, 255.0));
}

}  // namespace

tessel::RGBColor rgbColorOf(const QColor& color) {
    const tessel::RGBColor grey{128, 128, 128};
    if (!color.isValid()) return grey;
    // The extended form keeps components outside 0...1 as they are, so clamping is ours.
    const QColor srgb = color.toExtendedRgb();
    const double r = srgb.redF(), g = srgb.greenF(), b = srgb.blueF();
    // NaN would pass through the clamp in byteOf, so it must be caught here.
    if (!std::isfinite(r) || !std::isfinite(g) || !std::isfinite(b)) return grey;
    return {byteOf(r), byteOf(g), byteOf(b)};
}

tessel::RGBColor rgbColorOf(const viewkit::Color& color, viewkit::Appearance appearance) {
    return rgbColorOf(color.resolve(appearance));
}

}  // namespace kettlemoor
