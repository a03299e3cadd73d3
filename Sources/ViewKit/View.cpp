/*
 * Implements the view modifiers: each one wraps the view in a new node that overrides the few
 * hooks it changes and leaves the others to Node. In layout, a node turns the size it is offered
 * into an offer for its child, derives its own size from the answer, and later places the child
 * within the rectangle it was given. Painting then works from the frames that placing left behind.
 * Because each call wraps what came before, the order of modifiers matters: padding before a
 * background lies inside the colour, padding after it lies outside. Nodes are const here, and what
 * varies per element is read from the Element or asked of its host.
 */
#include "ViewKit/View.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <vector>

#include <QImage>
#include <QTransform>

#include "ViewKit/Node.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace viewkit {
namespace {

class EmptyNode final : public Node {
public:
    bool isEmpty() const override { return true; }
    QSizeF sizeThatFits(Element&, const Proposal&) const override { return {}; }
};

// Takes the insets off an offered length. None and infinity pass through as they are, and a finite
// length stops at zero: 10 less 16 gives 0.
std::optional<double> shrink(std::optional<double> length, double by) {
    if (!length || std::isinf(*length)) return length;
    return std::max(0.0, *length - by);
}

// Offers the child what is left inside the insets and adds them back to its answer. With 8 on
// either side, an offer of 100 becomes 84, and a child 50 wide makes the whole 66.
class PaddingNode final : public Node {
public:
    PaddingNode(View child, Insets insets) : Node({std::move(child)}), insets_(insets) {}
    QSizeF sizeThatFits(Element& element, const Proposal& p) const override {
        const double h = insets_.leading + insets_.trailing, v = insets_.top + insets_.bottom;
        const QSizeF inner = Node::sizeThatFits(element, {shrink(p.width, h), shrink(p.height, v)});
        return {inner.width() + h, inner.height() + v};
    }
    // Must take off the same insets that sizeThatFits added, or the child would get another size
    // than it was measured for.
    void place(Element& element, const QRectF& rect) const override {
        Node::place(element, rect.adjusted(insets_.leading, insets_.top, -insets_.trailing, -insets_.bottom));
    }

private:
    Insets insets_;
};

// Measures each child for the rectangle's size and puts it at the alignment. The child keeps its
// own size and is not stretched to fill the rectangle.
void placeAligned(Element& element, const QRectF& rect, Alignment alignment) {
    for (Element* child : element.laidOutChildren()) {
        child->place(aligned(child->sizeThatFits(Proposal::of(rect.size())), rect, alignment));
    }
}

// A set axis is both offered to the child and reported as the frame's size, whatever the child
// answers; an unset axis follows the child. With width 200 alone, a child of 50 by 20 gives a
// frame of 200 by 20.
class FixedFrameNode final : public Node {
public:
    FixedFrameNode(View child, std::optional<double> w, std::optional<double> h, Alignment a)
        : Node({std::move(child)}), width_(w), height_(h), alignment_(a) {}
    QSizeF sizeThatFits(Element& element, const Proposal& p) const override {
        const Proposal inner{width_ ? width_ : p.width, height_ ? height_ : p.height};
        const QSizeF child = Node::sizeThatFits(element, inner);
        return {width_.value_or(child.width()), height_.value_or(child.height())};
    }
    void place(Element& element, const QRectF& rect) const override { placeAligned(element, rect, alignment_); }

private:
    std::optional<double> width_, height_;
    Alignment alignment_;
};

// Limits the offer on its way to the child and then the size on its way back. The two axes are
// handled independently.
class FlexibleFrameNode final : public Node {
public:
    FlexibleFrameNode(View child, FrameLimits limits) : Node({std::move(child)}), limits_(limits) {}
    QSizeF sizeThatFits(Element& element, const Proposal& p) const override {
        auto propose = [](std::optional<double> offered, std::optional<double> lo, std::optional<double> ideal,
                          std::optional<double> hi) {
            // The ideal length steps in only where nothing was offered. The limits then apply to
            // either: with 100 and 300, an offer of 50 becomes 100 and one of 500 becomes 300. If
            // no ideal is set either, the child gets no offer.
            if (!offered) offered = ideal;
            if (offered && lo && *offered < *lo) offered = lo;
            if (offered && hi && *offered > *hi) offered = hi;
            return offered;
        };
        const Proposal inner{propose(p.width, limits_.minW, limits_.idealW, limits_.maxW),
                             propose(p.height, limits_.minH, limits_.idealH, limits_.maxH)};
        const QSizeF child = Node::sizeThatFits(element, inner);
        // Decides the frame's length from the child's and the limited offer. Without limits the
        // child's length stands.
        auto result = [](double chosen, std::optional<double> offered, std::optional<double> lo,
                         std::optional<double> hi) {
            // With no offer, the child's own length takes its place, so just the limits can change
            // it.
            const double o = offered.value_or(chosen);
            // A minimum lets the frame be smaller than its child: minimum 50, offer 80 and child
            // 120 give 80.
            if (lo) chosen = std::max(*lo, std::min(chosen, o));
            // A maximum makes the frame grow to the offer: a child of 40 offered 200 with an
            // infinite maximum gives 200. This step comes last, so the maximum wins if the limits
            // contradict each other.
            if (hi) chosen = std::min(*hi, std::max(chosen, o));
            return chosen;
        };
        // Passes the offer as already limited by propose, not the one that came from the parent.
        return {result(child.width(), inner.width, limits_.minW, limits_.maxW),
                result(child.height(), inner.height, limits_.minH, limits_.maxH)};
    }
    void place(Element& element, const QRectF& rect) const override { placeAligned(element, rect, limits_.align); }

private:
    FrameLimits limits_;
};

// Withdraws the offer along the chosen axes, so the child answers with its ideal length there,
// such as a text on one line per paragraph.
class FixedSizeNode final : public Node {
public:
    FixedSizeNode(View child, bool h, bool v) : Node({std::move(child)}), horizontal_(h), vertical_(v) {}
    QSizeF sizeThatFits(Element& element, const Proposal& p) const override {
        return Node::sizeThatFits(element, fix(p));
    }
    void place(Element& element, const QRectF& rect) const override {
        for (Element* child : element.laidOutChildren()) {
            // Has to drop the same axes as sizeThatFits. Offering the rectangle's width here would
            // wrap a text that was measured unwrapped. A child that differs in size from the
            // rectangle is centred on it.
            child->place(aligned(child->sizeThatFits(fix(Proposal::of(rect.size()))), rect, Alignment::center));
        }
    }

private:
    Proposal fix(Proposal p) const {
        if (horizontal_) p.width.reset();
        if (vertical_) p.height.reset();
        return p;
    }
    bool horizontal_, vertical_;
};

// Changes nothing but the priority that the element reports.
class PriorityNode final : public Node {
public:
    PriorityNode(View child, double priority) : Node({std::move(child)}), priority_(priority) {}
    double layoutPriority(const Element&) const override { return priority_; }

private:
    double priority_;
};

// Layout passes through; only drawing changes.
class TransformNode final : public Node {
public:
    // For an offset, a_ and b_ are the distances in x and y. Scale and rotation use a_ alone, as a
    // factor or in degrees.
    enum class Kind : std::uint8_t { offset, scale, rotation };
    TransformNode(View child, Kind kind, double a, double b, UnitPoint anchor)
        : Node({std::move(child)}), kind_(kind), a_(a), b_(b), anchor_(anchor) {}
    void paint(const Element& element, QPainter& painter) const override {
        painter.save();
        // Asks the host for the pair to show now, which during an animation can differ from the
        // target. animatableValue() reports the same target pair.
        const QPointF v = element.host().animatedValue(element, {a_, b_});
        const double a = v.x();
        if (kind_ == Kind::offset) {
            painter.translate(v);
        } else {
            // Moving the origin to the pivot and back keeps that point still. With the pivot at x
            // = 50 and scale 2, a point at x = 60 lands at 50 + 2 * 10 = 70.
            const QPointF pivot = anchor_.in(element.frame);
            painter.translate(pivot);
            if (kind_ == Kind::scale) painter.scale(a, a);
            else painter.rotate(a);
            painter.translate(-pivot);
        }
        Node::paint(element, painter);
        painter.restore();
    }
    // Must match the pair that paint passes to the host, in the same order.
    std::optional<QPointF> animatableValue() const override { return QPointF(a_, b_); }

private:
    Kind kind_;
    double a_, b_;
    UnitPoint anchor_;
};

class OpacityNode final : public Node {
public:
    OpacityNode(View child, double opacity) : Node({std::move(child)}), opacity_(opacity) {}
    void paint(const Element& element, QPainter& painter) const override {
        const double value = shownOpacity(element);
        // At zero the whole subtree is skipped, not drawn invisibly.
        if (value <= 0) return;
        painter.save();
        // Multiplies instead of setting, so nested opacities combine: 0.5 within 0.5 draws at
        // 0.25.
        painter.setOpacity(painter.opacity() * value);
        Node::paint(element, painter);
        painter.restore();
    }
    // Uses the opacity shown at the moment, so a view still fading in counts as see-through
    // although its target is 1.
    bool seeThrough(const Element& element) const override { return shownOpacity(element) < 1; }

