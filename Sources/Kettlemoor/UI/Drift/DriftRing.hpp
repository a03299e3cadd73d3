#pragma once

#include "ViewKit/View.hpp"

namespace kettlemoor {

// A small ring: a green arc for the share of focus minutes from the top clockwise, then an
// orange arc for the share of drift minutes, over a faint track, with a paw in the middle.
struct DriftRing {
    int focus = 0;
    int drift = 0;
    double size = 34;

    viewkit::View body() const;

    // The two arcs as fractions of the circle; neither below a total of 2.
    struct Shares {
        double focus = 0;
        double drift = 0;
    };
    static Shares shares(int focus, int drift);
};

}  // namespace kettlemoor
