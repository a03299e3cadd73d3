#pragma once

#include "ViewKit/View.hpp"

namespace kettlemoor {

// What a stunned character shows over its head.
struct StunKind {
    enum class Kind { out, bonk, hearts };
    Kind kind = Kind::bonk;
    double seconds = 0;  // how long an `out` lasts

    static StunKind out(double seconds) { return {Kind::out, seconds}; }
    static StunKind bonk() { return {Kind::bonk, 0}; }
    static StunKind hearts() { return {Kind::hearts, 0}; }
};

// A 64 by 40 point picture drawn around its centre, `t` seconds after the stun began: stars
// circling for a knock-out (fading over its last half second), a burst for a bonk, or hearts
// circling.
struct StunView {
    StunKind kind;
    double t = 0;

    viewkit::View body() const;

    static constexpr double width = 64, height = 40;
    static constexpr double bonkSeconds = 0.5;
};

}  // namespace kettlemoor