    std::optional<QPointF> animatableValue() const override { return QPointF(opacity_, 0); }

private:
    // The clamp keeps a given value, or one that an animation carries past its end, within 0 to 1.
    double shownOpacity(const Element& element) const {
        return std::clamp(element.host().animatedValue(element, {opacity_, 0}).x(), 0.0, 1.0);
    }
    double opacity_;
};

// children: [main, decoration]; the decoration gets the main child's size.
class DecorationNode final : public Node {
public:
    DecorationNode(View main, View decoration, Alignment alignment, bool over)
        : Node({std::move(main), std::move(decoration)}), alignment_(alignment), over_(over) {}
    // Only the main child is measured, so a large background or overlay does not change the layout
    // around it.
    QSizeF sizeThatFits(Element& element, const Proposal& p) const override {
        return element.children[0]->sizeThatFits(p);
    }
    void place(Element& element, const QRectF& rect) const override {
        element.children[0]->place(rect);
        Element& decoration = *element.children[1];
        // The decoration is offered the main child's rectangle. A shape may fill it, while a
        // smaller view sits at the alignment.
        decoration.place(aligned(decoration.sizeThatFits(Proposal::of(rect.size())), rect, alignment_));
    }
    // Passes on the main child's priority, so adding a background does not lose one set further
    // in.
    double layoutPriority(const Element& element) const override { return element.children[0]->layoutPriority(); }
    void paint(const Element& element, QPainter& painter) const override {
        for (const Element* child : paintOrder(element)) child->paint(painter);
    }
    // Lists the children from back to front: the main child first for an overlay, the decoration
    // first for a background. paint() follows this list, so the order is decided in one place.
    std::vector<const Element*> paintOrder(const Element& element) const override {
        return {element.children[over_ ? 0 : 1].get(), element.children[over_ ? 1 : 0].get()};
    }

private:
    Alignment alignment_;
    bool over_;
};

// Clips drawing to a shape, or to the frame when none is given. Layout is left as it is.
class ClipNode final : public Node {
public:
    ClipNode(View child, std::optional<Shape> shape) : Node({std::move(child)}), shape_(std::move(shape)) {}
    bool clipsContent() const override { return true; }
    void paint(const Element& element, QPainter& painter) const override {
        painter.save();
        // Intersecting narrows a clip set further out; replacing it would let this subtree draw
        // outside its ancestors' clips. The restore below brings the outer clip back.
        if (shape_) painter.setClipPath(shape_->path(element.frame), Qt::IntersectClip);
        else painter.setClipRect(element.frame, Qt::IntersectClip);
        Node::paint(element, painter);
        painter.restore();
    }

private:
    std::optional<Shape> shape_;
};

// Draws the subtree once into a layer to cast its blurred silhouette, then the subtree itself.
class ShadowNode final : public Node {
public:
    ShadowNode(View child, Color color, double radius, double x, double y)
        : Node({std::move(child)}), color_(color), radius_(radius), x_(x), y_(y) {}
    void paint(const Element& element, QPainter& painter) const override {
        // The layer is made in device pixels, so the shadow is as fine as the screen: an area 100
        // wide at ratio 2 gets 200 pixels.
        const double scale = painter.device()->devicePixelRatioF();
        // Room for the blur to run out. Each of its three passes spreads by about half the radius,
        // 1.5 radii in all, which is less than the 2 radii plus 2 left here. A radius of 10 leaves
        // 22 on each side.
        const double margin = radius_ * 2 + 2;
        const QRectF area = element.frame.adjusted(-margin, -margin, margin, margin);
        QImage layer((area.size() * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
        // An empty area, or a layer that cannot be allocated, leaves the image null. The shadow is
        // then left out and the subtree is still drawn.
        if (!layer.isNull()) {
            layer.setDevicePixelRatio(scale);
            // A new QImage holds undefined pixels, and any left over would be blurred into the
            // shadow.
            layer.fill(Qt::transparent);
            {
                // Lives in a block of its own so that painting on the layer has ended before
                // blur() reads and rewrites its pixels.
                QPainter p(&layer);
                p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
                // Brings the area's top left corner to the layer's origin, so the subtree can draw
                // at its usual coordinates.
                p.translate(-area.topLeft());
                Node::paint(element, p);
            }
            // Half the shadow's radius, in device pixels: a radius of 8 at ratio 2 gives boxes of
            // radius 8.
            blur(layer, int(radius_ * scale / 2), color_.resolve(element.environment));
            // Drawn with the caller's painter, so an opacity or clip set further out applies to
            // the shadow too. The offset moves the shadow alone.
            painter.drawImage(area.topLeft() + QPointF(x_, y_), layer);
        }
        Node::paint(element, painter);
    }

private:
    // Turns the layer into its silhouette in the colour, blurred: three box blurs approximate a
    // Gaussian. The silhouette is one colour, so only its coverage is blurred. A card redrawn for
    // new words keeps its outline, so the last two blurs are kept and used again for the same one.
    static void blur(QImage& image, int radius, const QColor& colour) {
        const int w = image.width(), h = image.height();
        // The radius, width and coverage identify a blur. The blurred values are filled in below,
        // from a kept entry or by computing them.
        Blurred made{radius, w, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h), {}};
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            std::uint8_t* out = made.coverage.data() + static_cast<std::size_t>(y) * w;
            // Keeps the alpha alone, since the colours of the content do not matter to its shadow.
            for (int x = 0; x < w; ++x) out[x] = qAlpha(row[x]);
        }
        // One store per thread and shared by all shadows drawn on it, so it needs no lock.
        thread_local std::deque<Blurred> kept;
        // Compares the whole coverage, so a match is exact. Width and the number of values
        // together fix the height. The colour is not compared because it is applied after the
        // blur, so a change of colour can use the kept one.
        const auto same = std::find_if(kept.begin(), kept.end(), [&](const Blurred& b) {
            return b.radius == made.radius && b.width == made.width && b.coverage == made.coverage;
        });
        if (same != kept.end()) {
            made.blurred = same->blurred;
        } else {
            made.blurred = made.coverage;
            // A radius below 1 leaves the silhouette sharp; the colouring below still applies.
            if (radius >= 1) boxBlur(made.blurred, w, h, radius);
            if (made.coverage.size() <= kKeptPixels) {
                // The newest goes to the front and the oldest drops off the end. A match does not
                // move an entry.
                kept.push_front(made);
                if (kept.size() > 2) kept.pop_back();
            }
        }
        const QRgb ink = colour.rgba();
        const int inkAlpha = qAlpha(ink);
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            const std::uint8_t* in = made.blurred.data() + static_cast<std::size_t>(y) * w;
            // Scales the ink's alpha by the coverage: coverage 128 with an ink alpha of 64 gives
            // 128 * 64 / 255 = 32. The result is premultiplied because the layer's format stores
            // its pixels that way.
            for (int x = 0; x < w; ++x)
                row[x] = qPremultiply(qRgba(qRed(ink), qGreen(ink), qBlue(ink), in[x] * inkAlpha / 255));
        }
    }
    // One kept blur. The coverage is the input, stored so that a later layer can be compared with
    // it, and `blurred` is the result for that input and radius.
    struct Blurred {
        int radius, width;
        std::vector<std::uint8_t> coverage, blurred;
    };
    // Blurs kept for layers of at most this many pixels: a bubble's or a card's, not a page's.
    static constexpr std::size_t kKeptPixels = 300'000;
    // Three passes of a box of 2 * radius + 1 across and then down, the edges held.
    static void boxBlur(std::vector<std::uint8_t>& values, int w, int h, int radius) {
        // The box has its pixel in the middle, so its width is odd: radius 2 averages 5 values.
        const int d = 2 * radius + 1;
        // One buffer serves rows and columns alike, so it is sized for the longer side plus the
        // padding: radius values before and radius + 1 after.
        std::vector<int> line(static_cast<std::size_t>(std::max(w, h)) + 2 * radius + 1);
        for (int pass = 0; pass < 3; ++pass) {
            // The first round runs down the columns, where neighbours are w values apart, and the
            // second along the rows, where they are 1 apart. Blurring in one direction at a time
            // gives a square box for far fewer additions.
            for (int horizontal = 0; horizontal < 2; ++horizontal) {
                const int n = horizontal ? w : h, lines = horizontal ? h : w, step = horizontal ? 1 : w;
                for (int l = 0; l < lines; ++l) {
                    std::uint8_t* px = values.data() + (horizontal ? static_cast<std::size_t>(l) * w : l);
                    // The line with its first and last value repeated radius + 1 times past its ends.
                    int* padded = line.data();
                    // The line is copied out first because px is overwritten while the window
                    // still needs the old values.
                    for (int i = 0; i < radius; ++i) padded[i] = px[0];
                    for (int i = 0; i < n; ++i) padded[radius + i] = px[i * step];
                    // The one value more than on the left is for the last slide of the window,
                    // which reads index n + 2 * radius.
                    for (int i = 0; i <= radius; ++i) padded[radius + n + i] = px[(n - 1) * step];
                    int sum = 0;
                    // The first window covers padded[0] to padded[d - 1], which is centred on the
                    // first pixel.
                    for (int i = 0; i < d; ++i) sum += padded[i];
                    for (int i = 0; i < n; ++i) {
                        // A sum of d bytes is at most 255 * d, so the mean fits in a byte. With
                        // radius 1, the values 0, 0, 90 become 0, 30, 60.
                        px[i * step] = static_cast<std::uint8_t>(sum / d);
                        // Slides the window by one: the value entering on the right is added and
                        // the one leaving on the left is taken off. The cost per pixel is
                        // therefore the same for any radius.
                        sum += padded[i + d] - padded[i];
                    }
                }
            }
        }
    }
    Color color_;
    double radius_, x_, y_;
};

