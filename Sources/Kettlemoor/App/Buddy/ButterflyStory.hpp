#pragma once

#include <cstdint>
#include <optional>

#include "Desktop/Geometry.hpp"

namespace kettlemoor {

// The butterfly scene of the cursor buddy's idle life: a butterfly flies in to a spot above the
// buddy's head, glides on, hovers, flies off and is gone. Times are seconds since the scene began.
struct ButterflyStory {
    enum class Phase : std::uint8_t { arrive, glide, hover, flyOff, away, ended };

    desktop::Point from;  // where the butterfly enters the screen
    desktop::Point spot;  // the point above the buddy's head it flies to first

    friend bool operator==(const ButterflyStory&, const ButterflyStory&) = default;

    static Phase phase(double t);
    // The butterfly's centre at t; none once it has flown away.
    std::optional<desktop::Point> butterfly(double t) const;
};

}  // namespace kettlemoor
