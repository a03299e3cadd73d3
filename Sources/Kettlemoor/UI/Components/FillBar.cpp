/*
 * Builds a horizontal share bar from a track, a filled part and a border, and reports the same
 * share to assistive technology. The constructor hands its arguments to bar, which passes the
 * fraction through clamped before anything is drawn.
 */
#include "Kettlemoor/UI/Components/FillBar.hpp"

#include <fmt/format.h>

#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/GeometryReader.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"

namespace kettlemoor {
namespace {

using namespace viewkit;

View bar(double fraction, const Color& color, double height) {
    // Clamped once for both the width and the spoken value: 1.3 fills the bar and reads "100.0%".
    const double filled = FillBar::clamped(fraction);
    const Shape shape = RoundedRectangle(2, Corners::continuous);
    return GeometryReader([filled, color](QSizeF size) {
               return Rectangle().fill(color).frame(size.width() * filled, size.height());
           })
        .frame(std::nullopt, height)
        .background(Color::primary.opacity(0.08))
        .clipShape(shape)
        .overlay(shape.strokeBorder(color.opacity(0.45), 0.5))
        .accessibilityElement(false)
        .accessibilityLabel(tessel::L("사용량"))
        .accessibilityValue(fmt::format("{:.1f}%", filled * 100));
}

}  // namespace

FillBar::FillBar(double fraction, viewkit::Color color, double height) : View(bar(fraction, color, height)) {}

double FillBar::clamped(double fraction) {
    // Written as a negation because a comparison with NaN is false: `fraction <= 0` would let NaN
    // through to the next line, which would return 1 and draw a full bar.
    if (!(fraction > 0)) return 0;  // negative or NaN
    return fraction < 1 ? fraction : 1;
}

}  // namespace kettlemoor