// Carries a function that edits the environment. The modifiers for font, colour, line limit and
// the like all come down to this node.
class EnvironmentNode final : public Node {
public:
    EnvironmentNode(View child, std::function<void(Environment&)> change)
        : Node({std::move(child)}), change_(std::move(change)) {}
    void adjust(Environment& environment) const override { change_(environment); }

private:
    std::function<void(Environment&)> change_;
};

class IdNode final : public Node {
public:
    IdNode(View child, std::string id) : Node({std::move(child)}), id_(std::move(id)) {}
    std::optional<std::string> explicitId() const override { return id_; }

private:
    std::string id_;
};

class TapNode final : public Node {
public:
    TapNode(View child, std::function<void()> action) : Node({std::move(child)}), action_(std::move(action)) {}
    bool takesPointer(const Element& element) const override { return element.environment.enabled; }
    // Acts on release, and only if the pointer is still within the frame, so a press can be called
    // off by moving away before letting go.
    void pointer(Element& element, const PointerEvent& event, ViewHost&) const override {
        if (event.phase == PointerEvent::Phase::up && element.frame.contains(event.position)) run();
    }
    // Does not look at the enabled state itself; activateWithin tests that before it calls this.
    bool activate(Element&, ViewHost&) const override {
        run();
        return true;
    }

private:
    void run() const {
        const auto action = action_;  // the action may free this node by rebuilding the tree
        action();
    }
    std::function<void()> action_;
};

