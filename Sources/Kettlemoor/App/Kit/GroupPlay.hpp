#pragma once

#include <optional>
#include <span>
#include <vector>

#include "Desktop/Geometry.hpp"

namespace kettlemoor {

// The small pure rules of the desktop characters' group games. Times are seconds of the caller's
// clock, points are desktop points (origin bottom left, y up); callers keep the values and pass
// the time in.

// The recent trail of a train's head, which the cars follow at fixed distances behind it.
struct TrainPath {
    std::vector<desktop::Point> points;  // oldest first, newest last
    double maxLength = 0;                // trail kept behind the newest point

    friend bool operator==(const TrainPath&, const TrainPath&) = default;

    // Appends p unless it lies less than 2 points from the newest one, then trims the oldest
    // points so that no more than maxLength (plus the oldest segment) is kept.
    void add(desktop::Point p);
    // The point that far back along the trail (0, negative or NaN: the newest point; beyond the
    // trail: the oldest); nothing for an empty trail.
    std::optional<desktop::Point> pointBehind(double distance) const;
};

// A rope that began to turn at start and passes under the jumpers once every 1.1 s.
struct JumpRope {
    static constexpr double period = 1.1;
    double start = 0;

    friend bool operator==(const JumpRope&, const JumpRope&) = default;

    // How many times the rope has passed under the jumpers by time t; pass k comes at
    // start + (k - 0.5) * period.
    int passes(double at) const;
};

// Rope passes in a row that every jumper cleared; the tenth is celebrated once per streak.
struct RopeStreak {
    static constexpr int celebrated = 10;
    int count = 0;

    friend bool operator==(const RopeStreak&, const RopeStreak&) = default;
};

// Tag: players are identified by their index in the positions, kept in a fixed order for a round.
namespace CloneTag {
// The player the chaser `it` catches now: the nearest other player within reach, never the
// immune one; ties go to the lower index. Nothing for an invalid chaser.
std::optional<int> tagged(int it, std::span<const desktop::Point> positions, double reach,
                          std::optional<int> immune);
// The player the chaser runs after: the nearest other player, sparing the immune one unless it is
// the only other player; ties go to the lower index. Nothing for an invalid chaser.
std::optional<int> quarry(int it, std::span<const desktop::Point> positions, std::optional<int> immune);
}  // namespace CloneTag

namespace GroupDance {
constexpr double length = 10;       // seconds a dance lasts
constexpr double beatsPerSecond = 2;
// The beat at t seconds since the dance began (0 to 19), or nothing outside [0, 10).
std::optional<int> beat(double t);
}  // namespace GroupDance

}  // namespace kettlemoor
