#pragma once

#include <cstdint>

namespace viewkit {

// A timing curve for changes made inside ViewHost::withAnimation.
struct Animation {
    enum class Curve : std::uint8_t { easeOut, easeInOut, linear, spring };
    Curve curve = Curve::easeOut;
    double duration = 0.25;   // seconds; for a spring, the time it is left to settle
    double response = 0.55;   // spring only
    double damping = 0.825;   // spring only: the damping fraction

    static Animation easeOut(double duration = 0.25) { return {Curve::easeOut, duration}; }
    static Animation easeInOut(double duration = 0.25) { return {Curve::easeInOut, duration}; }
    static Animation linear(double duration = 0.25) { return {Curve::linear, duration}; }
    static Animation spring(double response = 0.55, double dampingFraction = 0.825) {
        return {Curve::spring, response * 2.5, response, dampingFraction};
    }

    // Progress from 0 to 1 (a spring may overshoot) after `elapsed` seconds.
    double progress(double elapsed) const;
    bool finished(double elapsed) const { return elapsed >= duration; }
};

}  // namespace viewkit