// Searches depth first, a node before its children, and stops at the first that acts. A disabled
// element rules out its whole subtree. After a success it returns at once without touching the
// element, because the action may have rebuilt the tree.
bool activateWithin(Element& element, ViewHost& host) {
    if (!element.environment.enabled) return false;
    if (element.node().activate(element, host)) return true;
    for (auto& child : element.children) {
        if (activateWithin(*child, host)) return true;
    }
    return false;
}

// Gives a key to whatever can be activated inside the child, such as a view with a tap action.
class ShortcutNode final : public Node {
public:
    ShortcutNode(View child, Key key) : Node({std::move(child)}), key_(key) {}
    std::optional<Key> shortcut() const override { return key_; }
    // Starts at the children, as this node has no action of its own. It returns false when nothing
    // below acts, for instance because it is all disabled.
    bool activate(Element& element, ViewHost& host) const override {
        for (auto& child : element.children) {
            if (activateWithin(*child, host)) return true;
        }
        return false;
    }

private:
    Key key_;
};

class ContextMenuNode final : public Node {
public:
    ContextMenuNode(View child, std::vector<MenuItem> items) : Node({std::move(child)}), items_(std::move(items)) {}
    // Points into this node, so the pointer is good only as long as the node lives; the same holds
    // for dropAction() in DropNode.
    const std::vector<MenuItem>* contextMenu() const override { return &items_; }

private:
    std::vector<MenuItem> items_;
};

