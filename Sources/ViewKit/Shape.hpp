#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QPainterPath>

#include "ViewKit/Color.hpp"
#include "ViewKit/Geometry.hpp"
#include "ViewKit/View.hpp"

namespace viewkit {

// How a shape is filled or stroked: a colour, the environment's foreground, or a linear gradient.
class ShapeStyle {
public:
    ShapeStyle(Color color) : color_(color) {}  // NOLINT: a colour is a style
    static ShapeStyle foreground() { ShapeStyle s(Color::primary); s.foreground_ = true; return s; }
    static ShapeStyle linearGradient(std::vector<Color> colors, UnitPoint start, UnitPoint end);

    QBrush brush(const Environment& environment, const QRectF& rect) const;

private:
    Color color_;
    bool foreground_ = false;
    std::vector<Color> gradient_;
    UnitPoint start_, end_;
};

enum class Corners : std::uint8_t { circular, continuous };

struct StrokeStyle {
    double lineWidth = 1;
    Qt::PenCapStyle cap = Qt::FlatCap;
    Qt::PenJoinStyle join = Qt::MiterJoin;
};

// A shape: a path for any rectangle. It takes all the space it is offered; as a view it is
// filled with the foreground colour.
class Shape : public View {
public:
    using PathFunction = std::function<QPainterPath(const QRectF&)>;
    explicit Shape(PathFunction path);
    // A rounded rectangle, which fills faster than a general path; a negative radius is half
    // the shorter side (a capsule).
    Shape(double radius, Corners corners);

    QPainterPath path(const QRectF& rect) const { return (*path_)(rect); }

    View fill(const ShapeStyle& style) const;
    View stroke(const ShapeStyle& style, double lineWidth = 1) const;
    View stroke(const ShapeStyle& style, StrokeStyle stroke) const;
    // A stroke drawn inside the shape's edge.
    View strokeBorder(const ShapeStyle& style, double lineWidth = 1) const;

    struct Rounding {
        double radius;
        Corners corners;
    };

private:
    std::shared_ptr<const PathFunction> path_;
    std::optional<Rounding> rounding_;
};

Shape Rectangle();
Shape RoundedRectangle(double radius, Corners corners = Corners::continuous);
Shape Circle();
Shape Capsule();
// A shape drawn by the caller in the coordinates of its rectangle (origin at its top leading corner).
Shape Path(std::function<QPainterPath(QSizeF)> draw);

// The rounded rectangle with continuous curvature (a squircle-like corner) or circular arcs.
QPainterPath roundedRectPath(const QRectF& rect, double radius, Corners corners);
// Fills that shape: the straight middle as rectangles whose inner edges sit on device pixels,
// only the corners as curves. Antialiasing a whole curved path costs several times more.
void fillRoundedRect(QPainter& painter, const QRectF& rect, double radius, Corners corners, const QBrush& brush);

}  // namespace viewkit
