/*
 * Lays out children in a line or on top of each other, and supplies the flexible gap and thin rule
 * used between them. Layout has two passes: sizeThatFits answers what a container would take for a
 * proposal, then place gives it a rectangle and positions the children. StackNode uses arrange for
 * both and stores no result, so place works out the split afresh for the final size. The stack's
 * axis reaches spacers and dividers through the environment.
 */
#include "ViewKit/Stack.hpp"

#include <algorithm>
#include <cmath>

#include "ViewKit/Node.hpp"

namespace viewkit {
namespace {

// These helpers let one algorithm serve both directions. For a size 30 wide and 20 high, a
// horizontal stack sees 30 along and 20 across, a vertical one 20 along and 30 across; make and
// propose turn such pairs back into width and height.
double along(Axis axis, QSizeF s) { return axis == Axis::horizontal ? s.width() : s.height(); }
double across(Axis axis, QSizeF s) { return axis == Axis::horizontal ? s.height() : s.width(); }
QSizeF make(Axis axis, double a, double c) { return axis == Axis::horizontal ? QSizeF(a, c) : QSizeF(c, a); }
Proposal propose(Axis axis, std::optional<double> a, std::optional<double> c) {
    return axis == Axis::horizontal ? Proposal{a, c} : Proposal{c, a};
}
std::optional<double> alongOf(Axis axis, const Proposal& p) { return axis == Axis::horizontal ? p.width : p.height; }
std::optional<double> acrossOf(Axis axis, const Proposal& p) { return axis == Axis::horizontal ? p.height : p.width; }

class StackNode final : public Node {
public:
    StackNode(Axis axis, double spacing, Alignment alignment, std::vector<View> children)
        : Node(std::move(children)), axis_(axis), spacing_(spacing), alignment_(alignment) {}

    // SpacerNode and DividerNode read this axis to tell which of their sides is the length.
    void adjust(Environment& environment) const override { environment.stackAxis = axis_; }

    // The length is the sum of what the children chose plus the gaps, not the offer, so rigid
    // children can leave the stack shorter or longer than proposed.
    QSizeF sizeThatFits(Element& element, const Proposal& p) const override {
        const auto sizes = arrange(element, p);
        const auto& children = element.laidOutChildren();
        // The empty case is kept apart because size() - 1 is unsigned and would wrap round to a
        // huge count.
        double length = children.empty() ? 0 : spacing_ * double(children.size() - 1);
        double thickness = 0;
        for (const QSizeF& s : sizes) {
            length += along(axis_, s);
            thickness = std::max(thickness, across(axis_, s));
        }
        return make(axis_, length, thickness);
    }

    void place(Element& element, const QRectF& rect) const override {
        const auto& children = element.laidOutChildren();
        const auto sizes = arrange(element, Proposal::of(rect.size()));
        double cursor = axis_ == Axis::horizontal ? rect.left() : rect.top();
        for (std::size_t i = 0; i < children.size(); ++i) {
            const QSizeF s = sizes[i];
            // The slot is exactly as long as the child and as thick as the stack, so alignment can
            // only move the child across the axis.
            QRectF slot = axis_ == Axis::horizontal ? QRectF(cursor, rect.top(), s.width(), rect.height())
                                                    : QRectF(rect.left(), cursor, rect.width(), s.height());
            children[i]->place(aligned(s, slot, alignment_));
            cursor += along(axis_, s) + spacing_;
        }
    }

private:
    // The size each laid-out child chooses for this proposal.
    std::vector<QSizeF> arrange(Element& element, const Proposal& p) const {
        const auto& children = element.laidOutChildren();
        const std::size_t n = children.size();
        std::vector<QSizeF> sizes(n);
        const auto offered = alongOf(axis_, p);
        const auto cross = acrossOf(axis_, p);
        // With no length, zero or infinity there is nothing to divide, so each child gets the same
        // question. This is also how a nested stack answers the three range queries its parent
        // makes below.
        if (!offered || *offered == 0 || std::isinf(*offered)) {
            for (std::size_t i = 0; i < n; ++i) sizes[i] = children[i]->sizeThatFits(propose(axis_, offered, cross));
            return sizes;
        }
        // Each child's range along the axis decides who is offered space first.
        std::vector<double> minimum(n), ideal(n), flexibility(n), priority(n);
        for (std::size_t i = 0; i < n; ++i) {
            minimum[i] = along(axis_, children[i]->sizeThatFits(propose(axis_, 0.0, cross)));
            ideal[i] = along(axis_, children[i]->sizeThatFits(propose(axis_, std::nullopt, cross)));
            // A child that grows without limit, such as a spacer, answers infinity here; its
            // flexibility is then infinite and it sorts last within its priority.
            const double maximum = along(axis_, children[i]->sizeThatFits(propose(axis_, infinity, cross)));
            flexibility[i] = maximum - minimum[i];
            priority[i] = children[i]->layoutPriority();
        }
        // Gaps are taken off first and are not squeezed, so this can be negative when the offer is
        // small.
        double remaining = *offered - spacing_ * double(n > 0 ? n - 1 : 0);
        std::vector<std::size_t> order(n);
        for (std::size_t i = 0; i < n; ++i) order[i] = i;
        // Within a priority the least flexible child chooses first, so whatever it declines can
        // still go to those able to use it. Equal children keep their original order.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            if (priority[a] != priority[b]) return priority[a] > priority[b];
            return flexibility[a] < flexibility[b];
        });
        // Lower-priority groups are held to their minimum while a higher group shares the space.
        double reserved = 0;
        for (std::size_t i = 0; i < n; ++i) reserved += minimum[i];
        std::size_t g = 0;
        while (g < n) {
            std::size_t end = g;
            while (end < n && priority[order[end]] == priority[order[g]]) ++end;
            // After this loop, reserved holds only the minimums of the groups still to come, which
            // this group may not use.
            for (std::size_t k = g; k < end; ++k) reserved -= minimum[order[k]];
            double share = remaining - reserved;
            double ideals = 0;
            for (std::size_t k = g; k < end; ++k) ideals += ideal[order[k]];
            // When the group fits at its ideal lengths, everyone keeps theirs and only what is left
            // over is shared; an even split would otherwise cut a child that needed a little more
            // than half.
            const bool fits = ideals <= share + 1e-9;
            // For example, 100 offered with spacing 10, a fixed child of 30 and a spacer: share is
            // 90, ideals 30, extra 60. The fixed child is offered 30 + 60/2 = 60 and takes 30,
            // leaving extra at 60, so the spacer is offered 0 + 60/1 = 60 and the stack fills 100.
            double extra = share - ideals;
            for (std::size_t k = g; k < end; ++k) {
                const std::size_t i = order[k];
                // When the ideals do not fit, the rest is split evenly among those still waiting:
                // with a share of 90 for two, the first is offered 45, and if it takes 30 the
                // second is offered 60. The clamp keeps the offer from going negative when
                // minimums exceed the space.
                const double offer = fits ? ideal[i] + extra / double(end - k) : std::max(0.0, share / double(end - k));
                // Stored under the child's own index, not its turn, because callers match sizes to
                // laidOutChildren by position.
                sizes[i] = children[i]->sizeThatFits(propose(axis_, offer, cross));
                const double used = along(axis_, sizes[i]);
                share -= used;
                remaining -= used;
                // Only the part beyond the child's ideal comes out of extra; a child that takes
                // less than its ideal gives the difference to the later ones.
                extra -= used - ideal[i];
            }
            g = end;
        }
        return sizes;
    }