class DropNode final : public Node {
public:
    DropNode(View child, DropAction action) : Node({std::move(child)}), action_(std::move(action)) {}
    const DropAction* dropAction() const override { return &action_; }

private:
    DropAction action_;
};

class AppearNode final : public Node {
public:
    AppearNode(View child, std::function<void()> action) : Node({std::move(child)}), action_(std::move(action)) {}
    bool watchesAppearance() const override { return true; }
    void appeared(Element&) const override {
        const auto action = action_;  // the action may rebuild the tree and free this node
        action();
    }

private:
    std::function<void()> action_;
};

// Holds a function that edits the accessibility details; each modifier below changes just its own
// fields and leaves the rest.
class AccessibilityNode final : public Node {
public:
    using Change = std::function<void(AccessibilityInfo&)>;
    AccessibilityNode(View child, Change change) : Node({std::move(child)}), change_(std::move(change)) {}
    void describe(const Element&, AccessibilityInfo& info) const override { change_(info); }

private:
    Change change_;
};

View wrap(std::shared_ptr<const Node> node) { return View(std::move(node)); }

}  // namespace

View::View() {
    // All default views share one empty node, created on first use, so a default view has a node
    // and isEmpty() can call it without a null test.
    static const auto empty = std::make_shared<const EmptyNode>();
    node_ = empty;
}
bool View::isEmpty() const { return node_->isEmpty(); }

