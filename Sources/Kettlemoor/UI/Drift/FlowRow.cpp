/*
 * Lays items out in wrapping lines, in two passes that the custom layout calls: one reports the
 * size, the other gives the corners. Both passes measure the items afresh at their ideal sizes and
 * break lines by the same rule. Changing the break in one without the other would make the
 * reported height disagree with the lines placed.
 */
#include "Kettlemoor/UI/Drift/FlowRow.hpp"

#include <algorithm>

#include "ViewKit/GeometryReader.hpp"

namespace kettlemoor {

using namespace viewkit;

QSizeF FlowRow::size(std::optional<double> proposedWidth, const std::vector<QSizeF>& items) const {
    if (items.empty()) return {0, 0};
    const double maxWidth = proposedWidth.value_or(300);
    double x = 0, y = 0, lineHeight = 0, widest = 0;
    for (const QSizeF& item : items) {
        // The x > 0 test keeps an over-wide first item from leaving an empty line above it. With
        // width 100, spacing 4 and items 40, 40 and 30 wide, the third would end at 88 + 30 = 118
        // and wraps.
        if (x > 0 && x + item.width() > maxWidth) {
            y += lineHeight + spacing;
            x = 0;
            lineHeight = 0;
        }
        // Measured before the spacing is added, so the gap after a line's last item does not
        // count: 84 in that example, not 88.
        widest = std::max(widest, x + item.width());
        x += item.width() + spacing;
        lineHeight = std::max(lineHeight, item.height());
    }
    return {std::min(widest, maxWidth), y + lineHeight};
}

std::vector<QPointF> FlowRow::positions(const QRectF& bounds, const std::vector<QSizeF>& items) const {
    std::vector<QPointF> placed;
    std::vector<std::size_t> lineOf;
    std::vector<double> lineHeights;
    double x = bounds.left(), y = bounds.top(), lineHeight = 0;
    for (const QSizeF& item : items) {
        if (x > bounds.left() && x + item.width() > bounds.right()) {
            y += lineHeight + spacing;
            x = bounds.left();
            lineHeights.push_back(lineHeight);
            lineHeight = 0;
        }
        placed.emplace_back(x, y);
        // Heights are pushed as lines close, so their count so far is the index of the line still
        // open.
        lineOf.push_back(lineHeights.size());
        x += item.width() + spacing;
        lineHeight = std::max(lineHeight, item.height());
    }
    // The last line never meets a wrap, so its height is added here; centring looks it up.
    lineHeights.push_back(lineHeight);
    if (centred) {
        for (std::size_t i = 0; i < items.size(); ++i) placed[i].ry() += (lineHeights[lineOf[i]] - items[i].height()) / 2;
    }
    return placed;
}

View FlowRow::body(std::vector<View> items) const {
    auto ideals = [](const std::vector<Subview>& subviews) {
        std::vector<QSizeF> sizes;
        for (const auto& subview : subviews) sizes.push_back(subview.sizeThatFits(Proposal::unspecified()));
        return sizes;
    };
    // A copy, because the layout closures outlive this call.
    const FlowRow layout = *this;
    return CustomLayout([layout, ideals](const Proposal& proposal,
                                         const std::vector<Subview>& subviews) { return layout.size(proposal.width, ideals(subviews)); },
                        [layout, ideals](const QRectF& bounds, const std::vector<Subview>& subviews) {
                            const auto sizes = ideals(subviews);
                            const auto corners = layout.positions(bounds, sizes);
                            for (std::size_t i = 0; i < subviews.size(); ++i) subviews[i].place(QRectF(corners[i], sizes[i]));
                        },
                        std::move(items));
}

}  // namespace kettlemoor
