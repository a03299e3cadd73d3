#include "ViewKit/Shape.hpp"

#include <algorithm>
#include <cmath>

#include <QLinearGradient>

#include "ViewKit/Node.hpp"

namespace viewkit {
namespace {

enum class Drawing : std::uint8_t { fill, stroke, strokeInside };

// How far a continuous corner's curve starts before the corner, in radii (that of the usual
// continuous-corner construction).
constexpr double continuousExtent = 1.52866483;

// The radius that fits the rectangle, and how far each corner's curve reaches along the edges.
std::pair<double, double> fittedRadius(const QRectF& rect, double radius, Corners corners) {
    const double shortest = std::min(rect.width(), rect.height());
    const double extent = corners == Corners::continuous ? continuousExtent : 1.0;
    const double r = std::clamp(radius, 0.0, shortest / 2 / extent);
    return {r, r * extent};
}

class ShapeNode final : public Node {
public:
    ShapeNode(std::shared_ptr<const Shape::PathFunction> path, std::optional<Shape::Rounding> rounding,
              ShapeStyle style, Drawing drawing, StrokeStyle stroke)
        : path_(std::move(path)), rounding_(rounding), style_(std::move(style)), drawing_(drawing), stroke_(stroke) {}

    QSizeF sizeThatFits(Element&, const Proposal& proposal) const override {
        // Shapes take what they are offered; with nothing offered they are 10 points square.
        auto length = [](std::optional<double> v) { return !v ? 10.0 : std::isinf(*v) ? 0.0 : *v; };
        return {length(proposal.width), length(proposal.height)};
    }

    // Hosts paint with antialiasing on; fillPath and strokePath leave the painter as it was.
    void paint(const Element& element, QPainter& painter) const override {
        const QRectF rect = element.frame;
        const QBrush brush = style_.brush(element.environment, rect);
        if (drawing_ == Drawing::fill && rounding_) {
            const double r = rounding_->radius < 0 ? std::min(rect.width(), rect.height()) / 2 : rounding_->radius;
            fillRoundedRect(painter, rect, r, rounding_->corners, brush);
            return;
        }
        if (drawing_ == Drawing::fill) {
            painter.fillPath((*path_)(rect), brush);
            return;
        }
        const double w = stroke_.lineWidth;
        const QRectF r = drawing_ == Drawing::strokeInside ? rect.adjusted(w / 2, w / 2, -w / 2, -w / 2) : rect;
        painter.strokePath((*path_)(r), QPen(brush, w, Qt::SolidLine, stroke_.cap, stroke_.join));
    }

