/*
 * Draws a single instant of a stun effect as a stack of layers in a fixed frame. The kind decides
 * the layers and the opacity, and its `seconds` matter only to a knock-out. No time is kept here,
 * so movement comes from building the view again with a new `t`.
 */
#include "Kettlemoor/UI/FriendRoom/StunView.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <QPainterPath>

#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"

namespace kettlemoor {
namespace {

using namespace viewkit;
constexpr double pi = std::numbers::pi;

// A five-pointed star filling its rectangle.
Shape star() {
    return Path([](QSizeF size) {
        QPainterPath path;
        const double cx = size.width() / 2, cy = size.height() / 2, outer = std::min(cx, cy), inner = outer * 0.45;
        // Ten corners, 36 degrees apart, alternate between the outer and inner radius. The first
        // is at -90 degrees, which is straight up because y points down. A 12 by 12 star has radii
        // 6 and 2.7.
        for (int i = 0; i < 10; ++i) {
            const double r = i % 2 == 0 ? outer : inner, a = -pi / 2 + i * pi / 5;
            const QPointF p(cx + r * std::cos(a), cy + r * std::sin(a));
            if (i == 0) path.moveTo(p); else path.lineTo(p);
        }
        path.closeSubpath();
        return path;
    });
}

// Three pieces around the centre on a flat ellipse, turning once every 1.2 seconds.
std::vector<View> circling(double t, const std::function<View(int)>& piece) {
    std::vector<View> layers;
    for (int i = 0; i < 3; ++i) {
        // The i / 3 term spaces the pieces 120 degrees apart. At t = 0.3, a quarter turn, piece 0
        // sits at (0, 6), just below the centre.
        const double a = 2 * pi * (t / 1.2 + i / 3.0);
        layers.push_back(piece(i).offset(20 * std::cos(a), 6 * std::sin(a)));
    }
    return layers;
}

}  // namespace

// A time that is not finite is drawn as 0, since its sine and cosine would give offsets that are
// not numbers.
View StunView::body() const {
    // A knock-out longer than its stars' seconds starts at a negative time: the stars already circle.
    const double time = std::isfinite(t) ? t : 0;
    std::vector<View> layers;
    double opacity = 1;
    switch (kind.kind) {
        case StunKind::Kind::out:
            layers = circling(time, [](int) {
                return star().fill(Color::rgb(1, 0.84, 0.2)).overlay(star().stroke(Color::rgb(0.75, 0.5, 0.05), 1)).frame(11, 11);
            });
            // For a 6-second knock-out, 5.75 gives an opacity of 0.5; the clamp keeps it at 1
            // before 5.5 and at 0 after the end.
            opacity = std::clamp((kind.seconds - time) / 0.5, 0.0, 1.0);
            break;
        case StunKind::Kind::bonk: {
            // Halfway, at 0.25 seconds, p is 0.5: the rays reach 13 points, the star shrinks to
            // 0.8 and the opacity is 0.5.
            const double p = std::clamp(time / bonkSeconds, 0.0, 1.0);
            for (int i = 0; i < 6; ++i) {
                // In degrees, unlike the radians used above. The ray is offset first and rotated
                // afterwards, which sends the six rays in different directions.
                const double a = i * 60.0;
                const double reach = 8 + 10 * p;
                layers.push_back(Capsule()
                                     .fill(Color::rgb(1, 0.75, 0.1))
                                     .frame(8, 2.5)
                                     .offset(reach, 0)
                                     .rotationEffect(a));
            }
            layers.push_back(star().fill(Color::rgb(1, 0.93, 0.4)).frame(12, 12).scaleEffect(1 - 0.4 * p));
            opacity = 1 - p;
            break;
        }
        // Hearts neither fade nor end here; they circle for as long as the view is shown.
        case StunKind::Kind::hearts:
            layers = circling(time, [](int) {
                return Symbol("heart.fill").font(Font::system(10)).foregroundColor(Color::rgb(1, 0.42, 0.58));
            });
            break;
    }
    return ZStack(Alignment::center, std::move(layers))
        .frame(width, height)
        .opacity(opacity)
        .accessibilityHidden();
}

}  // namespace kettlemoor
