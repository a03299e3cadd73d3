#pragma once

#include "ViewKit/View.hpp"

namespace kettlemoor {

// The mock desktop of the screen-edge scenes: a sky gradient, a menu bar and a dock.
struct Desk {
    static constexpr double width = 840, height = 460;
    static constexpr double menuBar = 24, dockArea = 56;

    viewkit::View body() const;
};

}  // namespace kettlemoor
