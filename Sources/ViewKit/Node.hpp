#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QPainter>

#include "ViewKit/Environment.hpp"
#include "ViewKit/Geometry.hpp"
#include "ViewKit/View.hpp"

namespace viewkit {

class Element;
class ViewHost;
struct EditorSpec;

struct PointerEvent {
    enum class Phase : std::uint8_t { down, moved, up, cancelled };
    Phase phase;
    QPointF position;  // in the host's points
};

// What assistive technology reads of an element.
struct AccessibilityInfo {
    std::string label, value, help;
    bool hidden = false;
    bool combine = false;   // one element for the subtree
    bool ignoreChildren = false;  // ... named only by its own label, not its children's texts
    bool isButton = false;
    bool selected = false;
    bool standIn = false;   // the label is only a name for an unlabelled picture: read it alone,
                            // not among the texts of a combined element
};

// The behaviour behind a View. Nodes are immutable and shared between trees; everything that
// belongs to one appearance of a node on screen lives in its Element.
class Node {
public:
    explicit Node(std::vector<View> children = {}) : children_(std::move(children)) {}
    virtual ~Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::vector<View>& children() const { return children_; }

    // A composite node describes itself in terms of other views, given its element's state.
    virtual std::optional<View> body(const Element&, ViewHost&) const { return std::nullopt; }
    virtual void adjust(Environment&) const {}
    virtual std::optional<std::string> explicitId() const { return std::nullopt; }
    virtual bool isEmpty() const { return false; }

    // Layout: the default passes everything to the first child and stacks the others on it.
    virtual QSizeF sizeThatFits(Element&, const Proposal&) const;
    virtual void place(Element&, const QRectF& rect) const;
    virtual double layoutPriority(const Element&) const;

    // Drawing: the default draws the children in order.
    virtual void paint(const Element&, QPainter&) const;
    // The children in the order paint draws them.
    virtual std::vector<const Element*> paintOrder(const Element&) const;
    // The part of the element's frame it paints with no see-through colour; empty when none.
    virtual QRectF opaqueArea(const Element&) const { return {}; }
    // Whether the page under the element shows through all it paints (less than full opacity).
    virtual bool seeThrough(const Element&) const { return false; }

    // Interaction
    virtual bool takesPointer(const Element&) const { return false; }
    virtual void pointer(Element&, const PointerEvent&, ViewHost&) const {}
    virtual bool wheel(Element&, QPointF /*deltaPoints*/, ViewHost&) const { return false; }
    virtual std::optional<Key> shortcut() const { return std::nullopt; }
    // The items a secondary click on the element opens; null: none of its own.
    virtual const std::vector<MenuItem>* contextMenu() const { return nullptr; }
    // What a drop on the element does; null: it is no drop area of its own.
    virtual const DropAction* dropAction() const { return nullptr; }
    // What a button does when clicked, its shortcut pressed or its accessibility action run.
    virtual bool activate(Element&, ViewHost&) const { return false; }
    virtual void describe(const Element&, AccessibilityInfo&) const {}
    // Text fields hand the on-screen host the editor to place over them.
    virtual void editor(const Element&, std::vector<EditorSpec>&) const {}
    // An opacity, scale, rotation or offset that animations interpolate.
    virtual std::optional<QPointF> animatableValue() const { return std::nullopt; }
    // A scroll view moves so that `target` (in host points) sits at its top.
    virtual bool scrollTo(Element&, const QRectF& /*target*/, ViewHost&) const { return false; }
    // Nodes that want to know when their element first appears in the host's tree.
    virtual bool watchesAppearance() const { return false; }
    virtual void appeared(Element&) const {}
    // Whether clicks outside the element's frame miss its children (scroll views, clipping).
    virtual bool clipsContent() const { return false; }
    // The axis along which the content moves under the frame, so a child it cuts off can be
    // scrolled into view; none for a node that does not scroll.
    virtual std::optional<Axis> scrollAxis() const { return std::nullopt; }

private:
    std::vector<View> children_;
};

// One appearance of a view in a built tree: its environment, identity, children and frame.
class Element {
public:
    Element(View view, Environment environment, std::string identity, Element* parent, ViewHost& host);

    const Node& node() const { return view_.node(); }
    const View& view() const { return view_; }
    ViewHost& host() const { return host_; }
    Element* parent() const { return parent_; }

    Environment environment;
    std::string identity;
    std::vector<std::unique_ptr<Element>> children;
    QRectF frame;  // in the host's points
    // Whatever the node keeps between measuring and drawing this element (a text's lines).
    mutable std::any scratch;

    QSizeF sizeThatFits(const Proposal& proposal);
    void place(const QRectF& rect);
    void paint(QPainter& painter) const;
    double layoutPriority() const { return node().layoutPriority(*this); }
    // Children that take part in layout (empty views are skipped).
    const std::vector<Element*>& laidOutChildren() const;
    // For nodes that build their children during layout.
    void replaceChildren(std::unique_ptr<Element> child);

    template <class F>
    void visit(F&& f) {
        f(*this);
        for (auto& child : children) child->visit(f);
    }

private:
    View view_;
    Element* parent_;
    ViewHost& host_;
    struct Measured {
        Proposal proposal;
        QSizeF size;
    };
    std::vector<Measured> measured_;
    mutable std::optional<std::vector<Element*>> laidOut_;
};

std::unique_ptr<Element> buildElement(const View& view, const Environment& environment,
                                      const std::string& identity, Element* parent, ViewHost& host);

}  // namespace viewkit
