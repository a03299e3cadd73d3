/*
 * Builds a card by stacking the given views and wrapping the stack in successive modifiers.
 */
#include "Kettlemoor/UI/Panel.hpp"

#include "ViewKit/Color.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"

namespace kettlemoor {

viewkit::View Panel(std::vector<viewkit::View> content) {
    using namespace viewkit;
    // Padding and stretching precede the background, so the rectangle spans both.
    return VStack(8, Alignment::leading, std::move(content))
        .padding()
        .frame(FrameLimits().maxWidth(infinity).alignment(Alignment::leading))
        .background(RoundedRectangle(14, Corners::continuous).fill(Color::primary.opacity(0.06)));
}

}  // namespace kettlemoor
