/*
 * Lays its single child out at full length along one axis and shows a window onto it. The offset
 * lives in the host's control state under the element's identity, and place is where it turns into
 * a position: it clamps the offset and shifts the child by it. Wheel and programmatic scrolling
 * both change the offset, place the element again, refresh the editors and ask for a redraw.
 * Painting reads the placed frames, so it must come after placement.
 */
#include "ViewKit/Controls/ScrollView.hpp"

#include <algorithm>
#include <cmath>

#include "ViewKit/Node.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace viewkit {
namespace {

class ScrollNode final : public Node {
public:
    ScrollNode(View content, Axis axis, bool indicators) : Node({std::move(content)}), axis_(axis), indicators_(indicators) {}
    bool clipsContent() const override { return true; }
    std::optional<Axis> scrollAxis() const override { return axis_; }

    QSizeF sizeThatFits(Element& element, const Proposal& p) const override {
        const QSizeF content = contentSize(element, p);
        auto fill = [](std::optional<double> offered, double natural) {
            // An infinite offer counts as none, since a view cannot fill it; the content's own
            // length is used instead.
            return offered && !std::isinf(*offered) ? *offered : natural;
        };
        // Greedy in both directions: it fills what it is offered and needs no more than its content.
        return {fill(p.width, content.width()), fill(p.height, content.height())};
    }

    void place(Element& element, const QRectF& rect) const override {
        Element& content = *element.children.front();
        const QSizeF size = contentSize(element, Proposal::of(rect.size()));
        ControlState& s = element.host().state(element.identity);
        // Clamped at each placement because content or view may have changed size since the last
        // one. With content 500 long in a view of 200, a stored offset of 400 becomes 300.
        s.scrollOffset = std::clamp(s.scrollOffset, 0.0, maxOffset(size, rect.size()));
        const QPointF shift = axis_ == Axis::vertical ? QPointF(0, -s.scrollOffset) : QPointF(-s.scrollOffset, 0);
        content.place(QRectF(rect.topLeft() + shift, size));
    }

    void paint(const Element& element, QPainter& painter) const override {
        painter.save();
        // Intersecting keeps the clip of an enclosing scroll view in force. The indicator is drawn
        // after the restore, over the content.
        painter.setClipRect(element.frame, Qt::IntersectClip);
        Node::paint(element, painter);
        painter.restore();
        const QRectF view = element.frame, content = element.children.front()->frame;
        const double visible = axis_ == Axis::vertical ? view.height() : view.width();
        const double total = axis_ == Axis::vertical ? content.height() : content.width();
        // Half a point of slack hides the bar for rounding differences, and also keeps the divisor
        // below, total - visible, above zero.
        if (!indicators_ || total <= visible + 0.5) return;
        const double offset = axis_ == Axis::vertical ? view.top() - content.top() : view.left() - content.left();
        // The bar is to the view as the view is to the content, but at least 20 long. A view of
        // 200 over content of 800 gives a bar of 50; at offset 300 it sits 150 * 300 / 600 = 75
        // along.
        const double length = std::max(20.0, visible * visible / total);
        const double at = (visible - length) * offset / (total - visible);
        const QRectF bar = axis_ == Axis::vertical ? QRectF(view.right() - 7, view.top() + at, 5, length)
                                                   : QRectF(view.left() + at, view.bottom() - 7, length, 5);
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(Color::primary.opacity(0.35).resolve(element.environment));
        painter.drawRoundedRect(bar, 2.5, 2.5);
        painter.restore();
    }

    bool scrollTo(Element& element, const QRectF& target, ViewHost& host) const override {
        ControlState& s = host.state(element.identity);
        // Both frames share one coordinate space and the target's already includes the current
        // offset, so the difference is added to it. A target at 340 in a view starting at 100
        // scrolls 240 further.
        const double by = axis_ == Axis::vertical ? target.top() - element.frame.top() : target.left() - element.frame.left();
        s.scrollOffset += by;
        element.place(element.frame);  // clamps the offset
        // Editor specs carry the frames of text fields, which the placement has just moved, so
        // this has to follow it.
        host.collectEditors();
        host.needsDisplay.emit();
        return true;
    }

    // Returns false when nothing moved: the content fits, or the offset is already at the end in
    // that direction.
    bool wheel(Element& element, QPointF delta, ViewHost& host) const override {
        const QSizeF size = element.children.front()->frame.size();
        const double max = maxOffset(size, element.frame.size());
        if (max <= 0) return false;
        ControlState& s = host.state(element.identity);
        // A horizontal view also follows a vertical wheel when there is no sideways movement.
        const double d = axis_ == Axis::vertical ? delta.y() : (delta.x() != 0 ? delta.x() : delta.y());
        const double next = std::clamp(s.scrollOffset - d, 0.0, max);
        if (next == s.scrollOffset) return false;
        s.scrollOffset = next;
        element.place(element.frame);
        host.collectEditors();
        host.needsDisplay.emit();
        return true;
    }

private:
    // The content gets the offered length across the axis and no limit along it, which yields its
    // ideal length there.
    QSizeF contentSize(Element& element, const Proposal& p) const {
        Element& content = *element.children.front();
        const Proposal inner = axis_ == Axis::vertical ? Proposal{p.width, std::nullopt} : Proposal{std::nullopt, p.height};
        return content.sizeThatFits(inner);
    }
    // Never negative, so the bounds passed to clamp stay in order when the content is smaller than
    // the view.
    double maxOffset(QSizeF content, QSizeF view) const {
        return std::max(0.0, axis_ == Axis::vertical ? content.height() - view.height() : content.width() - view.width());
    }
    Axis axis_;
    bool indicators_;
};

}  // namespace

View ScrollView(View content, Axis axis, bool showsIndicators) {
    return View(std::make_shared<ScrollNode>(std::move(content), axis, showsIndicators));
}

}  // namespace viewkit
