/*
 * Paints progress either as a bar or as a ring of spokes, depending on whether a fraction was
 * given. The same test on the fraction picks both the size and the drawing, so the two must stay
 * in step.
 */
#include "ViewKit/Controls/ProgressView.hpp"

#include <algorithm>
#include <cmath>

#include "ViewKit/Node.hpp"

namespace viewkit {
namespace {

double spinnerSize(ControlSize size) {
    return size == ControlSize::mini ? 10 : size == ControlSize::small ? 16 : size == ControlSize::regular ? 32 : 40;
}

class ProgressNode final : public Node {
public:
    explicit ProgressNode(std::optional<double> fraction) : fraction_(fraction) {}

    QSizeF sizeThatFits(Element& element, const Proposal& p) const override {
        // The spinner ignores the space offered; only the control size counts.
        if (!fraction_) {
            const double d = spinnerSize(element.environment.controlSize);
            return {d, d};
        }
        // With no width offered, or an infinite one, the bar falls back to 100 points.
        return {!p.width || std::isinf(*p.width) ? 100 : *p.width, 4};
    }

    void paint(const Element& element, QPainter& painter) const override {
        const Environment& env = element.environment;
        const QRectF r = element.frame;
        painter.save();
        painter.setPen(Qt::NoPen);
        if (fraction_) {
            // NaN is caught first because clamp would pass it through. Out-of-range values are
            // pinned, so 1.7 draws a full bar.
            const double f = std::isnan(*fraction_) ? 0 : std::clamp(*fraction_, 0.0, 1.0);
            painter.setBrush(Color::primary.opacity(0.1).resolve(env));
            painter.drawRoundedRect(r, 2, 2);
            painter.setBrush(env.tint.value_or(Color::accent).resolve(env));
            painter.drawRoundedRect(QRectF(r.topLeft(), QSizeF(r.width() * f, r.height())), 2, 2);
        } else {
            // Twelve spokes fading around the circle.
            const double radius = std::min(r.width(), r.height()) / 2;
            const QColor base = Color::primary.resolve(env);
            for (int i = 0; i < 12; ++i) {
                QColor c = base;
                // Opacity climbs evenly from 0.2 at the first spoke to 1.0 at the twelfth, scaled
                // by the colour's own alpha.
                c.setAlphaF(float(base.alphaF() * (0.2 + 0.8 * double(i) / 11)));
                painter.setPen(QPen(c, std::max(1.0, radius * 0.18), Qt::SolidLine, Qt::RoundCap));
                const double a = 2 * M_PI * double(i) / 12;
                // Angle zero points up and, with y growing downwards, spokes run clockwise: spoke
                // 3 has a = 90 degrees and points right.
                const QPointF dir(std::sin(a), -std::cos(a));
                painter.drawLine(r.center() + dir * radius * 0.5, r.center() + dir * radius * 0.9);
            }
        }
        painter.restore();
    }

private:
    std::optional<double> fraction_;
};

}  // namespace

View ProgressView(std::optional<double> fraction) { return View(std::make_shared<ProgressNode>(fraction)); }

}  // namespace viewkit