View View::padding(Edges edges, double length) const { return padding(Insets::of(edges, length)); }
View View::padding(Insets insets) const { return wrap(std::make_shared<PaddingNode>(*this, insets)); }
// An axis left as none is not fixed and follows the child.
View View::frame(std::optional<double> width, std::optional<double> height, Alignment alignment) const {
    return wrap(std::make_shared<FixedFrameNode>(*this, width, height, alignment));
}
View View::frame(FrameLimits limits) const { return wrap(std::make_shared<FlexibleFrameNode>(*this, limits)); }
View View::fixedSize(bool horizontal, bool vertical) const {
    return wrap(std::make_shared<FixedSizeNode>(*this, horizontal, vertical));
}
View View::layoutPriority(double priority) const { return wrap(std::make_shared<PriorityNode>(*this, priority)); }
View View::offset(double x, double y) const {
    return wrap(std::make_shared<TransformNode>(*this, TransformNode::Kind::offset, x, y, UnitPoint::center));
}

View View::background(const View& behind, Alignment alignment) const {
    return wrap(std::make_shared<DecorationNode>(*this, behind, alignment, false));
}
// A filled rectangle as the decoration: it is offered this view's size and does not affect it.
View View::background(const Color& color) const { return background(Rectangle().fill(color)); }
View View::overlay(const View& over, Alignment alignment) const {
    return wrap(std::make_shared<DecorationNode>(*this, over, alignment, true));
}
// Without a shape the clip is the frame's rectangle.
View View::clipped() const { return wrap(std::make_shared<ClipNode>(*this, std::nullopt)); }
View View::clipShape(const Shape& shape) const { return wrap(std::make_shared<ClipNode>(*this, shape)); }
// Rounds by clipping, so everything drawn by the view so far is cut at the corners, while a shadow
// added afterwards lies outside the clip.
View View::cornerRadius(double radius) const { return clipShape(RoundedRectangle(radius, Corners::circular)); }
View View::opacity(double value) const { return wrap(std::make_shared<OpacityNode>(*this, value)); }
// The second value is unused for a scale, and likewise for the rotation below.
View View::scaleEffect(double scale, UnitPoint anchor) const {
    return wrap(std::make_shared<TransformNode>(*this, TransformNode::Kind::scale, scale, 0, anchor));
}
View View::rotationEffect(double degrees, UnitPoint anchor) const {
    return wrap(std::make_shared<TransformNode>(*this, TransformNode::Kind::rotation, degrees, 0, anchor));
}
View View::shadow(Color color, double radius, double x, double y) const {
    return wrap(std::make_shared<ShadowNode>(*this, color, radius, x, y));
}

