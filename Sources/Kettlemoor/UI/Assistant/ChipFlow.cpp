#include "Kettlemoor/UI/Assistant/ChipFlow.hpp"

#include <algorithm>
#include <memory>

#include "ViewKit/Node.hpp"

namespace kettlemoor {

namespace {

double lineHeight(const ChipFlow::Line& line) {
    double tallest = 0;
    for (const QSizeF& size : line) tallest = std::max(tallest, size.height());
    return tallest;
}

class ChipFlowNode final : public viewkit::Node {
public:
    ChipFlowNode(ChipFlow flow, std::vector<viewkit::View> chips) : Node(std::move(chips)), flow_(flow) {}

    QSizeF sizeThatFits(viewkit::Element& element, const viewkit::Proposal& proposal) const override {
        return flow_.measure(ideals(element), proposal.width);
    }

    void place(viewkit::Element& element, const QRectF& rect) const override {
        const auto sizes = ideals(element);
        const auto corners = flow_.place(sizes, rect);
        const auto& children = element.laidOutChildren();
        for (std::size_t i = 0; i < children.size(); ++i) children[i]->place(QRectF(corners[i], sizes[i]));
    }

private:
    static std::vector<QSizeF> ideals(viewkit::Element& element) {
        std::vector<QSizeF> sizes;
        for (auto* child : element.laidOutChildren()) sizes.push_back(child->sizeThatFits(viewkit::Proposal::unspecified()));
        return sizes;
    }

    ChipFlow flow_;
};

}  // namespace

std::vector<ChipFlow::Line> ChipFlow::rows(const std::vector<QSizeF>& sizes, double width) const {
    std::vector<Line> lines;
    double x = 0;
    for (const QSizeF& size : sizes) {
        if (lines.empty() || x + size.width() > width) {
            lines.emplace_back();
            x = 0;
        }
        lines.back().push_back(size);
        x += size.width() + spacing;
    }
    return lines;
}

QSizeF ChipFlow::measure(const std::vector<QSizeF>& sizes, std::optional<double> width) const {
    const auto lines = rows(sizes, width.value_or(viewkit::infinity));
    double widest = 0;
    double height = 0;
    for (const Line& line : lines) {
        double lineWidth = spacing * double(line.size() - 1);
        for (const QSizeF& size : line) lineWidth += size.width();
        widest = std::max(widest, lineWidth);
        height += lineHeight(line);
    }
    if (lines.size() > 1) height += spacing * double(lines.size() - 1);
    return {width.value_or(widest), height};
}

std::vector<QPointF> ChipFlow::place(const std::vector<QSizeF>& sizes, const QRectF& bounds) const {
    std::vector<QPointF> corners;
    double y = bounds.top();
    for (const Line& line : rows(sizes, bounds.width())) {
        double x = bounds.left();
        for (const QSizeF& size : line) {
            corners.emplace_back(x, y);
            x += size.width() + spacing;
        }
        y += lineHeight(line) + spacing;
    }
    return corners;
}

viewkit::View ChipFlow::operator()(std::vector<viewkit::View> chips) const {
    return viewkit::View(std::make_shared<ChipFlowNode>(*this, std::move(chips)));
}

}  // namespace kettlemoor
