#pragma once

#include "Kettlemoor/Sprite/Chairs/ChairArt.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// A band of a chair's rows, px points per chair pixel. The view always takes the whole chair's
// size and every row keeps its place in it, so layers of complementary bands stacked on each
// other show the whole chair.
struct ChairLayer {
    // Row indexes from lower up to, not including, upper.
    struct Rows {
        int lower = 0;
        int upper = 0;
    };

    ChairArt chair;
    Rows rows;
    double px = 1;

    viewkit::View body() const;

    // All of the chair's rows.
    static ChairLayer whole(const ChairArt& chair, double px);
};

}  // namespace kettlemoor
