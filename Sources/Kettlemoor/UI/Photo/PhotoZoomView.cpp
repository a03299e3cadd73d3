/*
 * Builds the view of one picture, scaled with its proportions kept; the background comes after the
 * frame, so the dark ground also covers the area the picture leaves free.
 */
#include "Kettlemoor/UI/Photo/PhotoZoomView.hpp"

#include <limits>

#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Image.hpp"

namespace kettlemoor {

viewkit::View PhotoZoomView::body() const {
    using namespace viewkit;
    constexpr double infinity = std::numeric_limits<double>::infinity();
    return Image(image)
        .scaledTo(ContentMode::fit)
        .frame(FrameLimits().minWidth(160).maxWidth(infinity).minHeight(120).maxHeight(infinity))
        .background(Color::black.opacity(0.85))
        .accessibilityLabel(tessel::L("받은 사진"));
}

}  // namespace kettlemoor
