#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "Kettlemoor/App/Play/PlayPhysics.hpp"

namespace kettlemoor {

// When and where the stars of one round float, all drawn from one seed, so that two copies given
// the same seed see the same stars with the same numbers. Star n shows from n * gap seconds after
// the start for its lifetime; a treat is worth three.
class StarPlan {
public:
    static constexpr double round = 60;
    static constexpr double gap = 1.5;
    static constexpr double life = 7;
    static constexpr double treatLife = 4;
    static constexpr int starValue = 1;
    static constexpr int treatValue = 3;
    // The highest a star floats above the surface it belongs to: two jumps reach it.
    static constexpr double reach = 200;
    static constexpr double lowest = 24;

    struct Star {
        int id = 0;
        double from = 0;   // seconds after the start
        double until = 0;  // seconds after the start
        bool treat = false;
        double across = 0;  // fractions in [0, 1) that place the star
        double up = 0;
        double pick = 0;
        friend bool operator==(const Star&, const Star&) = default;
    };

    explicit StarPlan(std::uint64_t seed);

    // Every star of the round, by number.
    const std::vector<Star>& stars() const { return stars_; }
    // The numbers of the stars showing at t seconds after the start, less those taken.
    std::vector<int> live(double t, const std::set<int>& taken) const;
    // Where star n floats over the platforms: with `anywhere` over one of them, otherwise over the
    // first (the floor), so that the same seed puts the star at the same place on every screen.
    desktop::Point place(const Star& star, const std::vector<PlayPlatform>& platforms, bool anywhere) const;
    // What the star is worth.
    static int value(const Star& star) { return star.treat ? treatValue : starValue; }
    const Star* star(int id) const;

private:
    std::vector<Star> stars_;
};

}  // namespace kettlemoor
