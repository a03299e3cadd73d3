#pragma once

#include "ViewKit/View.hpp"

namespace kettlemoor {

// The small pile of the poop emote, growing from its bottom edge: 30 per cent of its size at pop
// 0, full size from pop 0.25 on.
struct PoopView {
    double pop = 1;

    viewkit::View body() const;
    static double scale(double pop);
};

}  // namespace kettlemoor
