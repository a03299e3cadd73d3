#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/App/Play/PlayPhysics.hpp"

namespace kettlemoor {

// The search times of a game of hide and seek: seconds from each hiding to its find.
struct HideRounds {
    static constexpr std::size_t finds = 3;

    std::vector<double> times;
    double startedAt = 0;  // uptime at which the current hiding began

    friend bool operator==(const HideRounds&, const HideRounds&) = default;

    // Records a find at uptime now and answers its search time (never negative); none, and no
    // change, once all finds are counted.
    std::optional<double> found(double now);
    bool done() const { return times.size() >= finds; }

    // What the character says after the last find: "들켰다! ..." with that search time and the
    // count, or after the third the sum and the best, times with one decimal.
    std::string foundLine() const;
};

// Where the character hides: a platform and the x of the character's middle on it.
struct HideSpot {
    PlayPlatform edge;
    double x = 0;
    friend bool operator==(const HideSpot&, const HideSpot&) = default;
    desktop::Point feet() const { return {x, edge.y}; }
};

namespace HideSpots {

// The platforms, in order, wide enough (1.5 character widths) and low enough that the peeking
// head (0.4 of the character's height) stays below the top of the visible area.
std::vector<PlayPlatform> usable(const std::vector<PlayPlatform>& platforms, desktop::Size size, double top);

// A new spot on the usable platforms, never on the current spot's platform while another is
// usable; a window top two times in three when both window tops and the floor are usable. None
// when nothing is usable. random is uniform in [0, 1).
std::optional<HideSpot> choose(const std::vector<PlayPlatform>& usable, const std::optional<HideSpot>& current,
                               double width, const std::function<double()>& random);

}  // namespace HideSpots
}  // namespace kettlemoor
