#include "Kettlemoor/UI/Components/CappedScroll.hpp"

#include <algorithm>

#include "ViewKit/GeometryReader.hpp"
#include "ViewKit/Controls/ScrollView.hpp"

namespace kettlemoor {

// The content is measured in the same layout pass that sizes the area (the scroll view offered no
// height answers with its content's ideal height), so the area never shows a first frame at
// a wrong height.
viewkit::View CappedScroll(double maxHeight, viewkit::View content) {
    using namespace viewkit;
    auto height = [maxHeight](const Subview& scroll, std::optional<double> width) {
        const double measured = scroll.sizeThatFits({width, std::nullopt}).height();
        return std::min(maxHeight, std::max(1.0, measured));
    };
    return CustomLayout(
        [height](const Proposal& p, const std::vector<Subview>& views) {
            const Subview& scroll = views.front();
            const double h = height(scroll, p.width);
            return QSizeF(scroll.sizeThatFits({p.width, h}).width(), h);
        },
        [](const QRectF& rect, const std::vector<Subview>& views) { views.front().place(rect); },
        {ScrollView(std::move(content), Axis::vertical, true)});
}

}  // namespace kettlemoor
