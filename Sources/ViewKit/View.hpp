#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ViewKit/Color.hpp"
#include "ViewKit/Environment.hpp"
#include "ViewKit/Font.hpp"
#include "ViewKit/Geometry.hpp"

class QMimeData;

namespace viewkit {

// What a drop area does with what is dropped on it; false refuses the drop.
using DropAction = std::function<bool(const QMimeData& dropped)>;

class Node;
class Shape;
class ShapeStyle;

enum class Key : std::uint8_t { escape, enter, space, undo };

// One entry of a pop-up or context menu.
struct MenuItem {
    std::string title;
    bool checked = false;
    std::function<void()> action;
};

// The limits of a flexible frame, set by name: FrameLimits().maxWidth(infinity).alignment(...).
// An absent value leaves that limit open.
struct FrameLimits {
    std::optional<double> minW, idealW, maxW, minH, idealH, maxH;
    Alignment align = Alignment::center;

    FrameLimits& minWidth(double v) { minW = v; return *this; }
    FrameLimits& idealWidth(double v) { idealW = v; return *this; }
    FrameLimits& maxWidth(double v) { maxW = v; return *this; }
    FrameLimits& minHeight(double v) { minH = v; return *this; }
    FrameLimits& idealHeight(double v) { idealH = v; return *this; }
    FrameLimits& maxHeight(double v) { maxH = v; return *this; }
    FrameLimits& alignment(Alignment a) { align = a; return *this; }
};

// An immutable description of part of the screen; cheap to copy. Modifiers return new views.
class View {
public:
    View();  // the empty view: takes no space and is skipped by stacks
    explicit View(std::shared_ptr<const Node> node) : node_(std::move(node)) {}

    const Node& node() const { return *node_; }
    bool isEmpty() const;

    // Layout
    View padding(double length = 16) const { return padding(Edges::all, length); }
    View padding(Edges edges, double length) const;
    View padding(Insets insets) const;
    View frame(std::optional<double> width, std::optional<double> height,
               Alignment alignment = Alignment::center) const;
    View frame(FrameLimits limits) const;
    View fixedSize(bool horizontal = true, bool vertical = true) const;
    View layoutPriority(double priority) const;
    View offset(double x, double y) const;

    // Decoration
    View background(const View& behind, Alignment alignment = Alignment::center) const;
    View background(const Color& color) const;
    View overlay(const View& over, Alignment alignment = Alignment::center) const;
    View clipped() const;
    View clipShape(const Shape& shape) const;
    View cornerRadius(double radius) const;
    View opacity(double value) const;
    View scaleEffect(double scale, UnitPoint anchor = UnitPoint::center) const;
    View rotationEffect(double degrees, UnitPoint anchor = UnitPoint::center) const;
    View shadow(Color color, double radius, double x = 0, double y = 0) const;

    // Environment
    View font(const Font& font) const;
    View foregroundColor(const Color& color) const;
    View tint(const Color& color) const;
    View accentColor(const Color& color) const;
    View lineLimit(std::optional<int> lines) const;
    View multilineTextAlignment(TextAlignment alignment) const;
    View controlSize(ControlSize size) const;
    View disabled(bool disabled = true) const;
    View environment(std::function<void(Environment&)> change) const;

    // Identity and interaction
    View id(std::string identity) const;
    View onTapGesture(std::function<void()> action) const;
    View keyboardShortcut(Key key) const;
    // The menu a secondary click (right click) on the view opens at the pointer.
    View contextMenu(std::vector<MenuItem> items) const;
    View help(std::string text) const;
    // Makes the view a drop area: things dragged from other programs can be dropped on it.
    View onDrop(DropAction action) const;
    // Runs the action each time the view comes into the host's tree (not on every rebuild).
    View onAppear(std::function<void()> action) const;

    // Accessibility
    View accessibilityLabel(std::string label) const;
    View accessibilityValue(std::string value) const;
    View accessibilityHidden(bool hidden = true) const;
    // One element for the subtree: its children's texts joined, or only this label.
    View accessibilityElement(bool combineChildren = true) const;
    View accessibilitySelected(bool selected) const;

private:
    std::shared_ptr<const Node> node_;
};

// `when(condition, view)`: the view, or the empty view. The slot keeps its place in the tree, so
// the siblings after it keep their identity.
inline View when(bool condition, const View& view) { return condition ? view : View(); }
inline View when(bool condition, const std::function<View()>& make) { return condition ? make() : View(); }

}  // namespace viewkit
