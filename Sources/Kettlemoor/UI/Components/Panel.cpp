/*
 * Builds two styles of content card on one shared layout. card handles the stacking, padding and
 * width, and each Panel overload adds its own background, so a change in card affects both.
 */
#include "Kettlemoor/UI/Components/Panel.hpp"

#include "ViewKit/GeometryReader.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"

namespace kettlemoor {
namespace {

viewkit::View card(std::vector<viewkit::View> content, double padding) {
    using namespace viewkit;
    // The padding comes before the frame, so the card's full width includes it, and narrow content
    // stays at the leading edge.
    return VStack(8, Alignment::leading, std::move(content))
        .padding(padding)
        .frame(FrameLimits().maxWidth(infinity).alignment(Alignment::leading));
}

}  // namespace

viewkit::View Panel(std::vector<viewkit::View> content) {
    using namespace viewkit;
    return card(std::move(content), 10)
        .background(RoundedRectangle(12, Corners::continuous).fill(Color::primary.opacity(0.06)));
}

viewkit::View Panel(viewkit::Color tint, std::vector<viewkit::View> content) {
    using namespace viewkit;
    // One shape serves the fill and the border, so their corners coincide.
    const Shape shape = RoundedRectangle(16, Corners::continuous);
    return card(std::move(content), 12)
        .background(EnvironmentReader([shape, tint](const Environment& environment) {
            // The opacity is chosen from the environment handed to the reader, 0.16 in dark
            // appearance and 0.10 otherwise, not fixed when the panel is made.
            return shape.fill(tint.opacity(environment.appearance == Appearance::dark ? 0.16 : 0.10));
        }))
        .overlay(shape.strokeBorder(tint.opacity(0.35), 1.5));
}

}  // namespace kettlemoor