// The function is kept in the node and run later, possibly more than once. The modifiers below
// therefore capture their arguments by value, since a reference would outlive the call.
View View::environment(std::function<void(Environment&)> change) const {
    return wrap(std::make_shared<EnvironmentNode>(*this, std::move(change)));
}
View View::font(const Font& font) const {
    return environment([font](Environment& e) { e.font = font; });
}
View View::foregroundColor(const Color& color) const {
    return environment([color](Environment& e) { e.foreground = color; });
}
View View::tint(const Color& color) const {
    return environment([color](Environment& e) { e.tint = color; });
}
View View::accentColor(const Color& color) const {
    return environment([color](Environment& e) { e.accent = color; });
}
// Passing none lifts a limit that was set further out.
View View::lineLimit(std::optional<int> lines) const {
    return environment([lines](Environment& e) { e.lineLimit = lines; });
}
View View::multilineTextAlignment(TextAlignment alignment) const {
    return environment([alignment](Environment& e) { e.textAlignment = alignment; });
}
View View::controlSize(ControlSize size) const {
    return environment([size](Environment& e) { e.controlSize = size; });
}
View View::disabled(bool disabled) const {
    // Can only take the enabled state away: disabled(false) inside a disabled view leaves it
    // disabled, as false && true is still false.
    return environment([disabled](Environment& e) { e.enabled = e.enabled && !disabled; });
}

View View::id(std::string identity) const { return wrap(std::make_shared<IdNode>(*this, std::move(identity))); }
View View::onTapGesture(std::function<void()> action) const {
    return wrap(std::make_shared<TapNode>(*this, std::move(action)));
}
View View::keyboardShortcut(Key key) const { return wrap(std::make_shared<ShortcutNode>(*this, key)); }
View View::contextMenu(std::vector<MenuItem> items) const {
    return wrap(std::make_shared<ContextMenuNode>(*this, std::move(items)));
}
View View::onDrop(DropAction action) const { return wrap(std::make_shared<DropNode>(*this, std::move(action))); }
View View::onAppear(std::function<void()> action) const {
    return wrap(std::make_shared<AppearNode>(*this, std::move(action)));
}
View View::help(std::string text) const {
    return wrap(std::make_shared<AccessibilityNode>(*this, [text](AccessibilityInfo& i) { i.help = text; }));
}
View View::accessibilityLabel(std::string label) const {
    return wrap(std::make_shared<AccessibilityNode>(*this, [label](AccessibilityInfo& i) { i.label = label; }));
}
View View::accessibilityValue(std::string value) const {
    return wrap(std::make_shared<AccessibilityNode>(*this, [value](AccessibilityInfo& i) { i.value = value; }));
}
View View::accessibilityHidden(bool hidden) const {
    return wrap(std::make_shared<AccessibilityNode>(*this, [hidden](AccessibilityInfo& i) { i.hidden = hidden; }));
}
// Makes the view one accessibility element in both cases. The argument decides whether its
// children contribute: true sets ignoreChildren to false, and false leaves the children out, so
// that a label has to be given separately.
View View::accessibilityElement(bool combineChildren) const {
    return wrap(std::make_shared<AccessibilityNode>(*this, [combineChildren](AccessibilityInfo& i) {
        i.combine = true;
        i.ignoreChildren = !combineChildren;
    }));
}
View View::accessibilitySelected(bool selected) const {
    return wrap(std::make_shared<AccessibilityNode>(*this, [selected](AccessibilityInfo& i) { i.selected = selected; }));
}

}  // namespace viewkit
