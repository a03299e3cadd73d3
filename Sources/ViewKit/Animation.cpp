// ViewKit holds declarative views: layout, QPainter rendering, hosting, off-screen PNGs.
#include "ViewKit/Animation.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace viewkit {

double Animation::progress(double elapsed) const {
    if (duration <= 0 || elapsed >= duration) return 1;
    const double t = std::clamp(elapsed / duration, 0.0, 1.0);
    switch (curve) {
    case Curve::linear: return t;
    case Curve::easeOut: return 1 - (1 - t) * (1 - t) * (1 - t);
    case Curve::easeInOut: return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
    case Curve::spring: {
        // A damped harmonic oscillator with the given period (response) and damping fraction.
        const double omega = 2 * std::numbers::pi / std::max(response, 0.01);
        const double zeta = std::clamp(damping, 0.0, 1.0);
        if (zeta >= 1) return 1 - (1 + omega * elapsed) * std::exp(-omega * elapsed);
        const double wd = omega * std::sqrt(1 - zeta * zeta);
        const double decay = std::exp(-zeta * omega * elapsed);
        return 1 - decay * (std::cos(wd * elapsed) + zeta * omega / wd * std::sin(wd * elapsed));
    }
    }
    return 1;
}

}  // namespace viewkit
