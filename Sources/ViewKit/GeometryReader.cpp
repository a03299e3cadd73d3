/*
 * Wraps functions supplied by the caller in nodes, so that content can depend on a size or an
 * environment and a layout can be written without a node class of its own. The factory functions
 * at the end put each node into a View. Size queries and placement reach a node together with its
 * element, and the custom layout hands them on to the caller with the children as Subviews.
 */
#include "ViewKit/GeometryReader.hpp"

#include <cmath>

#include "ViewKit/Node.hpp"

namespace viewkit {
namespace {

class GeometryNode final : public Node {
public:
    explicit GeometryNode(std::function<View(QSizeF)> content) : content_(std::move(content)) {}

    QSizeF sizeThatFits(Element&, const Proposal& p) const override {
        // No offer gives 10 and an infinite one gives 0, so neither answers with an unbounded
        // length: an unspecified width with a height of 300 gives 10 by 300.
        auto length = [](std::optional<double> v) { return !v ? 10.0 : std::isinf(*v) ? 0.0 : *v; };
        return {length(p.width), length(p.height)};
    }
    // The content exists only once the size is known, so it is built here, not with the tree.
    void place(Element& element, const QRectF& rect) const override {
        // Runs at each placement and replaces the earlier child elements, so pointers to them do
        // not outlast a layout. The identity is the same each time, the element's own plus "/g",
        // so state kept by identity still finds its view.
        element.replaceChildren(
            buildElement(content_(rect.size()), element.environment, element.identity + "/g", &element, element.host()));
        Element& child = *element.children.front();
        child.place(QRectF(rect.topLeft(), child.sizeThatFits(Proposal::of(rect.size()))));
    }

private:
    std::function<View(QSizeF)> content_;
};

class EnvironmentReaderNode final : public Node {
public:
    explicit EnvironmentReaderNode(std::function<View(const Environment&)> content) : content_(std::move(content)) {}
    std::optional<View> body(const Element& element, ViewHost&) const override { return content_(element.environment); }

private:
    std::function<View(const Environment&)> content_;
};

// The Subviews only point at the elements and do not keep them alive: they are meant for the call
// they are passed to.
std::vector<Subview> subviews(const Element& element) {
    std::vector<Subview> out;
    for (Element* child : element.laidOutChildren()) out.emplace_back(*child);
    return out;
}

class CustomLayoutNode final : public Node {
public:
    using Size = std::function<QSizeF(const Proposal&, const std::vector<Subview>&)>;
    using Place = std::function<void(const QRectF&, const std::vector<Subview>&)>;
    CustomLayoutNode(Size size, Place place, std::vector<View> children)
        : Node(std::move(children)), size_(std::move(size)), place_(std::move(place)) {}

    // The children are wrapped afresh for each call, so nothing worked out in size_ reaches place_
    // unless the caller's functions share it.
    QSizeF sizeThatFits(Element& element, const Proposal& p) const override { return size_(p, subviews(element)); }
    void place(Element& element, const QRectF& rect) const override { place_(rect, subviews(element)); }

private:
    Size size_;
    Place place_;
};

}  // namespace

// Defined here because the header only forward-declares Element.
QSizeF Subview::sizeThatFits(const Proposal& proposal) const { return element_->sizeThatFits(proposal); }
void Subview::place(const QRectF& rect) const { element_->place(rect); }

View GeometryReader(std::function<View(QSizeF size)> content) {
    return View(std::make_shared<GeometryNode>(std::move(content)));
}
View EnvironmentReader(std::function<View(const Environment& environment)> content) {
    return View(std::make_shared<EnvironmentReaderNode>(std::move(content)));
}
View CustomLayout(std::function<QSizeF(const Proposal&, const std::vector<Subview>&)> size,
                  std::function<void(const QRectF&, const std::vector<Subview>&)> place, std::vector<View> children) {
    return View(std::make_shared<CustomLayoutNode>(std::move(size), std::move(place), std::move(children)));
}

}  // namespace viewkit