    // A solid fill covers its rectangle, a rounded one all but the corners' reach; other paths
    // are not taken to cover anything.
    QRectF opaqueArea(const Element& element) const override {
        const QRectF rect = element.frame;
        if (drawing_ != Drawing::fill || rect.isEmpty()) return {};
        const QBrush brush = style_.brush(element.environment, rect);
        if (brush.style() != Qt::SolidPattern || brush.color().alpha() != 255) return {};
        if (rounding_) {
            const double r = rounding_->radius < 0 ? std::min(rect.width(), rect.height()) / 2 : rounding_->radius;
            const double k = fittedRadius(rect, r, rounding_->corners).second;
            const QRectF across = rect.adjusted(0, k, 0, -k), along = rect.adjusted(k, 0, -k, 0);
            return rect.width() >= rect.height() ? along : across;
        }
        QPainterPath whole;
        whole.addRect(rect);
        return (*path_)(rect) == whole ? rect : QRectF();
    }

private:
    std::shared_ptr<const Shape::PathFunction> path_;
    std::optional<Shape::Rounding> rounding_;
    ShapeStyle style_;
    Drawing drawing_;
    StrokeStyle stroke_;
};

// One corner of the continuous rounded rectangle, as cubic segments in a frame where the corner
// is at the origin, the incoming edge runs along +x towards it and the outgoing edge along +y.
// The constants are those of the usual continuous-corner construction (the curve starts 1.528 r
// before the corner).
constexpr double kappa = 0.55228475;  // a quarter circle as one cubic

void addCorner(QPainterPath& path, QPointF corner, QPointF alongIn, QPointF alongOut, double r, Corners corners) {
    auto at = [&](double in, double out) { return corner - alongIn * in * r + alongOut * out * r; };
    if (corners == Corners::circular) {
        path.lineTo(at(1, 0));
        path.cubicTo(at(1 - kappa, 0), at(0, 1 - kappa), at(0, 1));
        return;
    }
    path.lineTo(at(continuousExtent, 0));
    path.cubicTo(at(1.08849323, 0), at(0.86840689, 0), at(0.66993427, 0.06549600));
    path.cubicTo(at(0.36927085, 0.17906861), at(0.17906861, 0.36927085), at(0.06549600, 0.66993427));
    path.cubicTo(at(0, 0.86840701), at(0, 1.08849299), at(0, continuousExtent));
}

}  // namespace

ShapeStyle ShapeStyle::linearGradient(std::vector<Color> colors, UnitPoint start, UnitPoint end) {
    ShapeStyle s(colors.empty() ? Color::clear : colors.front());
    s.gradient_ = std::move(colors);
    s.start_ = start;
    s.end_ = end;
    return s;
}

QBrush ShapeStyle::brush(const Environment& environment, const QRectF& rect) const {
    if (gradient_.size() >= 2) {
        QLinearGradient g(start_.in(rect), end_.in(rect));
        for (std::size_t i = 0; i < gradient_.size(); ++i) {
            g.setColorAt(double(i) / double(gradient_.size() - 1), gradient_[i].resolve(environment));
        }
        return QBrush(g);
    }
    return QBrush(foreground_ ? environment.foreground.resolve(environment) : color_.resolve(environment));
}

Shape::Shape(PathFunction path) : path_(std::make_shared<PathFunction>(std::move(path))) {
    static_cast<View&>(*this) = fill(ShapeStyle::foreground());
}

View Shape::fill(const ShapeStyle& style) const {
    return View(std::make_shared<ShapeNode>(path_, rounding_, style, Drawing::fill, StrokeStyle{}));
}
View Shape::stroke(const ShapeStyle& style, double lineWidth) const {
    return stroke(style, StrokeStyle{lineWidth});
}
View Shape::stroke(const ShapeStyle& style, StrokeStyle stroke) const {
    return View(std::make_shared<ShapeNode>(path_, rounding_, style, Drawing::stroke, stroke));
}
View Shape::strokeBorder(const ShapeStyle& style, double lineWidth) const {
    return View(std::make_shared<ShapeNode>(path_, rounding_, style, Drawing::strokeInside, StrokeStyle{lineWidth}));
}

QPainterPath roundedRectPath(const QRectF& rect, double radius, Corners corners) {
    QPainterPath path;
    // On a small rectangle the radius shrinks until the corners fit.
    const auto [r, k] = fittedRadius(rect, radius, corners);
    if (r <= 0) {
        path.addRect(rect);
        return path;
    }
    const QPointF right(1, 0), down(0, 1);
    path.moveTo(rect.left() + k, rect.top());
    addCorner(path, rect.topRight(), right, down, r, corners);
    addCorner(path, rect.bottomRight(), down, -right, r, corners);
    addCorner(path, rect.bottomLeft(), -right, -down, r, corners);
    addCorner(path, rect.topLeft(), -down, right, r, corners);
    path.closeSubpath();
    return path;
}

void fillRoundedRect(QPainter& painter, const QRectF& rect, double radius, Corners corners, const QBrush& brush) {
    const auto [r, k] = fittedRadius(rect, radius, corners);
    const QTransform device = painter.deviceTransform();
    if (r <= 0 || device.type() > QTransform::TxScale) {
        painter.fillPath(roundedRectPath(rect, radius, corners), brush);
        return;
    }
    // Inner edges on whole device pixels, so the pieces meet without seams.
    auto inX = [&](double x, bool up) {
        const double d = x * device.m11() + device.dx();
        return ((up ? std::ceil(d) : std::floor(d)) - device.dx()) / device.m11();
    };
    auto inY = [&](double y, bool up) {
        const double d = y * device.m22() + device.dy();
        return ((up ? std::ceil(d) : std::floor(d)) - device.dy()) / device.m22();
    };
    const double x0 = rect.left(), x1 = rect.right(), y0 = rect.top(), y1 = rect.bottom();
    const double xa = inX(x0 + k, true), xb = inX(x1 - k, false), ya = inY(y0 + k, true), yb = inY(y1 - k, false);
    if (xa > xb || ya > yb) {
        painter.fillPath(roundedRectPath(rect, radius, corners), brush);
        return;
    }
    painter.fillRect(QRectF(x0, ya, x1 - x0, yb - ya), brush);
    painter.fillRect(QRectF(xa, y0, xb - xa, ya - y0), brush);
    painter.fillRect(QRectF(xa, yb, xb - xa, y1 - yb), brush);
    // Each corner on its own: the rasterizer's work follows a path's bounding box.
    const QPointF right(1, 0), down(0, 1);
    auto corner = [&](QPointF start, QPointF edge, QPointF at, QPointF in, QPointF out, QPointF end) {
        QPainterPath path;
        path.moveTo(start);
        path.lineTo(edge);
        addCorner(path, at, in, out, r, corners);
        path.lineTo(end);
        path.closeSubpath();
        painter.fillPath(path, brush);
    };
    corner({xa, ya}, {x0, ya}, rect.topLeft(), -down, right, {xa, y0});
    corner({xb, ya}, {xb, y0}, rect.topRight(), right, down, {x1, ya});
    corner({xb, yb}, {x1, yb}, rect.bottomRight(), down, -right, {xb, y1});
    corner({xa, yb}, {xa, y1}, rect.bottomLeft(), -right, -down, {x0, yb});
}

Shape::Shape(double radius, Corners corners)
    : Shape([radius, corners](const QRectF& r) {
          return roundedRectPath(r, radius < 0 ? std::min(r.width(), r.height()) / 2 : radius, corners);
      }) {
    rounding_ = Rounding{radius, corners};
    static_cast<View&>(*this) = fill(ShapeStyle::foreground());
}

Shape Rectangle() {
    return Shape([](const QRectF& r) { QPainterPath p; p.addRect(r); return p; });
}
Shape RoundedRectangle(double radius, Corners corners) { return Shape(std::max(0.0, radius), corners); }
Shape Circle() {
    return Shape([](const QRectF& r) {
        const double d = std::min(r.width(), r.height());
        QPainterPath p;
        p.addEllipse(QRectF(r.center().x() - d / 2, r.center().y() - d / 2, d, d));
        return p;
    });
}
// A capsule is fully rounded: the continuous form would flatten its ends.
Shape Capsule() { return Shape(-1, Corners::circular); }
Shape Path(std::function<QPainterPath(QSizeF)> draw) {
    return Shape([draw = std::move(draw)](const QRectF& r) { return draw(r.size()).translated(r.topLeft()); });
}

}  // namespace viewkit
