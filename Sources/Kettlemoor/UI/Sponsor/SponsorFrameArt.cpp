/*
 * Draws the picture frame and its cloth, and computes how they look at a given moment. popScale()
 * and revealLook() turn seconds into values, and paint() turns a Look into shapes. paint() nests
 * its coordinates from panel to box to cloth, so each shape is written from its own corner.
 */
#include "Kettlemoor/UI/Sponsor/SponsorFrameArt.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QEasingCurve>
#include <QFont>
#include <QPainter>

namespace kettlemoor {
namespace {

// The spring of the pop-in: mass 1, stiffness 100, damping 11, starting at rest.
constexpr double omega = 10;                   // sqrt(stiffness / mass)
// This is 0.55, which makes the damped frequency below about 8.35 radians per second.
constexpr double zeta = 11.0 / (2 * omega);    // underdamped: it overshoots a little
const double omegaD = omega * std::sqrt(1 - zeta * zeta);

// Linear between keyframes at the given key times.
double keyed(double t, const double (&times)[3], const double (&values)[3]) {
    if (t <= times[0]) return values[0];
    for (int i = 1; i < 3; ++i) {
        if (t <= times[i]) {
            // Key times must rise strictly, or this divides by zero. For times 0, 0.35, 1 and
            // values 0, 8, 46, a t of 0.675 gives f = 0.5 and a result of 27.
            const double f = (t - times[i - 1]) / (times[i] - times[i - 1]);
            return values[i - 1] + (values[i] - values[i - 1]) * f;
        }
    }
    return values[2];
}

QColor hex(unsigned rgb, double alpha = 1) {
    QColor c((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    c.setAlphaF(float(alpha));
    return c;
}

}  // namespace

QPainterPath SponsorFrameArt::wood() {
    QPainterPath path;
    // The 1.5 point pen reaches 0.75 beyond this path, so the inset of 1 keeps the outline inside
    // the box.
    path.addRoundedRect(QRectF(1, 1, 42, 31), 3, 3);
    return path;
}

QPainterPath SponsorFrameArt::canvas() {
    QPainterPath path;
    path.addRect(QRectF(6, 6, 32, 21));
    return path;
}

QPainterPath SponsorFrameArt::clothOutline(double cw, double ch) {
    QPainterPath path;
    path.moveTo(0, 2);
    // Six curves make the wavy hem, ending in turn at heights 0 and 3. Each control point lies
    // halfway along its curve: for a width of 50 a curve spans about 8.3 points and the control
    // sits about 4.2 back.
    for (int k = 1; k <= 6; ++k) {
        const double x = k * cw / 6;
        if (k % 2 == 1) {
            path.quadTo(x - cw / 12, -2, x, 0);
        } else {
            path.quadTo(x - cw / 12, 4, x, 3);
        }
    }
    path.lineTo(cw - 1, ch - 6);
    path.quadTo(cw - 1, ch, cw - 7, ch);
    path.lineTo(7, ch);
    path.quadTo(1, ch, 1, ch - 6);
    path.closeSubpath();
    return path;
}

QPainterPath SponsorFrameArt::folds(double cw, double ch) {
    QPainterPath path;
    path.moveTo(0.42 * cw, ch - 4);
    path.quadTo(0.36 * cw + 2, ch / 2, 0.3 * cw, 4);
    path.moveTo(0.6 * cw, ch - 4);
    path.quadTo(0.66 * cw + 2, ch / 2, 0.72 * cw, 4);
    return path;
}

double SponsorFrameArt::popScale(double t) {
    if (t <= 0) return 0.4;
    const double decay = std::exp(-zeta * omega * t);
    // The step response of the spring: 0 at the start and settling at 1. It peaks near 0.38 s,
    // where the returned scale is about 1.08.
    const double x = 1 - decay * (std::cos(omegaD * t) + zeta * omega / omegaD * std::sin(omegaD * t));
    return 0.4 + 0.6 * x;
}

double SponsorFrameArt::popSeconds() { return std::log(1000.0) / (zeta * omega); }

SponsorFrameArt::Look SponsorFrameArt::revealLook(double t, bool reduceMotion) {
    Look look;
    if (reduceMotion) {
        // The clamp holds the ends for times outside the fade; at 0.05 s the opacity is 0.75.
        look.clothOpacity = std::clamp(1 - t / calmRevealSeconds, 0.0, 1.0);
        return look;
    }
    if (t >= flySeconds) {
        look.clothOpacity = 0;
        return look;
    }
    // The whole group runs on one ease-in curve.
    static const QEasingCurve easeIn = [] {
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(1, 1), QPointF(1, 1));
        return curve;
    }();
    // The keyframes below are measured in eased progress, not in time. The ease-in lags behind the
    // clock, so the fade that starts at k = 0.5 begins later than 0.25 s.
    const double k = easeIn.valueForProgress(std::max(t, 0.0) / flySeconds);
    look.clothOpacity = keyed(k, {0, 0.5, 1}, {1, 1, 0});
    // With y up, the cloth first rises 16 points and then drops to 30 below its resting place,
    // moving right throughout.
    look.clothShift = {keyed(k, {0, 0.35, 1}, {0, 8, 46}), keyed(k, {0, 0.35, 1}, {0, 16, -30})};
    look.clothRotation = keyed(k, {0, 0.35, 1}, {0, -0.5, -1.9});
    return look;
}

void SponsorFrameArt::paint(QPainter& painter, const Look& look) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // From here on y runs up from the panel's bottom edge, as the art is laid out.
    painter.translate(0, panel.height);
    painter.scale(1, -1);

    // Moving to the bottom centre, scaling and moving back by half the width keeps that point
    // fixed while the frame grows. The origin is then the box's bottom left corner, where the
    // paths start.
    painter.translate(box.midX(), box.minY());
    painter.scale(look.scale, look.scale);
    painter.translate(-box.width / 2, 0);

    painter.setPen(QPen(hex(0x8A5A3C), 1.5));
    painter.setBrush(hex(0xC98B55));
    painter.drawPath(wood());
    painter.setPen(Qt::NoPen);
    painter.setBrush(hex(0xFFF6EC));
    painter.drawPath(canvas());

    if (look.clothOpacity > 0) {
        painter.setOpacity(look.clothOpacity);
        // The cloth turns about its centre, which the fly-off moves.
        painter.translate(cloth.midX() + look.clothShift.x, cloth.midY() + look.clothShift.y);
        painter.rotate(look.clothRotation * 180 / std::numbers::pi);
        painter.translate(-cloth.width / 2, -cloth.height / 2);

        painter.setPen(QPen(hex(0xDE7FA4), 1.2));
        painter.setBrush(hex(0xF7B6CF));
        painter.drawPath(clothOutline(cloth.width, cloth.height));
        painter.setPen(QPen(hex(0xFFFFFF, 0.55), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(folds(cloth.width, cloth.height));

        // The star, upright: text is laid out with y down.
        const QRectF star(0, 0.22 * cloth.height, cloth.width, 16);
        // Flips y about the middle of the star's rectangle, so it lands on itself: with a top of
        // 5.72 and a bottom of 21.72, y becomes 27.44 - y.
        painter.translate(0, star.bottom() + star.top());
        painter.scale(1, -1);
        QFont font;
        font.setPixelSize(13);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(star, Qt::AlignCenter, QStringLiteral("✦"));
    }
    painter.restore();
}

}  // namespace kettlemoor
