#pragma once

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/Services/Kit/Fling.hpp"

// The motions of the friend room that need no panel: throws, the fly-in and the walk up to a
// seat. Geometry is in global points, y up.
namespace kettlemoor::RoomMotion {

inline constexpr double topSpeed = 3000;
inline constexpr double walkSpeed = 700;
inline constexpr double walkRunUp = 300;
inline constexpr double shortestWalk = 0.3;
inline constexpr double longestWalk = 2.5;

// The box a body of this size may move in (its bottom centre), so that it stays on the screen.
desktop::Rect walls(const desktop::Rect& visible, desktop::Size size);

// A seat panel thrown from its frame: from its bottom centre, at most at the top speed.
Fling thrown(const desktop::Rect& frame, desktop::Vector velocity, const desktop::Rect& visible);

// The user's own character flying in from the left edge of the screen, 60 per cent up.
Fling flyingIn(desktop::Size size, const desktop::Rect& visible);

// The user's own character walking up beside a seat. from and to are horizontal centres.
struct Walk {
    double from = 0;
    double to = 0;
    double y = 0;
    double start = 0;
    double seconds = 0;

    friend bool operator==(const Walk&, const Walk&) = default;

    // The walker's horizontal centre at a time, and whether it has arrived.
    double x(double now) const;
    bool arrived(double now) const { return progress(now) >= 1; }
    double progress(double now) const;
};

// The walk beside a seat whose panel frame and sprite width are given, for a walker of size me.
Walk walk(const desktop::Rect& seatFrame, double seatWidth, desktop::Size me, const desktop::Rect& visible, double now);

}  // namespace kettlemoor::RoomMotion
