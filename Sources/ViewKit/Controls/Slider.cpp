/*
 * Maps a bound number to a knob position and pointer positions back to the number. Painting and
 * the accessibility value both go through fraction(), while pointer() does the reverse sum with
 * the same half-knob margins. The binding is the only place the value is kept, so the knob moves
 * by writing to it and invalidating the host.
 */
#include "ViewKit/Controls/Slider.hpp"

#include <algorithm>
#include <cmath>

#include "ViewKit/Node.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace viewkit {
namespace {

double knobSize(ControlSize size) { return size == ControlSize::mini ? 12 : size == ControlSize::small ? 16 : 20; }

class SliderNode final : public Node {
public:
    // An upper bound below the lower one is raised to it, giving an empty range and keeping the
    // clamps valid.
    SliderNode(Binding<double> value, double lo, double hi, std::optional<double> step)
        : value_(std::move(value)), lo_(lo), hi_(std::max(lo, hi)), step_(step) {}

    QSizeF sizeThatFits(Element& element, const Proposal& p) const override {
        const double knob = knobSize(element.environment.controlSize);
        // A finite offer is taken, but never less than the knob's own width.
        const double w = !p.width || std::isinf(*p.width) ? 100 : std::max(*p.width, knob);
        return {w, knob + 2};
    }

    void paint(const Element& element, QPainter& painter) const override {
        const Environment& env = element.environment;
        const double knob = knobSize(env.controlSize);
        const QRectF r = element.frame;
        // The knob's centre travels between points half a knob inside each end, so the knob never
        // sticks out. At width 220, knob 20 and fraction 0.5 it sits 10 + 100 = 110 from the left.
        const double x = r.left() + knob / 2 + fraction() * (r.width() - knob);
        const QRectF track(r.left() + knob / 2, r.center().y() - 2, r.width() - knob, 4);
        painter.save();
        painter.setOpacity(painter.opacity() * (env.enabled ? 1 : 0.5));
        painter.setPen(Qt::NoPen);
        painter.setBrush(Color::primary.opacity(0.12).resolve(env));
        painter.drawRoundedRect(track, 2, 2);
        painter.setBrush(env.tint.value_or(Color::accent).resolve(env));
        painter.drawRoundedRect(QRectF(track.left(), track.top(), x - track.left(), track.height()), 2, 2);
        painter.setPen(QPen(Color::black.opacity(0.2).resolve(env), 0.5));
        painter.setBrush(QColor(Qt::white));
        painter.drawEllipse(QPointF(x, r.center().y()), knob / 2 - 0.5, knob / 2 - 0.5);
        painter.restore();
    }

    bool takesPointer(const Element& element) const override { return element.environment.enabled; }
    // Down, move and up all set the value from the position, so a press on the track jumps there
    // at once. A cancelled event leaves the value as last set.
    void pointer(Element& element, const PointerEvent& event, ViewHost& host) const override {
        if (event.phase == PointerEvent::Phase::cancelled) return;
        const double knob = knobSize(element.environment.controlSize);
        // At least 1, so a frame no wider than the knob does not divide by zero.
        const double span = std::max(1.0, element.frame.width() - knob);
        const double f = std::clamp((event.position.x() - element.frame.left() - knob / 2) / span, 0.0, 1.0);
        double v = lo_ + f * (hi_ - lo_);
        // Steps count from the lower bound, and the clamp handles a range that is no whole number
        // of steps. For 0 to 10 by 4, 9 snaps to 8, while 10 rounds up to 12 and is brought back
        // to 10.
        if (step_ && *step_ > 0) v = std::clamp(lo_ + std::round((v - lo_) / *step_) * *step_, lo_, hi_);
        // Moves that land on the same value cause no write and no rebuild.
        if (v != value_.get()) {
            value_.set(v);
            host.invalidate();
        }
    }
    void describe(const Element&, AccessibilityInfo& info) const override {
        info.value = std::to_string(int(std::round(fraction() * 100))) + "%";
    }

private:
    // An empty range or a NaN value counts as 0, which avoids dividing by zero; a value outside
    // the range is pinned to the nearer end.
    double fraction() const {
        const double v = value_.get();
        if (hi_ <= lo_ || std::isnan(v)) return 0;
        return std::clamp((v - lo_) / (hi_ - lo_), 0.0, 1.0);
    }
    Binding<double> value_;
    double lo_, hi_;
    std::optional<double> step_;
};

}  // namespace

View Slider(Binding<double> value, double minimum, double maximum, std::optional<double> step) {
    return View(std::make_shared<SliderNode>(std::move(value), minimum, maximum, step));
}

}  // namespace viewkit