    Axis axis_;
    double spacing_;
    Alignment alignment_;
};

// Offers every child the same space and takes the largest width and the largest height separately:
// children of 100 x 20 and 40 x 50 give 100 x 50.
class ZStackNode final : public Node {
public:
    ZStackNode(Alignment alignment, std::vector<View> children) : Node(std::move(children)), alignment_(alignment) {}
    QSizeF sizeThatFits(Element& element, const Proposal& p) const override {
        QSizeF size;
        for (Element* child : element.laidOutChildren()) size = size.expandedTo(child->sizeThatFits(p));
        return size;
    }
    void place(Element& element, const QRectF& rect) const override {
        for (Element* child : element.laidOutChildren()) {
            // Measured again against the final rectangle, which may differ from the proposal used
            // for sizing.
            child->place(aligned(child->sizeThatFits(Proposal::of(rect.size())), rect, alignment_));
        }
    }

private:
    Alignment alignment_;
};

class SpacerNode final : public Node {
public:
    explicit SpacerNode(double minLength) : minLength_(minLength) {}
    // With a minimum of 8, no offer or an offer of 0 gives 8 and an offer of 50 gives 50. An
    // infinite offer gives infinity, which is how the stack learns that the spacer can absorb
    // leftover space.
    QSizeF sizeThatFits(Element& element, const Proposal& p) const override {
        const Axis axis = element.environment.stackAxis;
        const auto offered = alongOf(axis, p);
        double length = minLength_;
        if (offered && !std::isinf(*offered)) length = std::max(minLength_, *offered);
        if (offered && std::isinf(*offered)) length = infinity;
        return make(axis, length, 0);
    }

private:
    double minLength_;
};

class DividerNode final : public Node {
public:
    QSizeF sizeThatFits(Element& element, const Proposal& p) const override {
        const Axis axis = element.environment.stackAxis;
        const auto offered = acrossOf(axis, p);
        // With no limit across the axis the divider claims nothing, so it does not widen the
        // stack. Once the stack is placed, the offer is its real thickness and the line spans it.
        const double length = offered && !std::isinf(*offered) ? *offered : 0;
        return make(axis, 1, length);
    }
    void paint(const Element& element, QPainter& painter) const override {
        painter.fillRect(element.frame, Color::separator.resolve(element.environment));
    }
};

}  // namespace

View VStack(double spacing, Alignment alignment, std::vector<View> children) {
    return View(std::make_shared<StackNode>(Axis::vertical, spacing, alignment, std::move(children)));
}
View VStack(double spacing, std::vector<View> children) { return VStack(spacing, Alignment::center, std::move(children)); }
View HStack(double spacing, Alignment alignment, std::vector<View> children) {
    return View(std::make_shared<StackNode>(Axis::horizontal, spacing, alignment, std::move(children)));
}
View HStack(double spacing, std::vector<View> children) { return HStack(spacing, Alignment::center, std::move(children)); }
View ZStack(Alignment alignment, std::vector<View> children) {
    return View(std::make_shared<ZStackNode>(alignment, std::move(children)));
}
View ZStack(std::vector<View> children) { return ZStack(Alignment::center, std::move(children)); }
View Spacer(double minLength) { return View(std::make_shared<SpacerNode>(minLength)); }
View Divider() { return View(std::make_shared<DividerNode>()); }

}  // namespace viewkit
