/*
 * Builds the element tree from views and gives nodes their default layout and drawing. An element
 * passes measuring, placing and painting to its node, whose defaults call back into the child
 * elements. Sizes and the list of laid-out children are cached in the element, so children must be
 * in place before the first layout call or be swapped through replaceChildren.
 */
#include "ViewKit/Node.hpp"

#include "ViewKit/Host/ViewHost.hpp"

namespace viewkit {

QSizeF Node::sizeThatFits(Element& element, const Proposal& proposal) const {
    const auto& children = element.laidOutChildren();
    return children.empty() ? QSizeF() : children.front()->sizeThatFits(proposal);
}

void Node::place(Element& element, const QRectF& rect) const {
    // Each child is measured against the whole rectangle, so several children overlap around the
    // centre instead of sharing the space.
    for (Element* child : element.laidOutChildren()) {
        child->place(aligned(child->sizeThatFits(Proposal::of(rect.size())), rect, Alignment::center));
    }
}

double Node::layoutPriority(const Element& element) const {
    const auto& children = element.laidOutChildren();
    return children.empty() ? 0 : children.front()->layoutPriority();
}

void Node::paint(const Element& element, QPainter& painter) const {
    for (const auto& child : element.children) child->paint(painter);
}

// A node that overrides paint with another order must override this too, or the two disagree.
std::vector<const Element*> Node::paintOrder(const Element& element) const {
    std::vector<const Element*> order;
    order.reserve(element.children.size());
    for (const auto& child : element.children) order.push_back(child.get());
    return order;
}

Element::Element(View view, Environment environment_, std::string identity_, Element* parent, ViewHost& host)
    : environment(std::move(environment_)), identity(std::move(identity_)), view_(std::move(view)),
      parent_(parent), host_(host) {}

QSizeF Element::sizeThatFits(const Proposal& proposal) {
    // Asking again with an equal proposal returns the kept size, which saves measuring the subtree
    // again.
    for (const auto& m : measured_) {
        if (m.proposal == proposal) return m.size;
    }
    const QSizeF size = node().sizeThatFits(*this, proposal);
    measured_.push_back({proposal, size});
    return size;
}

void Element::place(const QRectF& rect) {
    frame = rect;
    node().place(*this, rect);
}

void Element::paint(QPainter& painter) const {
    const QPointF shift = host_.animatedShift(*this);
    if (shift.isNull()) {
        node().paint(*this, painter);
        return;
    }
    painter.save();
    // Moves the whole subtree while the frames stay as laid out.
    painter.translate(shift);
    node().paint(*this, painter);
    painter.restore();
}

const std::vector<Element*>& Element::laidOutChildren() const {
    // Unset means not yet worked out; an empty list means no child takes part.
    if (!laidOut_) {
        laidOut_.emplace();
        for (const auto& child : children) {
            if (!child->node().isEmpty()) laidOut_->push_back(child.get());
        }
    }
    return *laidOut_;
}

void Element::replaceChildren(std::unique_ptr<Element> child) {
    children.clear();
    children.push_back(std::move(child));
    // The cached list points at the children just destroyed, so it must go with them.
    laidOut_.reset();
}

std::unique_ptr<Element> buildElement(const View& view, const Environment& environment,
                                      const std::string& identity, Element* parent, ViewHost& host) {
    const Node& node = view.node();
    auto element = std::make_unique<Element>(view, environment, identity, parent, host);
    // Replaces the whole path before the children are built, so theirs start from it: the third
    // child of #list is #list/2.
    if (auto id = node.explicitId()) element->identity = "#" + *id;
    // Changes this element's own copy before the subtree is built from it, so descendants inherit
    // the change and siblings do not.
    node.adjust(element->environment);
    if (auto body = node.body(*element, host)) {
        // The body becomes the single child; the node's own children are not built.
        element->children.push_back(buildElement(*body, element->environment, element->identity + "/b",
                                                 element.get(), host));
        return element;
    }
    const auto& children = node.children();
    element->children.reserve(children.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        element->children.push_back(buildElement(children[i], element->environment,
                                                 element->identity + "/" + std::to_string(i),
                                                 element.get(), host));
    }
    return element;
}

}  // namespace viewkit
