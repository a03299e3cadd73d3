/*
 * Reports a scaled size to the parent while laying the child out at full size.
 */
#include "Kettlemoor/UI/DesktopSettings/Shrink.hpp"

#include "ViewKit/GeometryReader.hpp"

namespace kettlemoor {

using namespace viewkit;

View Shrink(double scale, View child) {
    return CustomLayout(
        [scale](const Proposal&, const std::vector<Subview>& subviews) {
            if (subviews.empty()) return QSizeF(0, 0);
            const QSizeF ideal = subviews.front().sizeThatFits(Proposal{});
            // A child of 200 by 100 at 0.5 reports 100 by 50.
            return QSizeF(ideal.width() * scale, ideal.height() * scale);
        },
        [](const QRectF& bounds, const std::vector<Subview>& subviews) {
            if (subviews.empty()) return;
            const QSizeF ideal = subviews.front().sizeThatFits(Proposal{});
            // Still 200 by 100, the child overhangs those bounds by 50 left and right and 25 above
            // and below until the scaleEffect draws it smaller.
            subviews.front().place(QRectF(bounds.center().x() - ideal.width() / 2,
                                          bounds.center().y() - ideal.height() / 2, ideal.width(), ideal.height()));
        },
        child.isEmpty() ? std::vector<View>{} : std::vector<View>{std::move(child)});
}

}  // namespace kettlemoor
