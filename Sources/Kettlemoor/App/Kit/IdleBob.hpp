#pragma once

#include <numbers>

namespace kettlemoor {

// The gentle bob of an idle desktop friend: up by `height` points in `half` seconds, eased out,
// then back down the same way reversed, over and over. A friend's phase (radians) puts it
// phase / 3 seconds ahead, so that neighbours bob out of step. Times are the system uptime.
struct IdleBob {
    static constexpr double height = 2;
    static constexpr double half = std::numbers::pi / 6;

    // How far it is lifted at t, in points.
    static double lift(double t, double phase);
    // The lift taken to whole device pixels at `scale` pixels per point.
    static double onPixels(double t, double phase, double scale);
    // The first uptime after t at which onPixels shows another row; infinity when it never does.
    static double nextStep(double t, double phase, double scale);
};

}  // namespace kettlemoor
